#include "shop_search.h"

#include "messages.h"
#include "shop_space.h"

#include <gecode/search.hh>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

shop::LoadError SolveShop(const shop::SolverInput &input,
                          shop::SolverOutput &output) {
  try {
    output = {};
    if (input.Operations.empty()) {
      output.Proven = true;
      return std::nullopt;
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
    // A copy every few choices down a path of tens of thousands would hold
    // gigabytes (ta71's 20): the copies along one path kept within a
    // budget, each about BytesPerChoice a choice (measured on ta71 and a
    // 50 x 200 shop), recomputed between. Small shops keep Gecode's own.
    constexpr double BytesPerChoice = 160;
    constexpr double CopiesBudget = 256.0 * 1024 * 1024;
    const double choices = space->Choices();
    const auto distance = static_cast<unsigned>(
        std::ceil(BytesPerChoice * choices * choices / CopiesBudget));
    if (distance > options.c_d) {
      options.c_d = distance;
      options.a_d = distance;
    }
    Gecode::BAB<ShopSpace> search(space.get(), options);
    while (ShopSpace *better = search.next()) {
      output.Starts = better->Starts();
      delete better;
    }
    output.Proven = !search.stopped();
    output.Nodes = search.statistics().node;
    return std::nullopt;
  } catch (const std::exception &failure) {
    // Gecode's own exceptions derive from std::exception too.
    return shop::DataError{shop::messages::SolverFailed, 0, failure.what()};
  }
}
