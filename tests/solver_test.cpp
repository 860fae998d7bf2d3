// The solver's parts on their own: the tabu search's plans, the search's
// reports as it goes, its bounds against published optima, its time limit.
#include "job_shop.h"
#include "lower_bound.h"
#include "param_name.h"
#include "plan_check.h"
#include "published_instance.h"
#include "random_instance.h"
#include "shop_search.h"
#include "shop_space.h"
#include "source_loader.h"
#include "tabu_search.h"

#include "dispatch.h"
#include "edited_plan.h"

#include <gecode/search.hh>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>

namespace shop {
namespace {

// The plan the checker reads of starts, one per operation of the instance.
std::vector<PlanRow> PlanOfStarts(const Instance &instance,
                                  const std::vector<Time> &starts) {
  return PlanOf(RowsOfStarts(instance, starts));
}

std::int64_t MakespanOf(const std::vector<RouteOperation> &operations,
                        const std::vector<std::int64_t> &starts) {
  std::int64_t makespan = 0;
  for (std::size_t i = 0; i < operations.size(); ++i) {
    makespan = std::max(makespan, starts[i] + operations[i].Time);
  }
  return makespan;
}

// The solver's input of a model loaded from text and scheduled.
SolverInput InputOf(ShopModel &model, std::string_view text,
                    double seconds = 60) {
  SolverInput input;
  EXPECT_EQ(LoadSourceText(model, text), std::nullopt);
  EXPECT_EQ(Schedule(model), std::nullopt);
  EXPECT_EQ(SolverInputOf(model, seconds, input), std::nullopt);
  return input;
}

// The tabu search's best plan is a schedule at every stage, from the rule's
// orders and from its own, on shops with gaps in routes and parts that come
// back to a machine; never longer than where it began.
TEST(TabuSearch, KeepsEveryPlanASchedule) {
  std::mt19937 random(20270102);
  for (int n = 0; n < 80; ++n) {
    ShopModel model;
    SolverInput input;
    if (n < 60) {
      input = InputOf(model, support::RandomInstance(random, 9));
    } else {
      // Beyond the bundled format's nine: parts that come back to a machine
      // and machines some parts never visit.
      model.Shop = support::RandomShop(random, 12 + n % 9, 4 + n % 7, 99, true);
      ASSERT_EQ(Schedule(model), std::nullopt);
      ASSERT_EQ(SolverInputOf(model, 60, input), std::nullopt);
    }
    const std::vector<RouteOperation> &ops = input.Operations;
    if (ops.empty()) {
      continue;
    }
    const solver::JobShop shop = solver::JobShopOf(ops);
    const std::vector<std::int64_t> rule(input.RuleStarts.begin(),
                                         input.RuleStarts.end());
    for (const solver::MachineOrders &orders :
         {solver::OrdersOf(shop, rule), solver::GreedyOrders(shop)}) {
      solver::TabuSearch tabu(shop, orders, static_cast<std::uint32_t>(n));
      const std::int64_t first = tabu.BestMakespan();
      for (int stage = 0; stage < 4; ++stage) {
        tabu.Run(
            solver::TabuSearch::Clock::now() + std::chrono::milliseconds(2), 0);
        EXPECT_EQ(
            CheckPlan(model.Shop, PlanOfStarts(model.Shop, tabu.BestStarts())),
            std::vector<PlanProblem>{})
            << n;
        EXPECT_EQ(MakespanOf(ops, tabu.BestStarts()), tabu.BestMakespan()) << n;
      }
      EXPECT_LE(tabu.BestMakespan(), first) << n;
      EXPECT_GE(tabu.BestMakespan(), ComputeLowerBound(model.Shop).Value) << n;
    }
  }
}

// With pins, the search starts from the plan given and keeps every pinned
// operation exactly at its pin, in plans that are schedules and never
// longer than where it began: pins at the rule's starts and pins later
// than the operation could start, on shops with gaps in routes and parts
// that come back to a machine. Pins the starting plan breaks are refused.
TEST(Search, KeepsPinnedOperationsAtTheirPins) {
  std::mt19937 random(20270103);
  int shorter = 0;
  for (int n = 0; n < 40; ++n) {
    ShopModel model;
    model.Shop = support::RandomShop(random, 6 + n % 7, 3 + n % 5, 40, n >= 20);
    ASSERT_EQ(Schedule(model), std::nullopt);
    // A plan by hand: every fifth operation pinned, some of them later than
    // the rule starts them.
    EditedPlan plan(model.Shop, model.Schedule);
    for (std::uint32_t op = 0; op < model.Shop.Operations.size(); op += 5) {
      const Time start = plan.Schedule().Starts[op];
      if (!plan.Pin(op, start + (op % 2 == 0 ? 7 : 0)).Makespan) {
        ASSERT_TRUE(plan.Pin(op, start).Makespan) << n;
      }
    }
    model.Schedule = plan.Schedule();
    SolverInput input;
    ASSERT_EQ(SolverInputOf(model, 0.05, input), std::nullopt);
    for (std::uint32_t op = 0; op < model.Shop.Operations.size(); ++op) {
      input.Pins.push_back(
          static_cast<std::int32_t>(plan.PinOf(op).value_or(-1)));
    }
    SolverOutput output;
    ASSERT_EQ(SolveShop(input, output), std::nullopt) << n;
    ASSERT_EQ(output.Starts.size(), input.Operations.size()) << n;
    EXPECT_FALSE(output.Proven);
    const std::vector<Time> starts(output.Starts.begin(), output.Starts.end());
    EXPECT_EQ(CheckPlan(model.Shop, PlanOfStarts(model.Shop, starts)),
              std::vector<PlanProblem>{})
        << n;
    for (std::size_t op = 0; op < starts.size(); ++op) {
      if (input.Pins[op] >= 0) {
        EXPECT_EQ(starts[op], input.Pins[op]) << n << " " << op;
      }
    }
    const std::int64_t made = MakespanOf(input.Operations, starts);
    EXPECT_LE(made, input.Horizon) << n;
    shorter += static_cast<int>(made < input.Horizon);
    // A starting plan that breaks a pin is no plan to search from: a free
    // operation that waits for another, pinned at 0.
    for (std::size_t op = 0; op < starts.size(); ++op) {
      if (input.Pins[op] < 0 && input.RuleStarts[op] > 0) {
        input.Pins[op] = 0;
        EXPECT_NE(SolveShop(input, output), std::nullopt) << n;
        break;
      }
    }
  }
  // The pins leave room: the search still shortens some plans.
  EXPECT_GT(shorter, 5) << shorter;
}

// Every plan the search reports as it goes is a schedule of the makespan it
// names; the best only falls, the bound only rises, and never past it:
// told within the process, and from the search's child process as the
// program runs it (first: a fork after Gecode's threads ran may find their
// locks held).
TEST(Search, ReportsOnlySchedulesAndAClosingRange) {
  for (const bool child : {true, false}) {
    for (const unsigned threads : {1U, 3U}) {
      std::mt19937 random(16);
      ShopModel model;
      SolverInput input =
          InputOf(model, support::PermutationInstance(random, 9, 99));
      std::vector<SolverProgress> reports;
      const ProgressFunction collect =
          [&reports](const SolverProgress &progress) {
            reports.push_back(progress);
          };
      Time floor = 0;
      if (child) {
        Optimum optimum;
        ASSERT_EQ(
            FindOptimumWith(SolveShop, model, 60, optimum, {threads, collect}),
            std::nullopt);
        EXPECT_TRUE(optimum.Proven);
        floor = optimum.Floor;
      } else {
        input.Threads = threads;
        input.Progress = collect;
        SolverOutput output;
        ASSERT_EQ(SolveShop(input, output), std::nullopt);
        EXPECT_TRUE(output.Proven);
        floor = output.Floor;
      }
      ASSERT_FALSE(reports.empty());
      for (std::size_t k = 0; k < reports.size(); ++k) {
        const SolverProgress &report = reports[k];
        EXPECT_EQ(
            CheckPlan(model.Shop, PlanOfStarts(model.Shop, report.Starts)),
            std::vector<PlanProblem>{});
        EXPECT_EQ(MakespanOf(input.Operations, report.Starts), report.Best);
        EXPECT_LE(report.Bound, report.Best);
        EXPECT_GE(report.Bound, input.Floor);
        if (k > 0) {
          EXPECT_LE(report.Best, reports[k - 1].Best);
          EXPECT_GE(report.Bound, reports[k - 1].Bound);
          EXPECT_GE(report.Seconds, reports[k - 1].Seconds);
        }
      }
      EXPECT_EQ(reports.back().Best, reports.back().Bound);
      EXPECT_EQ(floor, reports.back().Best);
    }
  }
}

// The optimum the search proves is the one Gecode's branch and bound alone
// proves over the same model from the rule's makespan, as the solver did
// before the local search: two ways to one number.
TEST(Search, ProvesWhatTheBranchAndBoundAloneProves) {
  for (const unsigned seed : {1001U, 1005U, 1011U, 1016U}) {
    std::mt19937 random(seed);
    ShopModel model;
    const SolverInput input =
        InputOf(model, support::PermutationInstance(random, 9, 99));
    Optimum optimum;
    ASSERT_EQ(FindOptimumWith(SolveShop, model, 60, optimum, {1, {}}),
              std::nullopt);
    ASSERT_TRUE(optimum.Proven);
    ShopSpace root(input.Operations, input.Floor, input.Horizon);
    Gecode::BAB<ShopSpace> search(&root);
    std::int64_t best = input.Horizon;
    while (ShopSpace *better = search.next()) {
      best = better->cost().val();
      delete better;
    }
    EXPECT_EQ(optimum.Makespan, best) << seed;
  }
}

class Published : public testing::TestWithParam<support::PublishedInstance> {};

// Within a few seconds: no schedule below the published optimum (a plan
// that broke a route or a machine could be), no bound above it, and the
// time limit kept within a second, on one thread and on several.
TEST_P(Published, NothingBeyondItsOptimumAndInTime) {
  const support::PublishedInstance &published = GetParam();
  ShopModel model;
  ASSERT_EQ(support::LoadPublished(published.Name, model), std::nullopt);
  SolverInput input;
  ASSERT_EQ(SolverInputOf(model, 2, input), std::nullopt);
  for (const unsigned threads : {1U, 4U}) {
    input.TimeLimitSeconds = 2;
    input.Threads = threads;
    SolverOutput output;
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(SolveShop(input, output), std::nullopt);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() -
                                            started)
                  .count(),
              input.TimeLimitSeconds + 1);
    std::vector<std::int64_t> starts(output.Starts.begin(),
                                     output.Starts.end());
    ASSERT_EQ(starts.size(), input.Operations.size());
    const std::int64_t best = MakespanOf(input.Operations, starts);
    EXPECT_GE(best, published.BestKnown);
    EXPECT_LE(output.Floor, published.BestKnown);
    EXPECT_GE(output.Floor, input.Floor);
    EXPECT_EQ(output.Proven, output.Floor == best);
  }
}

INSTANTIATE_TEST_SUITE_P(Search, Published,
                         testing::ValuesIn(support::Published),
                         support::ByName());

} // namespace
} // namespace shop
