/*
 * Tests the recorded dispatch and the critical path in two ways. Hand-worked instances compare the
 * CSV text exactly, and CheckTrace and CheckCriticalPath hold the same results against the general
 * rules. Generated instances have no expected text, so they rest on those checkers and on a
 * comparison of two schedules. In each test the source is loaded into a model and scheduled before
 * anything is read from it, since the checkers and the chain work on a scheduled model.
 */
#include "critical_path.h"
#include "dispatch.h"
#include "dispatch_trace.h"
#include "example_data.h"
#include "param_name.h"
#include "random_instance.h"
#include "schedule_table.h"
#include "source_loader.h"
#include "trace_check.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace shop {
namespace {

struct TraceCase {
  const char *Name;
  // Above ">" there is a row of durations for each machine and a column for each part; below it a
  // part's column lists its machines in route order. In TieBreakWithinKey part 1 has 2, 1, 0 above
  // and 1, 2, 0 below: 2 units on machine 1, then 1 on machine 2. Zeros fill the unused places.
  const char *Source;
  // The last column is the queue after the row's event. Queued adds the part at the end, started
  // takes it from the front, finished leaves the queue alone: in TieBreakWithinKey it goes 3, 3 2,
  // 3 2 1, then 2 1 once part 3 starts.
  std::string Trace;
  // Of the queued rows, in their order.
  std::vector<ChoiceReason> Reasons;
};

class HandChecked : public testing::TestWithParam<TraceCase> {};

TEST_P(HandChecked, TraceIsTheRulesEventByEvent) {
  const TraceCase &row = GetParam();
  ShopModel model;
  // Loading and scheduling are asserted because the rest means nothing without them. The later
  // checks are expectations, so one run reports the text, the rules and the reasons together.
  ASSERT_EQ(LoadSourceText(model, row.Source), std::nullopt);
  DispatchTrace trace;
  ASSERT_EQ(TraceSchedule(model, trace), std::nullopt);
  EXPECT_EQ(TraceCsv(trace), row.Trace);
  // The checker returns what broke as text, so comparing with "" prints the broken rule. It also
  // guards the table: an expected trace copied from wrong output would still have to obey the
  // rules.
  EXPECT_EQ(CheckTrace(model, trace), "");
  std::vector<ChoiceReason> reasons;
  for (const TraceRow &event : trace) {
    // A reason explains a place in the queue, so started and finished rows are left out.
    if (event.Event == DispatchEventKind::Queued) {
      reasons.push_back(ReasonOf(event));
    }
  }
  EXPECT_EQ(reasons, row.Reasons);
}

using enum ChoiceReason;

// A reason weighs a part against the next one joining the same machine in the same pass, so the
// last to join is Alone. In TieBreakWithinKey part 3 has ShorterOperation (4 against 5), part 2
// HigherKey (3 against 1) and part 1 Alone. Parts that were already waiting do not count: at time
// 1 in GapsRepeatsTiesArrivalOrder part 3 queues behind part 5 and is still Alone.
INSTANTIATE_TEST_SUITE_P(
    Trace, HandChecked,
    testing::Values(
        TraceCase{
            "ThreeByThree",
            ExampleData,
            ExampleTrace,
            {Alone, Alone, Alone, Alone, Alone, Alone, Alone, Alone, Alone}},
        // All three wait for machine 1 at 0: part 3 before part 2 on its
        // shorter operation, part 2 before part 1 on its key.
        TraceCase{"TieBreakWithinKey",
                  "2 5 4\n1 1 1\n0 6 7\n>\n1 1 1\n2 2 2\n0 3 3\n",
                  "time,event,machine,part,step,key,duration,queue\n"
                  "0,queued,1,3,1,3,4,3\n"
                  "0,queued,1,2,1,3,5,3 2\n"
                  "0,queued,1,1,1,1,2,3 2 1\n"
                  "0,started,1,3,1,3,4,2 1\n"
                  "4,finished,1,3,1,3,4,2 1\n"
                  "4,queued,2,3,2,3,1,3\n"
                  "4,started,1,2,1,3,5,1\n"
                  "4,started,2,3,2,3,1,\n"
                  "5,finished,2,3,2,3,1,\n"
                  "5,queued,3,3,3,3,7,3\n"
                  "5,started,3,3,3,3,7,\n"
                  "9,finished,1,2,1,3,5,1\n"
                  "9,queued,2,2,2,3,1,2\n"
                  "9,started,1,1,1,1,2,\n"
                  "9,started,2,2,2,3,1,\n"
                  "10,finished,2,2,2,3,1,\n"
                  "10,queued,3,2,3,3,6,2\n"
                  "11,finished,1,1,1,1,2,\n"
                  "11,queued,2,1,2,1,1,1\n"
                  "11,started,2,1,2,1,1,\n"
                  "12,finished,2,1,2,1,1,\n"
                  "12,finished,3,3,3,3,7,2\n"
                  "12,started,3,2,3,3,6,\n"
                  "18,finished,3,2,3,3,6,\n",
                  {ShorterOperation, HigherKey, Alone, Alone, Alone, Alone,
                   Alone, Alone}},
        // Parts 2 and 5 tie at machine 3 and the lower number goes first;
        // part 3 comes to machine 3 behind part 5 whatever its key; part
        // 3's key is its third operation, at route step 4.
        TraceCase{"GapsRepeatsTiesArrivalOrder",
                  GapsRepeatsTiesData,
                  "time,event,machine,part,step,key,duration,queue\n"
                  "0,queued,1,3,1,3,1,3\n"
                  "0,queued,2,1,1,1,10,1\n"
                  "0,queued,3,2,1,2,1,2\n"
                  "0,queued,3,5,1,2,1,2 5\n"
                  "0,started,1,3,1,3,1,\n"
                  "0,started,2,1,1,1,10,\n"
                  "0,started,3,2,1,2,1,5\n"
                  "1,finished,1,3,1,3,1,\n"
                  "1,finished,3,2,1,2,1,5\n"
                  "1,queued,2,2,2,2,2,2\n"
                  "1,queued,3,3,3,3,1,5 3\n"
                  "1,started,3,5,1,2,1,3\n"
                  "2,finished,3,5,1,2,1,3\n"
                  "2,queued,2,5,2,2,2,2 5\n"
                  "2,started,3,3,3,3,1,\n"
                  "3,finished,3,3,3,3,1,\n"
                  "3,queued,2,3,4,3,3,2 5 3\n"
                  "10,finished,2,1,1,1,10,2 5 3\n"
                  "10,started,2,2,2,2,2,5 3\n"
                  "12,finished,2,2,2,2,2,5 3\n"
                  "12,queued,3,2,3,2,1,2\n"
                  "12,started,2,5,2,2,2,3\n"
                  "12,started,3,2,3,2,1,\n"
                  "13,finished,3,2,3,2,1,\n"
                  "14,finished,2,5,2,2,2,3\n"
                  "14,started,2,3,4,3,3,\n"
                  "17,finished,2,3,4,3,3,\n",
                  {Alone, Alone, LowerNumber, Alone, Alone, Alone, Alone, Alone,
                   Alone}},
        TraceCase{"NoOperationsIsTheHeaderOnly",
                  "4 5 6\n",
                  "time,event,machine,part,step,key,duration,queue\n",
                  {}}),
    support::ByName());

struct ChainCase {
  const char *Name;
  const char *Source;
  // One row for each operation of the chain, in time order; link says whether it waited for its
  // part's previous operation or for its machine.
  std::string Csv;
};

class CriticalPaths : public testing::TestWithParam<ChainCase> {};

TEST_P(CriticalPaths, RunFromZeroToTheMakespan) {
  ShopModel model;
  ASSERT_EQ(LoadSourceText(model, GetParam().Source), std::nullopt);
  // The plain scheduler is enough here, as the chain is found from the model and needs no trace.
  ASSERT_EQ(Schedule(model), std::nullopt);
  EXPECT_EQ(CriticalPathCsv(model), GetParam().Csv);
  EXPECT_EQ(CheckCriticalPath(model, CriticalPath(model)), "");
}

// The durations along a chain add up to the makespan, with no gap between operations.
// TieBreakWithinKey gives 4 + 1 + 7 + 6 = 18, the time of the last event in its trace above;
// MachineAfterMachine gives 10 + 2 + 2 + 3 = 17.
INSTANTIATE_TEST_SUITE_P(
    Chain, CriticalPaths,
    testing::Values(
        ChainCase{"ThreeByThree", ExampleData, ExampleCriticalPath},
        // Part 3 runs its route without waiting; part 2 then waits for it
        // on machine 3.
        ChainCase{"TieBreakWithinKey",
                  "2 5 4\n1 1 1\n0 6 7\n>\n1 1 1\n2 2 2\n0 3 3\n",
                  "part,step,machine,start,finish,link\n"
                  "3,1,1,0,4,start\n3,2,2,4,5,route\n3,3,3,5,12,route\n"
                  "2,3,3,12,18,machine\n"},
        ChainCase{"MachineAfterMachine", GapsRepeatsTiesData,
                  "part,step,machine,start,finish,link\n"
                  "1,1,2,0,10,start\n2,2,2,10,12,machine\n"
                  "5,2,2,12,14,machine\n3,4,2,14,17,machine\n"},
        // The part's second operation follows its first on the same
        // machine: both links hold, and the route is taken.
        ChainCase{"RouteWhereBothHold", "3\n1\n>\n1\n1\n2\n",
                  "part,step,machine,start,finish,link\n"
                  "1,1,1,0,3,start\n1,2,1,3,6,route\n1,3,2,6,7,route\n"},
        // Two operations end at the makespan: the chain ends at the first
        // in the table's order, machine 1's.
        ChainCase{"FirstOfTwoEnds", "4 0\n0 4\n>\n1 2\n",
                  "part,step,machine,start,finish,link\n"
                  "1,1,1,0,4,start\n"},
        ChainCase{"NoOperationsIsTheHeaderOnly", "4 5 6\n",
                  "part,step,machine,start,finish,link\n"}),
    support::ByName());

TEST(TraceAndChainProperties, HoldOnGeneratedInstances) {
  // The fixed seed repeats the same instances from run to run, and each assertion prints the
  // source, so a failing one can be copied into the tables above.
  std::mt19937 random(20270117);
  for (int n = 0; n < 2000; ++n) {
    const std::string source = support::RandomInstance(random);
    // Scheduling writes into the model, so the recorded and the plain run each need their own copy
    // of the same source.
    ShopModel traced;
    ShopModel plain;
    ASSERT_EQ(LoadSourceText(traced, source), std::nullopt) << source;
    ASSERT_EQ(LoadSourceText(plain, source), std::nullopt) << source;
    DispatchTrace trace;
    ASSERT_EQ(TraceSchedule(traced, trace), std::nullopt) << source;
    ASSERT_EQ(Schedule(plain), std::nullopt) << source;
    ASSERT_EQ(CheckTrace(traced, trace), "") << source;
    // The recorder changes nothing of the schedule.
    ASSERT_EQ(ScheduleCsv(traced), ScheduleCsv(plain)) << source;
    // Checked on the plain model; the tables were just found equal, so the result speaks for the
    // traced schedule too.
    ASSERT_EQ(CheckCriticalPath(plain, CriticalPath(plain)), "") << source;
  }
}

} // namespace
} // namespace shop
