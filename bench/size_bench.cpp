// The core at size: a generated shop of 1,000 parts on 200 machines (200,000
// operations) read from OR-Library's text, scheduled, bounded and traced;
// the rule's growth from 2,000 operations; and the heap's peak beyond what
// the text itself takes.
#include "comparison.h"

#include "dispatch.h"
#include "dispatch_trace.h"
#include "formats/format.h"
#include "lower_bound.h"
#include "random_instance.h"
#include "schedule_table.h"
#include "source_loader.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <malloc.h>
#include <new>
#include <random>
#include <string>

namespace {

// The heap in use and its peak, counted by the allocation functions below.
std::atomic<std::size_t> InUse{0};
std::atomic<std::size_t> Peak{0};

struct Size {
  const char *Name;
  std::int32_t Parts;
};
constexpr Size Large{"1000x200", 1000};
constexpr Size Small{"10x200", 10}; // 2,000 operations
// 20,000: the first whose working set no longer fits a core's first-level
// cache, where each operation's cost doubles once; past it the rule grows
// as the operations do.
constexpr Size Middle{"100x200", 100};

std::string Text(const Size &size) {
  std::mt19937 random(20270102);
  std::string text;
  if (shop::WriteInstance(support::RandomShop(random, size.Parts, 200, 99),
                          shop::Format::OrLib, text)) {
    std::abort();
  }
  return text;
}

const std::string &TextOf(const Size &size) {
  static const std::string large = Text(Large);
  static const std::string small = Text(Small);
  static const std::string middle = Text(Middle);
  if (size.Parts == Middle.Parts) {
    return middle;
  }
  return size.Parts == Large.Parts ? large : small;
}

shop::ShopModel Loaded(const Size &size) {
  shop::ShopModel model;
  if (shop::LoadInstance(model, shop::Format::OrLib, TextOf(size))) {
    std::abort();
  }
  return model;
}

void BytePass(benchmark::State &state, const Size &size) {
  const std::string &text = TextOf(size);
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::count(text.begin(), text.end(), '\n'));
  }
}

void Load(benchmark::State &state, const Size &size) {
  for (auto _ : state) {
    shop::ShopModel model;
    benchmark::DoNotOptimize(
        shop::LoadInstance(model, shop::Format::OrLib, TextOf(size)));
  }
}

void Rule(benchmark::State &state, const Size &size) {
  const shop::ShopModel model = Loaded(size);
  for (auto _ : state) {
    shop::Timetable schedule;
    benchmark::DoNotOptimize(shop::Dispatch(model.Shop, schedule));
  }
}

void Bound(benchmark::State &state, const Size &size) {
  const shop::ShopModel model = Loaded(size);
  for (auto _ : state) {
    benchmark::DoNotOptimize(shop::ComputeLowerBound(model.Shop));
  }
}

void Trace(benchmark::State &state, const Size &size) {
  const shop::ShopModel model = Loaded(size);
  for (auto _ : state) {
    shop::TraceRecorder recorder(model.Shop);
    shop::Timetable schedule;
    benchmark::DoNotOptimize(shop::Dispatch(model.Shop, schedule, recorder));
  }
}

// The heap's peak per operation while work runs, beyond what was in use
// before it (the text read).
template <class Work> double PeakPerOperation(Work work) {
  const std::size_t before = InUse.load();
  Peak = before;
  work();
  return static_cast<double>(Peak.load() - before) / 200'000;
}

} // namespace

void *operator new(std::size_t bytes) {
  void *memory = std::malloc(bytes == 0 ? 1 : bytes);
  if (!memory) {
    throw std::bad_alloc();
  }
  const std::size_t now = InUse += malloc_usable_size(memory);
  for (std::size_t peak = Peak;
       now > peak && !Peak.compare_exchange_weak(peak, now);) {
  }
  return memory;
}

void operator delete(void *memory) noexcept {
  InUse -= malloc_usable_size(memory);
  std::free(memory);
}

void operator delete(void *memory, std::size_t /*bytes*/) noexcept {
  operator delete(memory);
}

BENCHMARK_CAPTURE(BytePass, large, Large)
    ->Name("BytePass/1000x200")
    ->Apply(bench::Repeated);
BENCHMARK_CAPTURE(Load, large, Large)
    ->Name("Load/1000x200")
    ->Apply(bench::Repeated);
BENCHMARK_CAPTURE(Rule, large, Large)
    ->Name("Rule/1000x200")
    ->Apply(bench::Repeated);
BENCHMARK_CAPTURE(Rule, small, Small)
    ->Name("Rule/10x200")
    ->Apply(bench::Repeated);
BENCHMARK_CAPTURE(Rule, middle, Middle)
    ->Name("Rule/100x200")
    ->Apply(bench::Repeated);
BENCHMARK_CAPTURE(Bound, large, Large)
    ->Name("Bound/1000x200")
    ->Apply(bench::Repeated);
BENCHMARK_CAPTURE(Trace, large, Large)
    ->Name("Trace/1000x200")
    ->Apply(bench::Repeated);

int main(int argc, char **argv) {
  // n log n from 2,000 to 200,000 operations.
  const double growth = 100 * std::log(200'000.0) / std::log(2'000.0);
  const int timed = bench::RunBenchmarks(
      argc, argv,
      {{"Load/1000x200", "BytePass/1000x200",
        bench::Goal{bench::Goal::RatioAtMost, 10}},
       {"Rule/1000x200", "BytePass/1000x200",
        bench::Goal{bench::Goal::RatioAtMost, 20}},
       {"Bound/1000x200", "Rule/1000x200",
        bench::Goal{bench::Goal::RatioAtMost, 5}},
       {"Trace/1000x200", "Rule/1000x200",
        bench::Goal{bench::Goal::RatioAtMost, 5}},
       {"Rule/1000x200", "Rule/10x200",
        bench::Goal{bench::Goal::RatioAtMost, growth}, 100},
       {"Rule/1000x200", "Rule/100x200", std::nullopt, 10}});
  // What --print holds at once: the instance, its schedule, the bound, the
  // rows and their CSV.
  const std::string &text = TextOf(Large);
  const double print = PeakPerOperation([&text] {
    shop::ShopModel model;
    if (shop::LoadInstance(model, shop::Format::OrLib, text) ||
        shop::Schedule(model)) {
      std::abort();
    }
    benchmark::DoNotOptimize(shop::ComputeLowerBound(model.Shop));
    benchmark::DoNotOptimize(shop::ScheduleCsv(model));
  });
  const double trace = PeakPerOperation([&text] {
    shop::ShopModel model;
    shop::DispatchTrace rows;
    if (shop::LoadInstance(model, shop::Format::OrLib, text) ||
        shop::TraceSchedule(model, rows)) {
      std::abort();
    }
  });
  const bool held = bench::PrintComparisons(
      std::cout, {{"peak heap of --print, per operation", print,
                   "the instance's own, per operation", sizeof(shop::Operation),
                   bench::Unit::Bytes, bench::Goal{bench::Goal::AtMost, 200}},
                  {"peak heap of the trace, per operation", trace,
                   "the instance's own, per operation", sizeof(shop::Operation),
                   bench::Unit::Bytes, std::nullopt}});
  return timed != 0 || !held ? 1 : 0;
}
