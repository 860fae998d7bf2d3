#include "optimum.h"

#include "dispatch.h"
#include "example_data.h"
#include "exhaustive.h"
#include "files.h"
#include "known_optima.h"
#include "lower_bound.h"
#include "messages.h"
#include "param_name.h"
#include "plan_check.h"
#include "quality_report.h"
#include "random_instance.h"
#include "rule_comparison.h"
#include "shop_search.h"
#include "source_loader.h"
#include "sys/parent_death.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace shop {
namespace {

// The solver's answer for source, checked again here by the one checker.
Optimum Solve(const std::string &source,
              double seconds = DefaultTimeLimitSeconds) {
  ShopModel model;
  EXPECT_EQ(LoadSourceText(model, source), std::nullopt) << source;
  EXPECT_EQ(Schedule(model), std::nullopt) << source;
  Optimum optimum;
  EXPECT_EQ(FindOptimumWith(SolveShop, model, seconds, optimum), std::nullopt)
      << source;
  EXPECT_EQ(CheckPlan(model.Shop, PlanOf(optimum.Rows)),
            std::vector<PlanProblem>{})
      << source;
  EXPECT_EQ(optimum.Makespan, LatestFinish(optimum.Rows)) << source;
  EXPECT_GE(optimum.Makespan, ComputeLowerBound(model.Shop).Value) << source;
  EXPECT_LE(optimum.Makespan, model.Schedule.Makespan) << source;
  // The range the search leaves: from its bound, at least the preemptive
  // one, to the best; one value once proven.
  EXPECT_GE(optimum.Floor, ComputeLowerBound(model.Shop).Value) << source;
  EXPECT_LE(optimum.Floor, optimum.Makespan) << source;
  EXPECT_EQ(optimum.Proven, optimum.Floor == optimum.Makespan) << source;
  return optimum;
}

struct KnownOptimum {
  const char *Name;
  const char *Source;
  std::int32_t Makespan;
};

class KnownOptima : public testing::TestWithParam<KnownOptimum> {};

TEST_P(KnownOptima, AreFoundAndProven) {
  const Optimum optimum = Solve(GetParam().Source);
  EXPECT_EQ(optimum.Makespan, GetParam().Makespan);
  EXPECT_TRUE(optimum.Proven);
}

// The last shop has a heading but no operations: an empty plan of length 0 must still count as
// proven.
INSTANTIATE_TEST_SUITE_P(
    Optimum, KnownOptima,
    testing::Values(KnownOptimum{"FisherThompson6x6", Ft06Data, Ft06Optimum},
                    // The rule is optimal on the worked examples.
                    KnownOptimum{"ThreeByThree", ExampleData, 11},
                    KnownOptimum{"TieBreakWithinKey", TieBreakData, 18},
                    KnownOptimum{"GapsRepeatsTies", GapsRepeatsTiesData, 17},
                    KnownOptimum{"NoOperations", "4 5 6\n", 0}),
    support::ByName());

TEST(Optimum, IsTheExhaustiveOptimumOfSmallShops) {
  std::mt19937 random(20261226);
  for (int n = 0; n < 200; ++n) {
    const std::string source = support::RandomInstance(random, 3);
    const Optimum optimum = Solve(source);
    ShopModel model;
    ASSERT_EQ(LoadSourceText(model, source), std::nullopt);
    EXPECT_TRUE(optimum.Proven) << source;
    ASSERT_EQ(optimum.Makespan, ExhaustiveOptimum(model.Shop)) << source;
  }
}

TEST(Optimum, PastTheTimeLimitIsTheBestFoundAndNotProven) {
  // A full shop takes the solver some tens of milliseconds to prove.
  std::mt19937 random(1);
  // Cut off after a millisecond, the answer must still pass all of Solve's checks; only the proof
  // may be lacking.
  const Optimum optimum =
      Solve(support::PermutationInstance(random, 9, 99), 0.001);
  EXPECT_FALSE(optimum.Proven);
}

// A solver that fails, or answers with what is no schedule, is found out.
TEST(Optimum, TheSolversAnswerIsNeverTrusted) {
  ShopModel model;
  ASSERT_EQ(LoadSourceText(model, ExampleData), std::nullopt);
  ASSERT_EQ(Schedule(model), std::nullopt);
  Optimum optimum;
  const SolveFunction allAtZero = [](const SolverInput &input,
                                     SolverOutput &output) -> LoadError {
    output.Starts.assign(input.Operations.size(), 0);
    output.Proven = true;
    return std::nullopt;
  };
  EXPECT_EQ(FindOptimumWith(allAtZero, model, 1, optimum),
            (DataError{messages::SolverScheduleInfeasible, 0,
                       "строка 3: начало в 0, раньше окончания шага 2 этой "
                       "детали в 1 (строка 9)"}));
  const SolveFunction failing = [](const SolverInput &,
                                   SolverOutput &) -> LoadError {
    return DataError{messages::SolverFailed, 0, "out of memory"};
  };
  EXPECT_EQ(FindOptimumWith(failing, model, 1, optimum),
            (DataError{messages::SolverFailed, 0, "out of memory"}));
  // Feasible, and longer than the rule's, which it had to beat.
  const SolveFunction late = [](const SolverInput &input,
                                SolverOutput &output) -> LoadError {
    std::int32_t start = 0;
    for (const RouteOperation &op : input.Operations) {
      output.Starts.push_back(start);
      start += op.Time;
    }
    output.Proven = true;
    return std::nullopt;
  };
  // The search runs in a child of its own: its time limit is kept by the
  // parent, with a grace second, and a crash costs only the answer.
  const SolveFunction hanging = [](const SolverInput &,
                                   SolverOutput &) -> LoadError {
    for (;;) {
      ::pause();
    }
  };
  EXPECT_EQ(FindOptimumWith(hanging, model, 0.2, optimum),
            (DataError{messages::SolverFailed, 0, messages::SolverOverTime}));
  const SolveFunction crashing = [](const SolverInput &,
                                    SolverOutput &) -> LoadError {
    ::raise(SIGKILL);
    return std::nullopt;
  };
  EXPECT_EQ(FindOptimumWith(crashing, model, 1, optimum),
            (DataError{messages::SolverFailed, 0,
                       "Процесс поиска завершён сигналом 9."}));
  EXPECT_EQ(FindOptimumWith(late, model, 1, optimum),
            (DataError{messages::SolverFailed, 0,
                       "Поиск оптимума ответил длительностью 25, а оптимум "
                       "может быть только от 10 до 11."}));
}

struct ClaimCase {
  const char *Name;
  std::int32_t Makespan;
  bool Proven;
  std::optional<std::int32_t> Plan; // a feasible plan's makespan
  bool Holds;
};

class Claims : public testing::TestWithParam<ClaimCase> {};

// The bound 10 and the rule's 20: what any answer must lie within.
TEST_P(Claims, AreCheckedAgainstWhatIsKnown) {
  const ClaimCase &c = GetParam();
  Optimum optimum;
  optimum.Makespan = c.Makespan;
  optimum.Proven = c.Proven;
  const LoadError fault = ClaimFault(optimum, 10, 20, c.Plan);
  EXPECT_EQ(!fault, c.Holds) << (fault ? fault->Reason : "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Claims,
    testing::Values(ClaimCase{"AtTheBound", 10, true, std::nullopt, true},
                    ClaimCase{"AtTheRule", 20, true, std::nullopt, true},
                    ClaimCase{"BelowTheBound", 9, false, std::nullopt, false},
                    ClaimCase{"BeyondTheRule", 21, false, std::nullopt, false},
                    ClaimCase{"ProvenAtThePlan", 15, true, 15, true},
                    ClaimCase{"ProvenBeyondThePlan", 16, true, 15, false},
                    // Not proven: the plan may be what it did not find.
                    ClaimCase{"UnprovenBeyondThePlan", 16, false, 15, true}),
    support::ByName());

// One decimal, the magnitude rounded half up, a sign only in front.
TEST(Percent, IsWrittenAsANumberIs) {
  const struct {
    std::int64_t Part, Whole;
    const char *Text;
  } cases[] = {{1, 8, "12.5"},     {2, 3, "66.7"},   {0, 5, "0.0"},
               {-48, 67, "-71.6"}, {-1, 16, "-6.3"}, {-1, 100000, "0.0"}};
  for (const auto &c : cases) {
    EXPECT_EQ(Percent(c.Part, c.Whole), c.Text) << c.Part << '/' << c.Whole;
  }
}

// Gone: ended, or a zombie no one has reaped yet.
bool Gone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) {
    return true;
  }
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && line.compare(close, 4, ") Z ") == 0;
}

// A search's child ends when the process it searches for does, however
// that ends (here with SIGKILL), and at once when that has ended before.
TEST(SearchChild, EndsWithItsParent) {
  for (const bool parentGoneFirst : {false, true}) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t parent = ::fork();
    ASSERT_GE(parent, 0);
    if (parent == 0) {
      const pid_t self = ::getpid();
      const pid_t child = ::fork();
      if (child == 0) {
        if (parentGoneFirst) {
          // Until the parent has gone: the tie comes too late.
          while (::getppid() == self) {
            ::usleep(1000);
          }
        }
        EndWithParent(self);
        ::pause();
        ::_exit(0);
      }
      (void)!::write(fds[1], &child, sizeof child);
      ::pause(); // until killed
      ::_exit(0);
    }
    ::close(fds[1]);
    pid_t child = 0;
    ASSERT_EQ(::read(fds[0], &child, sizeof child),
              static_cast<ssize_t>(sizeof child));
    ::close(fds[0]);
    ASSERT_EQ(::kill(parent, SIGKILL), 0);
    ASSERT_EQ(::waitpid(parent, nullptr, 0), parent);
    bool gone = false;
    for (int i = 0; i < 1000 && !gone; ++i) {
      gone = Gone(child);
      ::usleep(10000);
    }
    EXPECT_TRUE(gone) << "parent gone first: " << parentGoneFirst;
    if (!gone) {
      ::kill(child, SIGKILL);
    }
  }
}

} // namespace
} // namespace shop

namespace shop {
namespace {

// The example files installed with the program, each with the figures its
// comment and the README give: this program's rule's makespan, the optimum
// and the best of the other rules.
TEST(ExampleFiles, HaveTheFiguresTheyAreShownWith) {
  struct Example {
    const char *File;
    Time Rule, Optimum, Spt;
  };
  for (const Example &example : {Example{"ft06.txt", 67, 55, 88},
                                 Example{"far_from_optimal.txt", 60, 35, 36},
                                 Example{"week.txt", 41, 40, 43}}) {
    const std::string source =
        ReadFile(std::string(ALGORITHM5_EXAMPLES) + "/" + example.File);
    const Optimum optimum = Solve(source);
    EXPECT_EQ(optimum.Makespan, example.Optimum) << example.File;
    EXPECT_TRUE(optimum.Proven) << example.File;
    ShopModel model;
    ASSERT_EQ(LoadSourceText(model, source), std::nullopt);
    std::vector<RuleMakespan> rules;
    ASSERT_EQ(MakespansOfRules(model.Shop, rules), std::nullopt);
    EXPECT_EQ(rules[0].Makespan, example.Rule) << example.File;
    EXPECT_EQ(rules[1].Makespan, example.Spt) << example.File;
  }
}

} // namespace
} // namespace shop
