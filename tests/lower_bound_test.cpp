#include "lower_bound.h"

#include "example_data.h"
#include "exhaustive.h"
#include "messages.h"
#include "param_name.h"
#include "random_instance.h"
#include "source_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

namespace shop {
namespace {

struct BoundCase {
  const char *Name;
  const char *Source;
  Time Value;
  const char *Witness;
};

class Bounds : public testing::TestWithParam<BoundCase> {};

TEST_P(Bounds, ValueAndWitness) {
  ShopModel model;
  ASSERT_EQ(LoadSourceText(model, GetParam().Source), std::nullopt);
  const LowerBound bound = ComputeLowerBound(model.Shop);
  EXPECT_EQ(bound.Value, GetParam().Value);
  EXPECT_EQ(messages::LowerBoundWitness(bound), GetParam().Witness);
}

INSTANTIATE_TEST_SUITE_P(
    LowerBound, Bounds,
    testing::Values(
        // Part 1 takes 7, and no machine gives more.
        BoundCase{"LongestPart", "3 1\n4 1\n>\n1 2\n2 1\n", 7,
                  "деталь 1: 3 + 4"},
        // Parts 1 and 2 on machine 2: 7 of work, from 0, 3 after the later.
        BoundCase{"ExampleMachine", ExampleData, 10, "станок 2: 0 + 7 + 3"},
        // Both parts reach machine 2 after 5 at the earliest.
        BoundCase{"HeadsBeforeAMachine", "5 5\n10 10\n>\n1 1\n2 2\n", 25,
                  "станок 2: 5 + 20 + 0"},
        // Machine 2 first for both, then 5 more for either: the tail.
        BoundCase{"TailsAfterAMachine", "5 5\n10 10\n>\n2 2\n1 1\n", 25,
                  "станок 2: 0 + 20 + 5"},
        // Machine 3 cannot start before 5 (part 3) and works 13.
        BoundCase{"TieBreakExample", TieBreakData, 18, "станок 3: 5 + 13 + 0"},
        // A gap and a machine visited twice: the part's own sum, which the
        // machine's bound only equals.
        BoundCase{"GapAndRepeatedMachine", "4\n>\n1\n0\n1\n", 8,
                  "деталь 1: 4 + 4"},
        // Machine 2's whole load from 0 gives 11; parts 2 and 3 alone come
        // at 10 and work 10 more.
        BoundCase{"SubsetOfAMachine",
                  "0 10 0\n1 5 5\n0 0 10\n>\n2 1 3\n0 2 2\n", 20,
                  "станок 2: 10 + 10 + 0"},
        BoundCase{"NoOperations", "4 5 6\n", 0, ""}),
    support::ByName());

struct Job {
  Time Head, Length, Tail;
};

// Jackson's preemptive schedule itself: at every moment the released job
// with the longest tail runs, until it ends or another is released.
Time PreemptiveBound(std::vector<Job> jobs) {
  Time now = 0;
  Time bound = 0;
  while (!jobs.empty()) {
    auto released = jobs.end();
    Time nextRelease = std::numeric_limits<Time>::max();
    for (auto job = jobs.begin(); job != jobs.end(); ++job) {
      if (job->Head <= now) {
        if (released == jobs.end() || job->Tail > released->Tail) {
          released = job;
        }
      } else {
        nextRelease = std::min(nextRelease, job->Head);
      }
    }
    if (released == jobs.end()) {
      now = nextRelease;
      continue;
    }
    const Time run = std::min(released->Length, nextRelease - now);
    now += run;
    released->Length -= run;
    if (released->Length == 0) {
      bound = std::max(bound, now + released->Tail);
      jobs.erase(released);
    }
  }
  return bound;
}

// The bound of shop, worked out the slow way.
Time SlowBound(const Instance &shop) {
  std::vector<std::vector<Job>> jobs(
      static_cast<std::size_t>(shop.MachineCount));
  Time expected = 0;
  for (std::int32_t p = 0; p < shop.PartCount(); ++p) {
    Time total = 0;
    for (const Operation &op : shop.Route(p)) {
      total += op.Duration;
    }
    expected = std::max(expected, total);
    Time head = 0;
    for (const Operation &op : shop.Route(p)) {
      jobs[static_cast<std::size_t>(op.Machine)].push_back(
          {head, op.Duration, total - head - op.Duration});
      head += op.Duration;
    }
  }
  for (const std::vector<Job> &machine : jobs) {
    expected = std::max(expected, PreemptiveBound(machine));
  }
  return expected;
}

TEST(LowerBound, IsThePreemptiveScheduleOrTheLongestPart) {
  std::mt19937 random(20261224);
  for (int n = 0; n < 2000; ++n) {
    const std::string source = support::RandomInstance(random);
    ShopModel model;
    ASSERT_EQ(LoadSourceText(model, source), std::nullopt) << source;
    ASSERT_EQ(ComputeLowerBound(model.Shop).Value, SlowBound(model.Shop))
        << source;
  }
  // Larger machines than the bundled format's, where many heads and tails
  // tie or differ.
  for (const Time maxTime : {3, 1000}) {
    const Instance shop = support::RandomShop(random, 60, 4, maxTime, true);
    ASSERT_EQ(ComputeLowerBound(shop).Value, SlowBound(shop)) << maxTime;
  }
}

// The witness's operations make its terms: a part's are its route, a
// machine's set lies on it, its work is the load, its least head and tail
// the terms'.
TEST(LowerBound, NamesTheOperationsOfItsWitness) {
  std::mt19937 random(20270103);
  for (int n = 0; n < 500; ++n) {
    const std::string source = support::RandomInstance(random);
    ShopModel model;
    ASSERT_EQ(LoadSourceText(model, source), std::nullopt) << source;
    const Instance &shop = model.Shop;
    const LowerBound bound = ComputeLowerBound(shop);
    Time work = 0;
    for (const std::uint32_t op : bound.Operations) {
      work += shop.Operations[op].Duration;
    }
    switch (bound.Witness) {
    case LowerBound::Source::None:
      ASSERT_TRUE(bound.Operations.empty()) << source;
      break;
    case LowerBound::Source::Part:
      ASSERT_EQ(work, bound.Value) << source;
      ASSERT_EQ(bound.Operations.size(), shop.Route(bound.Index - 1).size())
          << source;
      break;
    case LowerBound::Source::Machine:
      ASSERT_EQ(work, bound.Terms[1]) << source;
      for (const std::uint32_t op : bound.Operations) {
        ASSERT_EQ(shop.Operations[op].Machine + 1, bound.Index) << source;
      }
      break;
    }
  }
}

TEST(LowerBound, NeverAboveTheOptimum) {
  std::mt19937 random(20261225);
  for (int n = 0; n < 300; ++n) {
    const std::string source = support::RandomInstance(random, 3);
    ShopModel model;
    ASSERT_EQ(LoadSourceText(model, source), std::nullopt) << source;
    ASSERT_LE(ComputeLowerBound(model.Shop).Value,
              ExhaustiveOptimum(model.Shop))
        << source;
  }
}

} // namespace
} // namespace shop
