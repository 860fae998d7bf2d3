#include "shop_search.h"

#include "shop_space.h"

#include <gecode/search.hh>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

bool SolveShop(const shop::SolverInput &input, shop::SolverOutput &output,
               std::string &error) {
  try {
    output = {};
    if (input.Operations.empty()) {
      output.Proven = true;
      return true;
    }
    auto space = std::make_unique<ShopSpace>(input);
    // Whole milliseconds, at least one; beyond what the stop can count is
    // as good as no limit.
    const double milliseconds =
        std::clamp(std::ceil(input.TimeLimitSeconds * 1000), 1.0, 4e18);
    Gecode::Search::TimeStop stop(static_cast<unsigned long>(milliseconds));
    Gecode::Search::Options options;
    options.threads = 1;
    options.stop = &stop;
    Gecode::BAB<ShopSpace> search(space.get(), options);
    while (ShopSpace *better = search.next()) {
      output.Starts = better->Starts();
      delete better;
    }
    output.Proven = !search.stopped();
    output.Nodes = search.statistics().node;
    return true;
  } catch (const std::exception &failure) {
    // Gecode's own exceptions derive from std::exception too.
    error = failure.what();
    return false;
  }
}
