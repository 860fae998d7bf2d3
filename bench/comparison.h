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
};

// One table: figure, floor, ratio, goal and whether it holds.
void PrintComparisons(std::ostream &out, const std::vector<Comparison> &rows);

// A figure and its floor, named as the benchmarks are registered.
struct Pairing {
  std::string Figure;
  std::string Floor;
  std::optional<Goal> Target;
};

// Runs the registered benchmarks, then prints each pairing as a comparison of
// their median times. Returns main's exit code.
int RunBenchmarks(int argc, char **argv, const std::vector<Pairing> &pairings);

} // namespace bench
