#include "shop_search.h"

#include "job_shop.h"
#include "messages.h"
#include "shop_space.h"
#include "tabu_search.h"

#include <gecode/search.hh>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Beyond so many pairs of operations sharing a machine, over all machines,
// the constraint model costs more to build and copy than its search can
// give back within any time limit here;
// the local search and the preemptive bound are then all there is.
constexpr std::size_t MostPairs = 40000;

// The best schedule and the bound, shared by the searches.
class Incumbent {
public:
  Incumbent(std::int64_t best, std::vector<std::int64_t> starts,
            std::int64_t bound)
      : Best(best), Bound(bound), Starts(std::move(starts)) {}

  // A schedule found: kept when it is shorter than the best.
  void Offer(std::int64_t makespan, const std::vector<std::int64_t> &starts) {
    const std::lock_guard<std::mutex> lock(Guard);
    if (makespan < Best.load()) {
      Starts = starts;
      Best.store(makespan);
    }
  }
  void Raise(std::int64_t bound) {
    if (bound > Bound.load()) {
      Bound.store(bound);
    }
  }
  [[nodiscard]] bool Proven() const { return Bound.load() >= Best.load(); }
  // The best's makespan and its starts, of one and the same schedule.
  [[nodiscard]] std::pair<std::int64_t, std::vector<std::int64_t>> Snapshot() {
    const std::lock_guard<std::mutex> lock(Guard);
    return {Best.load(), Starts};
  }

  std::atomic<std::int64_t> Best;
  std::atomic<std::int64_t> Bound; // raised by the main thread alone

private:
  std::mutex Guard;
  std::vector<std::int64_t> Starts;
};

// Stops a Gecode search at the end of its slice of time; next() resumes it.
class SliceStop : public Gecode::Search::Stop {
public:
  bool stop(const Gecode::Search::Statistics &,
            const Gecode::Search::Options &) override {
    return Clock::now() >= Until;
  }
  Clock::time_point Until;
};

// The proof's two searches over the constraint model, run a slice at a
// time: branch and bound below the best schedule, which ends in the proof
// that the best is optimal, and the decision whether a schedule as short as
// the bound exists, whose failure raises the bound by one.
class Proof {
public:
  Proof(const shop::SolverInput &input, Incumbent &incumbent, unsigned threads)
      : Operations(input.Operations), Shared(incumbent) {
    Options.threads = threads;
    Options.stop = &Stop;
  }

  void Improve(Clock::time_point until) {
    const std::int64_t best = Shared.Best.load();
    const std::int64_t bound = Shared.Bound.load();
    if (!Below) {
      ShopSpace root(Operations, bound, best - 1, &Shared.Best);
      Below = std::make_unique<Gecode::BAB<ShopSpace>>(&root, Options);
    }
    Stop.Until = until;
    while (ShopSpace *better = Below->next()) {
      const std::vector<std::int64_t> starts = better->Starts();
      Shared.Offer(better->cost().val(), starts);
      delete better;
    }
    if (!Below->stopped()) {
      // Nothing below the best: it is the optimum.
      Shared.Raise(Shared.Best.load());
    }
  }

  void Decide(Clock::time_point until) {
    const std::int64_t bound = Shared.Bound.load();
    // A bound a step below the best is the branch and bound's own question.
    if (bound + 1 >= Shared.Best.load()) {
      return;
    }
    if (!At || Deciding != bound) {
      Count(At.get());
      At.reset();
      ShopSpace root(Operations, bound, bound, &Shared.Best);
      At = std::make_unique<Gecode::DFS<ShopSpace>>(&root, Options);
      Deciding = bound;
    }
    Stop.Until = until;
    if (ShopSpace *found = At->next()) {
      Shared.Offer(found->cost().val(), found->Starts());
      delete found;
      Shared.Raise(bound);
    } else if (!At->stopped()) {
      Shared.Raise(bound + 1);
    }
  }

  [[nodiscard]] std::uint64_t Nodes() const {
    return Counted + (Below ? Below->statistics().node : 0) +
           (At ? At->statistics().node : 0);
  }

private:
  template <class Engine> void Count(const Engine *engine) {
    if (engine) {
      Counted += engine->statistics().node;
    }
  }

  const std::vector<shop::RouteOperation> &Operations;
  Incumbent &Shared;
  SliceStop Stop;
  Gecode::Search::Options Options;
  std::unique_ptr<Gecode::BAB<ShopSpace>> Below;
  std::unique_ptr<Gecode::DFS<ShopSpace>> At;
  std::int64_t Deciding = 0;
  std::uint64_t Counted = 0;
};

std::size_t Pairs(const solver::JobShop &shop) {
  std::vector<std::size_t> on(static_cast<std::size_t>(shop.Machines));
  for (const int machine : shop.Machine) {
    ++on[static_cast<std::size_t>(machine)];
  }
  std::size_t pairs = 0;
  for (const std::size_t count : on) {
    pairs += count * (count - std::min<std::size_t>(count, 1)) / 2;
  }
  return pairs;
}

// The local search alone from the given plan, the pinned operations kept
// at their starts: the constraint model knows no pins, and nothing with
// pins is proven.
shop::LoadError SolvePinned(const shop::SolverInput &input,
                            Clock::time_point deadline,
                            const std::vector<std::int64_t> &from,
                            shop::SolverOutput &output) {
  solver::JobShop shop = solver::JobShopOf(input.Operations);
  if (input.Pins.size() != input.Operations.size() ||
      from.size() != input.Operations.size()) {
    return shop::DataError{shop::messages::SolverFailed};
  }
  shop.Pin.assign(input.Pins.begin(), input.Pins.end());
  solver::MachineOrders orders = solver::OrdersOf(shop, from);
  solver::Evaluation start;
  solver::Evaluate(shop, orders, start);
  if (!start.Feasible) {
    return shop::DataError{shop::messages::SolverFailed};
  }
  solver::TabuSearch tabu(shop, std::move(orders), 1);
  tabu.Run(deadline, input.Floor);
  for (const std::int64_t begin : tabu.BestStarts()) {
    output.Starts.push_back(static_cast<std::int32_t>(begin));
  }
  output.Floor = input.Floor;
  return std::nullopt;
}

} // namespace

shop::LoadError SolveShop(const shop::SolverInput &input,
                          shop::SolverOutput &output) {
  try {
    output = {};
    if (input.Operations.empty()) {
      output.Proven = true;
      return std::nullopt;
    }
    const Clock::time_point started = Clock::now();
    // Beyond what the clock can count is as good as no limit.
    const double limit = std::clamp(input.TimeLimitSeconds, 0.0, 1e9);
    const Clock::time_point deadline =
        started + std::chrono::duration_cast<Clock::duration>(
                      std::chrono::duration<double>(limit));
    const solver::JobShop shop = solver::JobShopOf(input.Operations);
    const std::vector<std::int64_t> rule(input.RuleStarts.begin(),
                                         input.RuleStarts.end());
    if (!input.Pins.empty()) {
      return SolvePinned(input, deadline, rule, output);
    }
    solver::TabuSearch tabu(shop,
                            rule.size() == input.Operations.size()
                                ? solver::OrdersOf(shop, rule)
                                : solver::GreedyOrders(shop),
                            1);
    Incumbent incumbent(tabu.BestMakespan(), tabu.BestStarts(), input.Floor);
    const unsigned threads = std::max(1U, input.Threads);
    const bool model =
        ShopSpace::Fits(input.Horizon) && Pairs(shop) <= MostPairs;
    Proof proof(input, incumbent, std::max(1U, threads - 1));

    // The local search in a thread of its own where there are two or more,
    // else in turns with the proof.
    auto search = [&](Clock::time_point until) {
      tabu.Run(until, incumbent.Bound.load());
      incumbent.Offer(tabu.BestMakespan(), tabu.BestStarts());
    };
    // Stopped and joined however this function ends, before what it uses.
    std::jthread searcher;
    if (threads > 1) {
      searcher = std::jthread([&](const std::stop_token &stop) {
        while (!stop.stop_requested() && !incumbent.Proven()) {
          search(std::min(Clock::now() + milliseconds(5), deadline));
        }
      });
    }
    std::int64_t toldBest = -1;
    std::int64_t toldBound = -1;
    Clock::time_point told = started;
    auto tell = [&](bool always) {
      auto [best, starts] = incumbent.Snapshot();
      const std::int64_t bound = std::min(incumbent.Bound.load(), best);
      const Clock::time_point now = Clock::now();
      if (!input.Progress ||
          (!always && best == toldBest && bound == toldBound &&
           now - told < milliseconds(500))) {
        return;
      }
      toldBest = best;
      toldBound = bound;
      told = now;
      input.Progress({std::chrono::duration<double>(now - started).count(),
                      best, bound, std::move(starts)});
    };
    Clock::time_point improved = started;
    // Turns of about a tenth of a second, the first ones shorter so that an
    // easy shop is proven at once: the local search takes most while it
    // finds better schedules, the proof most once it stalls.
    auto turn = [&](int full, int round) {
      return std::min(Clock::now() + std::chrono::microseconds(1000 * full) *
                                         (1 << std::min(round, 4)) / 16,
                      deadline);
    };
    // Beyond a hundred operations the proof seldom ends in time, and the
    // local search keeps finding better schedules after long stalls.
    const int stalledTurn = shop.Size() > 100 ? 40 : 10;
    for (int round = 0; !incumbent.Proven() && Clock::now() < deadline;
         ++round) {
      if (threads == 1) {
        const bool stalled = Clock::now() - improved > milliseconds(100);
        const std::int64_t before = tabu.BestMakespan();
        search(turn(stalled ? stalledTurn : 60, round));
        if (tabu.BestMakespan() < before) {
          improved = Clock::now();
        }
      }
      if (model) {
        proof.Improve(turn(50, round));
        // The decisions after the first second: what the branch and bound
        // proves by then needs no bound of theirs.
        if (Clock::now() - started > std::chrono::seconds(1)) {
          proof.Decide(turn(20, round));
        }
      } else if (threads > 1) {
        std::this_thread::sleep_for(milliseconds(20));
      }
      tell(false);
    }
    if (searcher.joinable()) {
      searcher.request_stop();
      searcher.join();
    }
    tell(true);
    for (const std::int64_t start : incumbent.Snapshot().second) {
      output.Starts.push_back(static_cast<std::int32_t>(start));
    }
    output.Proven = incumbent.Proven();
    output.Floor = std::min(incumbent.Bound.load(), incumbent.Best.load());
    output.Nodes = proof.Nodes();
    return std::nullopt;
  } catch (const std::exception &failure) {
    // Gecode's own exceptions derive from std::exception too.
    return shop::DataError{shop::messages::SolverFailed, 0, failure.what()};
  }
}
