// Every figure is shown beside a floor measured in the same run, so that the
// ratio still means something on a busy machine.
#pragma once

#include <benchmark/benchmark.h>

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace bench {

enum class Unit { Seconds, Bytes };

struct Goal {
  enum Kind { AtMost, RatioAtMost } Type;
  double Limit; // in the figure's unit, or a ratio
};

struct Comparison {
  std::string Figure;
  double FigureValue = 0;
  std::string Floor;
  double FloorValue = 0;
  Unit Measure = Unit::Seconds;
  std::optional<Goal> Target;
  // Where the figure is the floor's work at this many times the size: the
  // exponent of the growth is shown, log ratio / log Sizes.
  double Sizes = 0;
};

// One table: figure, floor, ratio, goal and whether it holds. Returns
// whether every goal holds.
[[nodiscard]] bool PrintComparisons(std::ostream &out,
                                    const std::vector<Comparison> &rows);

// A figure and its floor, named as the benchmarks are registered.
struct Pairing {
  std::string Figure;
  std::string Floor;
  std::optional<Goal> Target;
  double Sizes = 0; // as Comparison's
};

// Ten repetitions, the fastest of them kept: the other work of a busy
// machine only ever adds time.
void Repeated(benchmark::internal::Benchmark *b);

// Runs the registered benchmarks, repetitions of different ones interleaved
// so that a figure and its floor see the same machine; then prints each
// pairing as a comparison of their fastest times. Returns main's exit code:
// non-zero when a goal is missed.
int RunBenchmarks(int argc, char **argv, const std::vector<Pairing> &pairings);

} // namespace bench
