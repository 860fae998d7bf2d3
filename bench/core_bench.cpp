// Loading and dispatching the largest instance, from bytes already in
// memory; and the same recorded as a trace, as `--trace` prints it.
#include "comparison.h"
#include "full_instance.h"

#include "dispatch.h"
#include "dispatch_trace.h"
#include "lower_bound.h"
#include "source_loader.h"

#include <algorithm>

namespace {

// Loads the instance into a fresh model each time, as the program has (what
// it builds is released again at the end of the iteration, and that counts
// too), and schedules it by schedule, which gives the error.
template <class Scheduling>
void LoadThen(benchmark::State &state, Scheduling schedule) {
  for (auto _ : state) {
    shop::ShopModel model;
    if (shop::LoadSourceText(model, bench::FullInstance) || schedule(model)) {
      state.SkipWithError("the instance does not schedule");
      break;
    }
  }
}

void LoadDispatch(benchmark::State &state) {
  LoadThen(state, [](shop::ShopModel &model) {
    shop::LoadError error = shop::Schedule(model);
    benchmark::DoNotOptimize(model.Schedule.Makespan);
    return error;
  });
}

void LoadTrace(benchmark::State &state) {
  LoadThen(state, [](shop::ShopModel &model) {
    shop::DispatchTrace trace;
    shop::LoadError error = shop::TraceSchedule(model, trace);
    const std::string csv = shop::TraceCsv(trace);
    benchmark::DoNotOptimize(csv.data());
    return error;
  });
}

// Any loader has to look at every byte once; counting the line breaks is
// the least work that does so.
void BytePass(benchmark::State &state) {
  for (auto _ : state) {
    std::string_view text = bench::FullInstance;
    benchmark::DoNotOptimize(text.data());
    benchmark::DoNotOptimize(std::count(text.begin(), text.end(), '\n'));
  }
}

// The bound from the instance the load left, as the summary and the window
// work it out after load and dispatch.
void Bound(benchmark::State &state) {
  shop::ShopModel model;
  if (shop::LoadSourceText(model, bench::FullInstance)) {
    state.SkipWithError("the instance does not load");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(shop::ComputeLowerBound(model.Shop));
  }
}

} // namespace

BENCHMARK(Bound)->Name("LowerBound/9x9x9")->Apply(bench::Repeated);
BENCHMARK(LoadDispatch)->Name("LoadDispatch/9x9x9")->Apply(bench::Repeated);
BENCHMARK(LoadTrace)->Name("LoadTrace/9x9x9")->Apply(bench::Repeated);
BENCHMARK(BytePass)->Name("BytePass/9x9x9")->Apply(bench::Repeated);

int main(int argc, char **argv) {
  return bench::RunBenchmarks(argc, argv,
                              {{"LoadDispatch/9x9x9", "BytePass/9x9x9",
                                bench::Goal{bench::Goal::AtMost, 20e-6}},
                               // Beside the run without a recorder: the ratio
                               // is what the trace adds.
                               {"LoadTrace/9x9x9", "LoadDispatch/9x9x9",
                                bench::Goal{bench::Goal::AtMost, 50e-6}},
                               // A machine's bound in O(k log k) at any
                               // size costs a few microseconds here.
                               {"LowerBound/9x9x9", "LoadDispatch/9x9x9",
                                bench::Goal{bench::Goal::AtMost, 4e-6}}});
}
