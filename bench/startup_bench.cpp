// Start-up to the first painted frame: the real program beside a bare Qt
// window, each run as a child process many times, alternating, offscreen.
// Wall time from spawn to exit and the child's peak resident memory.
#include "child_process.h"
#include "comparison.h"
#include "full_instance.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr std::chrono::milliseconds ChildTimeout{20'000};

struct Sample {
  double Seconds;
  double PeakBytes;
};

struct Program {
  std::string Name;
  std::string Path;
  std::string Argument; // empty for none
  std::vector<Sample> Samples;
};

// Runs the program once, from the spawn to its end. This process stays
// small (no Qt in it), so the child's peak is its own and not a copy of ours.
Sample RunOnce(const Program &program) {
  std::vector<std::string> argv{program.Path};
  if (!program.Argument.empty()) {
    argv.push_back(program.Argument);
  }
  const auto start = std::chrono::steady_clock::now();
  support::ChildProcess child(argv,
                              {.Environment = support::InheritedEnvironment()});
  const std::optional<int> status = child.WaitForExit(ChildTimeout);
  const auto end = std::chrono::steady_clock::now();
  if (!status) {
    std::cerr << program.Name << ": no first paint within "
              << ChildTimeout.count() / 1000 << " s\n";
    std::exit(1);
  }
  if (*status != 0) {
    std::cerr << program.Name << ": ended without painting its window"
              << " (status " << *status << ")\n";
    std::exit(1);
  }
  return {std::chrono::duration<double>(end - start).count(),
          child.PeakResidentBytes()};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle]
                           : (values[middle - 1] + values[middle]) / 2;
}

double Min(const std::vector<double> &values) {
  return *std::min_element(values.begin(), values.end());
}

std::vector<double> Column(const Program &program, double Sample::*field) {
  std::vector<double> values;
  for (const Sample &sample : program.Samples) {
    values.push_back(sample.*field);
  }
  return values;
}

} // namespace

int main(int argc, char **argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 20;
  if (runs < 1) {
    std::cerr << "usage: startup_bench [runs]\n";
    return 2;
  }
  // A screen as large as the tests' X display, where the window opens at
  // its designed place and size as the bare ones do, without being fitted
  // to a smaller one.
  setenv("QT_QPA_PLATFORM", "offscreen:configfile=" OFFSCREEN_SCREEN, 1);
  // Qt wants one and warns on every start without it.
  char runtimeDir[] = "/tmp/startup_bench.XXXXXX";
  const bool ownRuntimeDir =
      !std::getenv("XDG_RUNTIME_DIR") && mkdtemp(runtimeDir);
  if (ownRuntimeDir) {
    setenv("XDG_RUNTIME_DIR", runtimeDir, 1);
  }
  // The program reads the data file beside itself, as the real one does.
  const std::string formPath = STARTUP_FORM;
  std::ofstream(formPath + ".txt", std::ios::binary) << bench::FullInstance;

  Program form{"MainWindow", formPath, {}, {}};
  Program bare{"bare window", STARTUP_BARE, {}, {}};
  Program text{"bare window + a number", STARTUP_BARE, "--text", {}};
  Program *programs[] = {&form, &bare, &text};
  // Once each first, to fill the page cache: not a user's first start
  // after boot, but what every start after it costs.
  for (Program *program : programs) {
    RunOnce(*program);
  }
  for (int round = 0; round < runs; ++round) {
    // Turns at going first cancel whatever the first of a round pays.
    for (int i = 0; i < 3; ++i) {
      Program &program = *programs[(round + i) % 3];
      program.Samples.push_back(RunOnce(program));
    }
  }

  std::cout << "Start-up to the first painted frame, offscreen, " << runs
            << " runs of each\n";
  std::vector<bench::Comparison> rows;
  const struct {
    const char *Label;
    double Sample::*Field;
    bench::Unit Measure;
  } measures[] = {{"wall", &Sample::Seconds, bench::Unit::Seconds},
                  {"peak RSS", &Sample::PeakBytes, bench::Unit::Bytes}};
  for (const auto &measure : measures) {
    const std::vector<double> formValues = Column(form, measure.Field);
    for (const Program *floor : {&bare, &text}) {
      const std::vector<double> floorValues = Column(*floor, measure.Field);
      // The goal is set against the window that draws one number: the font
      // system that any text sets up is no cost of ours. The bare window
      // shows what that costs.
      const std::optional<bench::Goal> goal =
          floor == &text
              ? std::optional(bench::Goal{bench::Goal::RatioAtMost, 1.1})
              : std::nullopt;
      const std::string label = std::string(" ") + measure.Label;
      rows.push_back({form.Name + label + " median", Median(formValues),
                      floor->Name + label + " median", Median(floorValues),
                      measure.Measure, goal});
      rows.push_back({form.Name + label + " min", Min(formValues),
                      floor->Name + label + " min", Min(floorValues),
                      measure.Measure, std::nullopt});
    }
  }
  const bool met = bench::PrintComparisons(std::cout, rows);
  if (ownRuntimeDir) {
    rmdir(runtimeDir);
  }
  return met ? 0 : 1;
}
