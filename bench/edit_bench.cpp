// A move by hand on a 100 x 20 shop: the plan worked out again, against the
// rule's own time on the same shop.
#include "comparison.h"

#include "dispatch.h"
#include "edited_plan.h"
#include "random_instance.h"

#include <cstdlib>
#include <random>

namespace {

const shop::Instance &Shop() {
  static const shop::Instance instance = [] {
    std::mt19937 random(20270103);
    return support::RandomShop(random, 100, 20, 99);
  }();
  return instance;
}

void Rule(benchmark::State &state) {
  for (auto _ : state) {
    shop::Timetable schedule;
    benchmark::DoNotOptimize(shop::Dispatch(Shop(), schedule));
  }
}

void Move(benchmark::State &state) {
  shop::Timetable rule;
  if (shop::Dispatch(Shop(), rule)) {
    std::abort();
  }
  shop::EditedPlan plan(Shop(), rule);
  // The first operation of the middle machine back and forth between the
  // first places: every move a whole recomputation, taken or refused.
  const std::uint32_t op = rule.OnMachine(10).front();
  std::size_t position = 0;
  for (auto _ : state) {
    position = 1 - position;
    benchmark::DoNotOptimize(plan.Move(op, position));
  }
}

} // namespace

BENCHMARK(Rule)->Name("Rule/100x20")->Apply(bench::Repeated);
BENCHMARK(Move)->Name("Move/100x20")->Apply(bench::Repeated);

int main(int argc, char **argv) {
  return bench::RunBenchmarks(argc, argv,
                              {{"Move/100x20", "Rule/100x20",
                                bench::Goal{bench::Goal::RatioAtMost, 5}}});
}
