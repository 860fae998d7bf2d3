// The textbook's rules beside this program's, through the one dispatcher:
// hand-worked schedules, the checker, the trace and the critical path of
// each, and the guesses of the quiz.
#include "choice_quiz.h"
#include "critical_path.h"
#include "dispatch.h"
#include "dispatch_trace.h"
#include "example_data.h"
#include "param_name.h"
#include "random_instance.h"
#include "rule_comparison.h"
#include "schedule_check.h"
#include "source_loader.h"
#include "trace_check.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace shop {
namespace {

// All three parts wait for machine 1 at 0: part 1 with 2 of 3 units of
// work in 2 operations, part 2 with 5 of 12 in 3, part 3 with 4 of 12 in 3.
constexpr const char *AllAtOnce =
    "2 5 4\n1 1 1\n0 6 7\n>\n1 1 1\n2 2 2\n0 3 3\n";
// Part 1's one operation of 3 against part 2's 2 and then 5 on machine 2:
// the operation's time and the work left point different ways.
constexpr const char *WorkBehind = "3 2\n0 5\n>\n1 1\n0 2\n";
// Part 3 holds machine 1 from 0 to 6; part 2 (2 units, 1 operation left)
// reaches it at 1, part 1 (3 units, 1 operation left) at 2.
constexpr const char *LateArrival =
    "3 2 6\n1 0 0\n1 1 0\n>\n2 3 1\n3 1 0\n1 0 0\n";

struct RuleCase {
  const char *Name;
  RuleKind Rule;
  const char *Source;
  std::vector<std::int32_t> FirstMachine; // its parts in order, 1-based
  Time Makespan;
};

class HandWorked : public testing::TestWithParam<RuleCase> {};

TEST_P(HandWorked, ScheduleTraceAndPathHold) {
  const RuleCase &row = GetParam();
  ShopModel model;
  ASSERT_EQ(LoadSourceText(model, row.Source), std::nullopt);
  DispatchTrace trace;
  ASSERT_EQ(TraceSchedule(model, trace, row.Rule), std::nullopt);
  std::vector<std::int32_t> order;
  for (const std::uint32_t op : model.Schedule.OnMachine(0)) {
    order.push_back(PartOf(model.Shop, op) + 1);
  }
  EXPECT_EQ(order, row.FirstMachine);
  EXPECT_EQ(model.Schedule.Makespan, row.Makespan);
  EXPECT_EQ(CheckSchedule(model), "");
  EXPECT_EQ(CheckCriticalPath(model, CriticalPath(model)), "");
  EXPECT_EQ(TraceOf(model, row.Rule).size(), trace.size());
}

INSTANTIATE_TEST_SUITE_P(
    Rules, HandWorked,
    testing::Values(
        RuleCase{
            "ProgramAllAtOnce", RuleKind::Program, AllAtOnce, {3, 2, 1}, 18},
        RuleCase{"SptAllAtOnce", RuleKind::Spt, AllAtOnce, {1, 3, 2}, 20},
        RuleCase{"LptAllAtOnce", RuleKind::Lpt, AllAtOnce, {2, 3, 1}, 19},
        // Parts 2 and 3 tie on 12 units: the lower number first.
        RuleCase{"MwkrAllAtOnce", RuleKind::Mwkr, AllAtOnce, {2, 3, 1}, 19},
        RuleCase{"LwkrAllAtOnce", RuleKind::Lwkr, AllAtOnce, {1, 2, 3}, 21},
        RuleCase{"MopnrAllAtOnce", RuleKind::Mopnr, AllAtOnce, {2, 3, 1}, 19},
        RuleCase{"FifoAllAtOnce", RuleKind::Fifo, AllAtOnce, {1, 2, 3}, 21},
        RuleCase{"ProgramWorkBehind", RuleKind::Program, WorkBehind, {2, 1}, 7},
        RuleCase{"SptWorkBehind", RuleKind::Spt, WorkBehind, {2, 1}, 7},
        RuleCase{"LptWorkBehind", RuleKind::Lpt, WorkBehind, {1, 2}, 10},
        RuleCase{"MwkrWorkBehind", RuleKind::Mwkr, WorkBehind, {2, 1}, 7},
        RuleCase{"LwkrWorkBehind", RuleKind::Lwkr, WorkBehind, {1, 2}, 10},
        RuleCase{"MopnrWorkBehind", RuleKind::Mopnr, WorkBehind, {2, 1}, 7},
        RuleCase{"FifoWorkBehind", RuleKind::Fifo, WorkBehind, {1, 2}, 10},
        // This program's rule and FIFO serve by arrival; LPT and MWKR take
        // the later part from the whole queue; MOPNR ties and takes the
        // earlier.
        RuleCase{"ProgramLateArrival",
                 RuleKind::Program,
                 LateArrival,
                 {3, 2, 1},
                 11},
        RuleCase{"FifoLateArrival", RuleKind::Fifo, LateArrival, {3, 2, 1}, 11},
        RuleCase{"SptLateArrival", RuleKind::Spt, LateArrival, {3, 2, 1}, 11},
        RuleCase{"LptLateArrival", RuleKind::Lpt, LateArrival, {3, 1, 2}, 11},
        RuleCase{"MwkrLateArrival", RuleKind::Mwkr, LateArrival, {3, 1, 2}, 11},
        RuleCase{
            "MopnrLateArrival", RuleKind::Mopnr, LateArrival, {3, 2, 1}, 11}),
    support::ByName());

// Every start takes, of the parts waiting then, the one the rule ranks
// first, and names the one it ranks next; on random shops of every rule.
TEST(Rules, EachStartTakesTheRulesFirst) {
  std::mt19937 random(20270103);
  for (int i = 0; i < 60; ++i) {
    ShopModel model;
    model.Shop = support::RandomShop(random, 12, 4, i % 2 == 0 ? 3 : 20, true);
    for (const RuleKind rule : AllRules) {
      const std::string name = RuleName(rule);
      DispatchTrace trace;
      ASSERT_EQ(TraceSchedule(model, trace, rule), std::nullopt) << name;
      ASSERT_EQ(CheckSchedule(model), "") << name;
      ASSERT_EQ(CheckCriticalPath(model, CriticalPath(model)), "") << name;
      if (rule == RuleKind::Program) {
        ASSERT_EQ(CheckTrace(model, trace), "");
      }
      const PriorityRule ranks(model.Shop, rule);
      for (const Decision &decision : Decisions(trace)) {
        std::vector<Candidate> waiting;
        for (const TraceRow *row : decision.Waiting) {
          waiting.push_back({row->Part - 1,
                             *OperationAt(model.Shop, row->Part, row->Step),
                             row->Time});
        }
        std::sort(waiting.begin(), waiting.end(),
                  [&ranks](const Candidate &a, const Candidate &b) {
                    return ranks.Before(a, b);
                  });
        ASSERT_EQ(decision.Started->Part, waiting[0].Part + 1) << name;
        ASSERT_EQ(decision.Started->Rival, waiting[1].Part + 1) << name;
      }
    }
  }
}

TEST(Rules, RandomIsTheSameEveryRunAndDrawsPerOperation) {
  ShopModel model;
  ASSERT_EQ(LoadSourceText(model, ExampleData), std::nullopt);
  const PriorityRule rule(model.Shop, RuleKind::Random);
  std::vector<Time> draws;
  for (std::int32_t p = 0; p < model.Shop.PartCount(); ++p) {
    for (std::uint32_t op = model.Shop.PartBegin[static_cast<std::size_t>(p)];
         op < model.Shop.PartBegin[static_cast<std::size_t>(p) + 1]; ++op) {
      draws.push_back(rule.Figure(p, op));
      EXPECT_GE(draws.back(), 0);
      EXPECT_LT(draws.back(), RandomRuleRange);
    }
  }
  // Not one number for all.
  EXPECT_NE(std::count(draws.begin(), draws.end(), draws.front()),
            static_cast<std::ptrdiff_t>(draws.size()));
  Timetable first;
  Timetable second;
  ASSERT_EQ(Dispatch(model.Shop, first, RuleKind::Random), std::nullopt);
  ASSERT_EQ(Dispatch(model.Shop, second, RuleKind::Random), std::nullopt);
  EXPECT_EQ(first.Starts, second.Starts);
}

TEST(Rules, NamesGoBothWays) {
  for (const RuleKind rule : AllRules) {
    EXPECT_EQ(RuleNamed(RuleName(rule)), rule);
  }
  EXPECT_EQ(RuleNamed("SPT"), std::nullopt);
  EXPECT_EQ(RuleNamed(""), std::nullopt);
}

TEST(Rules, MakespansComeInTheirOrderThisProgramsFirst) {
  ShopModel model;
  ASSERT_EQ(LoadSourceText(model, AllAtOnce), std::nullopt);
  std::vector<RuleMakespan> results;
  ASSERT_EQ(MakespansOfRules(model.Shop, results), std::nullopt);
  std::vector<Time> makespans;
  for (std::size_t i = 0; i < results.size(); ++i) {
    EXPECT_EQ(results[i].Rule, AllRules[i]);
    makespans.push_back(results[i].Makespan);
  }
  EXPECT_EQ(makespans.size(), std::size(AllRules));
  EXPECT_EQ(std::vector<Time>(makespans.begin(), makespans.end() - 1),
            (std::vector<Time>{18, 20, 19, 19, 21, 19, 21}));
}

// The quiz on AllAtOnce by SPT: at 0 machine 1 takes part 1 of three, at 2
// part 3 of two.
TEST(ChoiceQuiz, TellsRightAndWrongWithTheReasonAndKeepsTheScore) {
  ShopModel model;
  ASSERT_EQ(LoadSourceText(model, AllAtOnce), std::nullopt);
  DispatchTrace trace;
  ASSERT_EQ(TraceSchedule(model, trace, RuleKind::Spt), std::nullopt);
  ChoiceQuiz quiz(model.Shop, trace, RuleKind::Spt);
  ASSERT_EQ(quiz.Count(), 2U);
  ASSERT_FALSE(quiz.Done());
  EXPECT_EQ(quiz.Current().Started->Time, 0);
  EXPECT_EQ(quiz.Current().Waiting.size(), 3U);
  const GuessVerdict wrong = quiz.Guess(2);
  EXPECT_FALSE(wrong.Right);
  EXPECT_EQ(wrong.Chosen->Part, 1);
  EXPECT_EQ(wrong.Guessed->Part, 2);
  EXPECT_EQ(wrong.Why, ChoiceReason::ShorterOperation);
  EXPECT_EQ(quiz.RightGuesses(), 0U);
  EXPECT_EQ(quiz.Current().Started->Time, 2);
  const GuessVerdict right = quiz.Guess(3);
  EXPECT_TRUE(right.Right);
  EXPECT_EQ(right.Why, ChoiceReason::Alone);
  EXPECT_TRUE(quiz.Done());
  EXPECT_EQ(quiz.RightGuesses(), 1U);
  EXPECT_EQ(quiz.Guessed(), 2U);
}

// This program's rule at LateArrival: part 2 goes before part 1, of the
// higher key, because it came first.
TEST(ChoiceQuiz, ThisProgramsRuleServesByArrival) {
  ShopModel model;
  ASSERT_EQ(LoadSourceText(model, LateArrival), std::nullopt);
  DispatchTrace trace;
  ASSERT_EQ(TraceSchedule(model, trace), std::nullopt);
  ChoiceQuiz quiz(model.Shop, trace, RuleKind::Program);
  ASSERT_EQ(quiz.Count(), 1U);
  const GuessVerdict verdict = quiz.Guess(1);
  EXPECT_FALSE(verdict.Right);
  EXPECT_EQ(verdict.Chosen->Part, 2);
  EXPECT_EQ(verdict.Why, ChoiceReason::EarlierArrival);
}

} // namespace
} // namespace shop
