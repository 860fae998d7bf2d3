/*
 * Runs the dispatch rule on worked texts, generated shops and published instances, and holds the
 * result against expected tables, CheckSchedule and a reference run. A text goes through
 * LoadSourceText into a ShopModel, Schedule fills that model's timetable, and SchedulesOf or
 * CheckSchedule reads it back, so loading has to succeed first. The tests of large and published
 * shops set model.Shop themselves and need no text. Each random test seeds its own generator, so
 * no test depends on what another has drawn.
 */
#include "dispatch.h"
#include "example_data.h"
#include "files.h"
#include "messages.h"
#include "param_name.h"
#include "random_instance.h"
#include "reference_dispatch.h"
#include "schedule_check.h"
#include "source_loader.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

namespace shop {
namespace {

// {part (1-based), start, finish}
using Slot = std::array<Time, 3>;
using Schedules = std::vector<std::vector<Slot>>; // one per machine

// Keeps OnMachine's order, so comparing the result checks the sequence on each machine as well as
// the times. Parts become 1-based and the finish is worked out as start plus duration: an
// operation of part index 0 that starts at 0 and lasts 3 becomes {1, 0, 3}.
Schedules SchedulesOf(const ShopModel &model) {
  const Timetable &schedule = model.Schedule;
  Schedules result(static_cast<std::size_t>(schedule.MachineCount()));
  for (std::int32_t k = 0; k < schedule.MachineCount(); ++k) {
    for (const std::uint32_t op : schedule.OnMachine(k)) {
      result[static_cast<std::size_t>(k)].push_back(
          {PartOf(model.Shop, op) + 1, schedule.Starts[op],
           schedule.Starts[op] + model.Shop.Operations[op].Duration});
    }
  }
  return result;
}

struct WorkedExample {
  const char *Name;
  const char *Source;
  std::vector<std::int32_t> Keys; // parts 1..n
  Schedules Expected;             // machines 1..n
  std::int32_t UsedMachines;
  Time Makespan;
};

class WorkedExamples : public testing::TestWithParam<WorkedExample> {};

TEST_P(WorkedExamples, KeysSchedulesAndFigures) {
  const WorkedExample &example = GetParam();
  ShopModel model;
  ASSERT_EQ(LoadSourceText(model, example.Source), std::nullopt);
  ASSERT_EQ(Schedule(model), std::nullopt);

  // The rule is built afresh from the loaded shop, so a wrong key shows as such and not only
  // through the schedule it leads to.
  const PriorityRule rule(model.Shop);
  std::vector<std::int32_t> keys;
  for (std::int32_t p = 0; p < model.Shop.PartCount(); ++p) {
    keys.push_back(rule.Key(p));
  }
  EXPECT_EQ(keys, example.Keys);
  EXPECT_EQ(SchedulesOf(model), example.Expected);
  EXPECT_EQ(model.Schedule.UsedMachines, example.UsedMachines);
  EXPECT_EQ(model.Schedule.Makespan, example.Makespan);
  EXPECT_EQ(CheckSchedule(model), "");
}

// In ThreeByThree part 1's operations last 3, 2 and 4, so its key is 3, the place of the longest
// in its route; part 2's last 5, 1 and 2, giving key 1. A part without a route, such as part 4 of
// the third example, has key 0. NoOperations still has one machine with an empty order, uses 0
// machines and has a makespan of 1.
INSTANTIATE_TEST_SUITE_P(
    Dispatch, WorkedExamples,
    testing::Values(
        WorkedExample{"ThreeByThree",
                      ExampleData,
                      {3, 1, 2},
                      {{{1, 0, 3}, {3, 3, 7}, {2, 7, 9}},
                       {{2, 0, 5}, {1, 5, 7}, {3, 7, 8}},
                       {{3, 0, 3}, {2, 5, 6}, {1, 7, 11}}},
                      3,
                      11},
        WorkedExample{"TieBreakWithinKey",
                      TieBreakData,
                      {1, 3, 3},
                      {{{3, 0, 4}, {2, 4, 9}, {1, 9, 11}},
                       {{3, 4, 5}, {2, 9, 10}, {1, 11, 12}},
                       {{3, 5, 12}, {2, 12, 18}}},
                      3,
                      18},
        WorkedExample{"GapsRepeatsTiesArrivalOrder",
                      GapsRepeatsTiesData,
                      {1, 2, 3, 0, 2},
                      {{{3, 0, 1}},
                       {{1, 0, 10}, {2, 10, 12}, {5, 12, 14}, {3, 14, 17}},
                       {{2, 0, 1}, {5, 1, 2}, {3, 2, 3}, {2, 12, 13}}},
                      3,
                      17},
        WorkedExample{"NoOperations", "4 5 6\n", {0, 0, 0}, {{}}, 0, 1},
        WorkedExample{"EqualKeysAndTimesLowerPartFirst",
                      "2 2\n>\n1 1\n",
                      {1, 1},
                      {{{1, 0, 2}, {2, 2, 4}}},
                      1,
                      4},
        // Part 1's key is the first of its two longest operations; it runs
        // machine 1 twice in a row, queued again after its first finish.
        WorkedExample{"SameMachineTwiceInARow",
                      "3\n1\n>\n1\n1\n2\n",
                      {1},
                      {{{1, 0, 3}, {1, 3, 6}}, {{1, 6, 7}}},
                      2,
                      7}),
    support::ByName());

// Makespan doubles as the expected outcome. Zero is free to mean a refusal, because even the shop
// without operations above has a makespan of 1.
struct LateCase {
  const char *Name;
  const char *Source;
  Time Makespan; // 0: refused
};

class LongTimes : public testing::TestWithParam<LateCase> {};

// Only a finish at FarFuture or later is refused, whatever the times add
// up to; the clock never reaches such a finish.
TEST_P(LongTimes, AreRefusedOnlyWhereAFinishReachesFarFuture) {
  const LateCase &c = GetParam();
  ShopModel model;
  ASSERT_EQ(LoadSourceText(model, c.Source), std::nullopt);
  const LoadError error = Schedule(model);
  if (c.Makespan == 0) {
    EXPECT_EQ(error, (DataError{messages::TimeTooLarge, 0, {}}));
    return;
  }
  ASSERT_EQ(error, std::nullopt);
  EXPECT_EQ(model.Schedule.Makespan, c.Makespan);
  EXPECT_EQ(CheckSchedule(model), "");
}

// The limit sits between two rows: 1 + 999999998 finishes at 999999999 and passes, while 1 +
// 999999999 and 500000000 + 500000000 both reach 1000000000 and are refused.
INSTANTIATE_TEST_SUITE_P(
    Dispatch, LongTimes,
    testing::Values(
        // Two parallel operations: 1.2 billion in all, a makespan of 0.6.
        LateCase{"ParallelTimesAboveTheLimitInAll",
                 " 600000000 0\n 0 600000000\n>\n 1 2\n", 600'000'000},
        LateCase{"LastFinishJustBelow", "999999998 1\n>\n1 1\n", 999'999'999},
        LateCase{"FinishAtTheLimitAfterAShorterOne", "999999999 1\n>\n1 1\n",
                 0},
        LateCase{"ChainOfTwoReachesTheLimit", "500000000\n500000000\n>\n1\n2\n",
                 0},
        LateCase{"LongestTimeAtTheStart", "2147483647\n>\n1\n", 0},
        // Started at 5: its finish is beyond 32 bits.
        LateCase{"LongestTimeAfterAShortOne", "2147483647 5\n>\n1 1\n", 0}),
    support::ByName());

TEST(DispatchProperties, HoldOnGeneratedInstances) {
  std::mt19937 random(20261222);
  for (int n = 0; n < 3000; ++n) {
    const std::string source = support::RandomInstance(random);
    ShopModel model;
    ASSERT_EQ(LoadSourceText(model, source), std::nullopt) << source;
    ASSERT_EQ(Schedule(model), std::nullopt) << source;
    ASSERT_EQ(CheckSchedule(model), "") << source;
  }
}

// The pass-by-pass run of the bundled format, event for event: the same
// events in the same order, rivals included, and the same refusals.
TEST(DispatchProperties, AreThePassesEventForEventOnTheBundledFormat) {
  std::mt19937 random(20270102);
  for (int n = 0; n < 3000; ++n) {
    // Every tenth round, 300 of the 3000, takes a permutation instance; the others come from the
    // general generator.
    const std::string source = n % 10 == 0
                                   ? support::PermutationInstance(random, 9, 3)
                                   : support::RandomInstance(random);
    ShopModel model;
    ASSERT_EQ(LoadSourceText(model, source), std::nullopt) << source;
    bool tooLate = false;
    // The reference works from the raw source tables, while Schedule works from the shop built out
    // of them, so a slip in that conversion shows here too.
    const std::vector<support::ReferenceEvent> expected =
        support::ReferenceDispatch(model.SourceTables, tooLate);
    support::EventLog log;
    const LoadError error = Schedule(model, log);
    // A refusal does not end the comparison: the events logged before it must also match the
    // reference's.
    ASSERT_EQ(error.has_value(), tooLate) << source;
    ASSERT_EQ(log.Events, expected) << source;
  }
}

// Beyond the bundled format's caps: a thousand parts, routes that visit a
// machine twice, long times; the one checker and the rule's own properties.
TEST(DispatchProperties, HoldAtSize) {
  struct Size {
    std::int32_t Parts, Machines;
    Time MaxTime;
    bool Repeats;
  };
  std::mt19937 random(20270103);
  for (const Size size :
       {Size{1000, 200, 99, false}, Size{300, 20, 3, true},
        Size{50, 10, MaxDuration, true}, Size{2000, 1, 10, false}}) {
    ShopModel model;
    // The shop is generated straight into the model, because a text of the bundled format could
    // not hold one of this size.
    model.Shop = support::RandomShop(random, size.Parts, size.Machines,
                                     size.MaxTime, size.Repeats);
    ASSERT_EQ(Schedule(model), std::nullopt) << size.Parts;
    ASSERT_EQ(CheckSchedule(model), "") << size.Parts;
  }
}

// The published instances, each scheduled and checked.
TEST(DispatchProperties, HoldOnPublishedInstances) {
  for (const char *name :
       {"ft06", "ft10", "la01", "la21", "ta01", "abz7", "ta71"}) {
    ShopModel model;
    model.Shop = support::ReadOrLibText(
        ReadFile(std::string(ALGORITHM5_INSTANCES) + "/" + name + ".txt"));
    // Without this a file that gave no operations would pass unnoticed, since an empty shop
    // schedules without error.
    ASSERT_GT(model.Shop.Operations.size(), 0U) << name;
    ASSERT_EQ(Schedule(model), std::nullopt) << name;
    EXPECT_EQ(CheckSchedule(model), "") << name;
  }
}

// The horizon of any instance: a finish that reaches it is refused.
TEST(LongTimes, AreRefusedAtTheInstancesHorizon) {
  ShopModel model;
  model.Shop.MachineCount = 1;
  model.Shop.Operations = {{0, 1, 5}, {0, 2, 5}};
  // One part owns operations 0 and 1, both on machine 0. They run 0 to 5 and 5 to 10, so a horizon
  // of 10 is reached and refused, while 11 leaves room. The second call reuses the model that was
  // just refused.
  model.Shop.PartBegin = {0, 2};
  model.Shop.Horizon = 10;
  EXPECT_EQ(Schedule(model), (DataError{messages::TimeTooLarge, 0, {}}));
  model.Shop.Horizon = 11;
  ASSERT_EQ(Schedule(model), std::nullopt);
  EXPECT_EQ(model.Schedule.Makespan, 10);
}

} // namespace
} // namespace shop
