#include "dispatch.h"
#include "example_data.h"
#include "messages.h"
#include "param_name.h"
#include "random_instance.h"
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
using Slot = std::array<std::int32_t, 3>;
using Schedules = std::vector<std::vector<Slot>>; // one per machine 1..10

Schedules SchedulesOf(const ShopModel &model) {
  Schedules result(SlotCount);
  for (int k = 0; k < SlotCount; ++k) {
    for (const TScheduleItem *i = model.Machines[k].FirstItem.get(); i;
         i = i->Next.get()) {
      result[static_cast<std::size_t>(k)].push_back(
          {i->Part + 1, i->Start, i->Finish});
    }
  }
  return result;
}

struct WorkedExample {
  const char *Name;
  const char *Source;
  std::vector<std::int32_t> Keys; // parts 1..n
  Schedules Expected;             // machines 1..n, the rest empty
  std::int32_t UsedMachines;
  std::int32_t Makespan;
};

class WorkedExamples : public testing::TestWithParam<WorkedExample> {};

TEST_P(WorkedExamples, KeysSchedulesAndFigures) {
  const WorkedExample &example = GetParam();
  ShopModel model;
  ASSERT_EQ(LoadSourceText(model, example.Source), std::nullopt);
  ASSERT_EQ(Schedule(model), std::nullopt);

  for (int p = 0; p < SlotCount; ++p) {
    const std::int32_t expected =
        p < static_cast<int>(example.Keys.size())
            ? example.Keys[static_cast<std::size_t>(p)]
            : 0;
    EXPECT_EQ(model.Parts[p].Key, expected) << "part " << p + 1;
  }
  Schedules expected = example.Expected;
  expected.resize(SlotCount);
  EXPECT_EQ(SchedulesOf(model), expected);
  EXPECT_EQ(model.UsedMachines, example.UsedMachines);
  EXPECT_EQ(model.Makespan, example.Makespan);
  EXPECT_EQ(CheckSchedule(model), "");
}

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
        WorkedExample{"NoOperations", "4 5 6\n", {}, {}, 0, 1},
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

struct LateCase {
  const char *Name;
  const char *Source;
  std::int32_t Makespan; // 0: refused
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
  EXPECT_EQ(model.Makespan, c.Makespan);
  EXPECT_EQ(CheckSchedule(model), "");
}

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

TEST(SelectPart, NoCandidateGivesMaxCount) {
  ShopModel model;
  ASSERT_EQ(LoadSourceText(model, "5 0\n0 5\n>\n1 2\n"), std::nullopt);
  ComputeKeys(model);
  EXPECT_EQ(SelectPart(model, 0), 0);
  EXPECT_EQ(SelectPart(model, 1), 1);
  EXPECT_EQ(SelectPart(model, 2), SlotCount);
  model.Parts[0].State = psQueued; // only idle parts are candidates
  EXPECT_EQ(SelectPart(model, 0), SlotCount);
}

TEST(MachineQueue, NineInNineOutIsEmptyWhereverItStands) {
  TMachine machine;
  for (std::uint8_t round = 0; round < 3; ++round) {
    for (std::uint8_t p = 0; p < 9; ++p) {
      machine.Push(p);
      EXPECT_FALSE(machine.QueueEmpty());
    }
    for (std::uint8_t p = 0; p < 9; ++p) {
      EXPECT_EQ(machine.Pop(), p);
    }
    EXPECT_TRUE(machine.QueueEmpty());
  }
  EXPECT_EQ(machine.QueueHead, 27 % SlotCount);
}

TEST(ClearLists, ReleasesListsAndIsHarmlessTwice) {
  ShopModel model;
  ASSERT_EQ(LoadSourceText(model, ExampleData), std::nullopt);
  ASSERT_EQ(Schedule(model), std::nullopt);
  ClearLists(model);
  ClearLists(model);
  for (int i = 0; i < SlotCount; ++i) {
    EXPECT_EQ(model.Parts[i].FirstOp, nullptr);
    EXPECT_EQ(model.Machines[i].FirstItem, nullptr);
    EXPECT_EQ(model.Machines[i].LastItem, nullptr);
  }
  EXPECT_EQ(model.Parts[0].Key, 3); // keys and figures are left alone
  EXPECT_EQ(model.Makespan, 11);
}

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

} // namespace
} // namespace shop
