// The proof of the optimum over a fixed set of full shops: nine parts on
// nine machines, each visiting every machine once, times 1 to 99, from
// fixed seeds. Each file's proof is the fastest of a few runs, as the
// search itself is the same every time.
#include "comparison.h"

#include "dispatch.h"
#include "messages.h"
#include "optimum.h"
#include "random_instance.h"
#include "shop_search.h"
#include "source_loader.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <random>
#include <vector>

namespace {

constexpr int Files = 24;
constexpr int Runs = 3;

using Clock = std::chrono::steady_clock;

// Seconds as a double, from a steady clock that changes to the system time do not disturb.
double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Takes a copy because it sorts. An even count averages the two middle values: of 24, those at
// indexes 11 and 12. The values must not be empty, or middle - 1 would wrap.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle]
                           : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

// Does its own timing and hands only finished numbers to PrintComparisons. Any shop that fails to
// schedule, fails in the search or stays unproven ends the program with status 1 before the table.
int main() {
  std::vector<double> proofs;
  std::vector<double> dispatches;
  for (int file = 0; file < Files; ++file) {
    // A generator per file, seeded 1000 to 1023, keeps each shop independent of the ones before
    // it.
    std::mt19937 random(static_cast<unsigned>(1000 + file));
    const std::string source = support::PermutationInstance(random, 9, 99);
    // Far above any real time in seconds, so the first run replaces it.
    double proof = 1e9;
    double dispatch = 1e9;
    for (int run = 0; run < Runs; ++run) {
      // Started before the model exists, so building it counts as part of load and dispatch.
      const Clock::time_point loaded = Clock::now();
      shop::ShopModel model;
      if (shop::LoadSourceText(model, source) || shop::Schedule(model)) {
        std::cerr << "file " << file << " does not schedule\n";
        return 1;
      }
      dispatch = std::min(dispatch, Since(loaded));
      shop::Optimum optimum;
      // Taken only now, so that the proof's time leaves out loading and dispatching.
      const Clock::time_point started = Clock::now();
      if (const auto error = shop::FindOptimumWith(
              SolveShop, model, shop::DefaultTimeLimitSeconds, optimum)) {
        std::cerr << "file " << file << ": "
                  << shop::messages::TextAndReason(*error) << '\n';
        return 1;
      }
      proof = std::min(proof, Since(started));
      // Without a proof the time would only say how long the search went on.
      if (!optimum.Proven) {
        std::cerr << "file " << file << ": not proven\n";
        return 1;
      }
    }
    std::cout << "file " << file << ": proven in " << proof * 1e3 << " ms\n";
    proofs.push_back(proof);
    dispatches.push_back(dispatch);
  }
  const std::string files = std::to_string(Files) + " shops 9x9x9";
  // Both goals are absolute, 0.5 s and 3 s, so the ratio to the floor is shown but not judged. The
  // slowest proof and the slowest dispatch may come from different shops.
  const bool met = bench::PrintComparisons(
      std::cout, {{"Proof of the optimum, median of " + files, Median(proofs),
                   "load and dispatch, median", Median(dispatches),
                   bench::Unit::Seconds, bench::Goal{bench::Goal::AtMost, 0.5}},
                  {"Proof of the optimum, slowest of " + files,
                   *std::max_element(proofs.begin(), proofs.end()),
                   "load and dispatch, slowest",
                   *std::max_element(dispatches.begin(), dispatches.end()),
                   bench::Unit::Seconds, bench::Goal{bench::Goal::AtMost, 3}}});
  return met ? 0 : 1;
}
