/*
 * Turns benchmark runs into a table of figures beside their floors and a verdict on the goals.
 * RunBenchmarks lets the library run whatever was registered, while FastestReporter files one time
 * per benchmark name in its Seconds map; the pairings are then looked up there and become rows for
 * PrintComparisons. Repeated belongs at registration, before that run, because it adds the
 * statistic the reporter looks for. PrintComparisons needs none of this and also takes rows
 * measured some other way.
 */
#include "comparison.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>

#include <unistd.h>

namespace bench {

namespace {

// Takes the first scale, from largest to smallest, that the value reaches: 0.0025 s fails 1 and
// reaches 1e-3, giving "2.5 ms".
std::string Format(double value, Unit unit) {
  struct Scale {
    double Factor;
    const char *Suffix;
  };
  static constexpr Scale Times[] = {
      {1, "s"}, {1e-3, "ms"}, {1e-6, "µs"}, {1e-9, "ns"}};
  static constexpr Scale Sizes[] = {
      {1 << 30, "GiB"}, {1 << 20, "MiB"}, {1 << 10, "KiB"}, {1, "B"}};
  // One reference can bind to either table only while both have the same length, so a scale added
  // to one needs a partner in the other.
  const auto &scales = unit == Unit::Seconds ? Times : Sizes;
  // Stays chosen when the value is below even the smallest scale, zero included: 2e-10 s prints as
  // "0.2 ns".
  const Scale *chosen = &scales[3];
  for (const Scale &scale : scales) {
    if (value >= scale.Factor) {
      chosen = &scale;
      break;
    }
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.3g %s", value / chosen->Factor,
                chosen->Suffix);
  return text;
}

std::string Describe(const Goal &goal, Unit unit) {
  char text[32];
  if (goal.Type == Goal::RatioAtMost) {
    std::snprintf(text, sizeof text, "<= %.2gx floor", goal.Limit);
    return text;
  }
  return "<= " + Format(goal.Limit, unit);
}

// Multiplies the floor instead of dividing by it, so a floor of zero is harmless here. With a
// limit of 1.3 and a floor of 2 ms, figures up to 2.6 ms hold.
bool Holds(const Goal &goal, const Comparison &row) {
  return goal.Type == Goal::RatioAtMost
             ? row.FigureValue <= goal.Limit * row.FloorValue
             : row.FigureValue <= goal.Limit;
}

// Repeated registers the statistic under this name and FastestReporter recognises it by the same
// name.
constexpr const char *Fastest = "min";

// Keeps the console output and remembers each benchmark's fastest time per
// iteration (or that of its only run, when repetitions are turned off).
class FastestReporter : public benchmark::ConsoleReporter {
public:
  FastestReporter()
      : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run> &runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
      // Zero iterations would make the division below meaningless.
      if (run.error_occurred || run.iterations == 0) {
        continue;
      }
      const bool fastest =
          run.run_type == Run::RT_Aggregate && run.aggregate_name == Fastest;
      if (fastest || run.run_type == Run::RT_Iteration) {
        // The function name leaves out the suffix for repetitions that the full run name carries,
        // so it matches the names in the pairings.
        Seconds[run.run_name.function_name] =
            run.real_accumulated_time / static_cast<double>(run.iterations);
      }
    }
  }

  std::map<std::string, double> Seconds;
};

// Columns on a terminal: "µs" is two bytes but one column.
std::size_t Columns(const std::string &text) {
  std::size_t columns = 0;
  for (const char c : text) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted.
    columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }
  return columns;
}

std::string Pad(const std::string &text, std::size_t width, bool right) {
  const std::size_t columns = Columns(text);
  // The sizes are unsigned, so the comparison keeps the subtraction from wrapping; text that is
  // too long is left whole, not cut.
  const std::string fill(width > columns ? width - columns : 0, ' ');
  return right ? fill + text : text + fill;
}

} // namespace

bool PrintComparisons(std::ostream &out, const std::vector<Comparison> &rows) {
  std::size_t figureWidth = 6; // "figure"
  std::size_t floorWidth = 5;  // "floor"
  for (const Comparison &row : rows) {
    figureWidth = std::max(figureWidth, Columns(row.Figure));
    floorWidth = std::max(floorWidth, Columns(row.Floor));
  }
  out << '\n'
      << Pad("figure", figureWidth, false) << Pad("value", 11, true) << "  "
      << Pad("floor", floorWidth, false) << Pad("value", 11, true)
      << Pad("ratio", 9, true) << "  goal\n";
  // Rows without a target leave this alone, so a table with no goals counts as met.
  bool met = true;
  for (const Comparison &row : rows) {
    char ratio[16];
    std::snprintf(ratio, sizeof ratio, "%.2fx",
                  row.FigureValue / row.FloorValue);
    out << Pad(row.Figure, figureWidth, false)
        << Pad(Format(row.FigureValue, row.Measure), 11, true) << "  "
        << Pad(row.Floor, floorWidth, false)
        << Pad(Format(row.FloorValue, row.Measure), 11, true)
        << Pad(ratio, 9, true);
    if (row.Target) {
      const bool holds = Holds(*row.Target, row);
      met = met && holds;
      out << "  " << Pad(Describe(*row.Target, row.Measure), 16, false)
          << (holds ? "met" : "MISSED");
    }
    // A figure 8 times its floor at 2 times the size gives log 8 / log 2, shown as n^3.00. The
    // default of 0 means no exponent.
    if (row.Sizes > 0) {
      char exponent[32];
      std::snprintf(exponent, sizeof exponent, "  n^%.2f",
                    std::log(row.FigureValue / row.FloorValue) /
                        std::log(row.Sizes));
      out << exponent;
    }
    out << '\n';
  }
  out << std::flush;
  return met;
}

void Repeated(benchmark::internal::Benchmark *b) {
  b->Repetitions(10)->ReportAggregatesOnly(true)->ComputeStatistics(
      Fastest, [](const std::vector<double> &times) {
        return *std::min_element(times.begin(), times.end());
      });
}

int RunBenchmarks(int argc, char **argv, const std::vector<Pairing> &pairings) {
  // A default that the command line may still override, as it comes later.
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  // The program name has to stay first, since the library reads flags from the second argument on.
  std::vector<char *> arguments{argv[0], interleave};
  for (int i = 1; i < argc; ++i) {
    arguments.push_back(argv[i]);
  }
  argc = static_cast<int>(arguments.size());
  // From here argv points into the vector, which must not grow or go away while argv is in use.
  argv = arguments.data();
  benchmark::Initialize(&argc, argv);
  // Initialize has removed the flags it knows, so whatever remains is a mistake and ends the
  // program before anything runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  FastestReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  // Rows follow the order of the pairings, not the interleaved order of the runs.
  std::vector<Comparison> rows;
  for (const Pairing &pairing : pairings) {
    const auto figure = reporter.Seconds.find(pairing.Figure);
    const auto floor = reporter.Seconds.find(pairing.Floor);
    // A filter may leave one of the pair out; a pair with half is no figure.
    if (figure != reporter.Seconds.end() && floor != reporter.Seconds.end()) {
      rows.push_back({pairing.Figure, figure->second, pairing.Floor,
                      floor->second, Unit::Seconds, pairing.Target,
                      pairing.Sizes});
    }
  }
  return PrintComparisons(std::cout, rows) ? 0 : 1;
}

} // namespace bench
