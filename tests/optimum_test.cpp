#include "optimum.h"

#include "dispatch.h"
#include "example_data.h"
#include "exhaustive.h"
#include "known_optima.h"
#include "lower_bound.h"
#include "messages.h"
#include "param_name.h"
#include "plan_check.h"
#include "random_instance.h"
#include "shop_search.h"
#include "source_loader.h"

#include <gtest/gtest.h>

#include <random>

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
}

} // namespace
} // namespace shop
