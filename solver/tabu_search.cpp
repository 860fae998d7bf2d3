#include "tabu_search.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace solver {

namespace {

std::size_t At(int index) { return static_cast<std::size_t>(index); }

constexpr std::size_t EliteCount = 8;

} // namespace

TabuSearch::TabuSearch(const JobShop &shop, MachineOrders orders,
                       std::uint32_t seed)
    : Shop(shop), Orders(std::move(orders)), Random(seed) {
  Position.assign(At(shop.Size()), 0);
  for (const std::vector<int> &order : Orders) {
    for (std::size_t k = 0; k < order.size(); ++k) {
      Position[At(order[k])] = static_cast<int>(k);
    }
  }
  Evaluate(Shop, Orders, Current);
  Best = Current;
  RunBest = Current.Makespan;
  Keep();
}

void TabuSearch::Run(Clock::time_point until, std::int64_t bound) {
  // The clock is read every few steps only: a step can take microseconds.
  while (Best.Makespan > bound && Clock::now() < until) {
    for (int k = 0; k < 16 && Best.Makespan > bound; ++k) {
      Step();
    }
  }
}

std::vector<TabuSearch::Move> TabuSearch::Moves() const {
  std::vector<Move> moves;
  const std::vector<std::vector<int>> blocks = CriticalBlocks(Shop, Current);
  const std::size_t count = blocks.size();
  for (std::size_t b = 0; b < count; ++b) {
    const std::vector<int> &block = blocks[b];
    const std::size_t size = block.size();
    if (size < 2) {
      continue;
    }
    // Swapping inside a block, or the first pair of the path's first block
    // or the last pair of its last, cannot shorten the path; a path of one
    // block keeps both so that the search can move on.
    const bool front = b > 0 || count == 1;
    const bool back = b + 1 < count || count == 1;
    if (front) {
      moves.push_back({block[0], block[1]});
    }
    if (back && (size > 2 || !front)) {
      moves.push_back({block[size - 2], block[size - 1]});
    }
  }
  // Two operations of one part never change places: the route orders them.
  std::erase_if(moves, [this](const Move &move) {
    return Shop.PartNext[At(move.First)] == move.Second ||
           Shop.PartPrevious[At(move.First)] == move.Second;
  });
  return moves;
}

std::int64_t TabuSearch::Estimate(const Move &move) const {
  // The longest paths through the pair after the swap, from the heads and
  // tails around it (Taillard's estimate): exact for those paths, and the
  // rest of the graph is as before.
  const std::vector<std::int64_t> &time = Shop.Time;
  auto end = [&](int i) {
    return i < 0 ? 0 : Current.Head[At(i)] + time[At(i)];
  };
  auto after = [&](int i) {
    return i < 0 ? 0 : Current.Tail[At(i)] + time[At(i)];
  };
  const int u = move.First;
  const int v = move.Second;
  const std::int64_t headV =
      std::max({Shop.Release(v), end(Shop.PartPrevious[At(v)]),
                end(Current.MachinePrevious[At(u)])});
  const std::int64_t headU = std::max(
      {Shop.Release(u), end(Shop.PartPrevious[At(u)]), headV + time[At(v)]});
  const std::int64_t tailU =
      std::max(after(Shop.PartNext[At(u)]), after(Current.MachineNext[At(v)]));
  const std::int64_t tailV =
      std::max(after(Shop.PartNext[At(v)]), tailU + time[At(u)]);
  return std::max(headV + time[At(v)] + tailV, headU + time[At(u)] + tailU);
}

bool TabuSearch::Tabu(const Move &move) const {
  // A swap of u before v is tabu while v before u was made by a swap.
  return std::any_of(TabuList.begin(), TabuList.end(), [&](const auto &entry) {
    return entry.second > Iteration && entry.first.First == move.Second &&
           entry.first.Second == move.First;
  });
}

bool TabuSearch::Apply(const Move &move) {
  std::vector<int> &order = Orders[At(Shop.Machine[At(move.First)])];
  const int first = Position[At(move.First)];
  const int second = Position[At(move.Second)];
  std::swap(order[At(first)], order[At(second)]);
  std::swap(Position[At(move.First)], Position[At(move.Second)]);
  Evaluate(Shop, Orders, Current);
  if (Current.Feasible) {
    return true;
  }
  std::swap(order[At(first)], order[At(second)]);
  std::swap(Position[At(move.First)], Position[At(move.Second)]);
  Evaluate(Shop, Orders, Current);
  return false;
}

void TabuSearch::Step() {
  ++Iteration;
  std::vector<Move> moves = Moves();
  // The best move that keeps a schedule; one refused (it would move a
  // pinned operation) gives way to the next.
  for (;;) {
    if (moves.empty()) {
      // Nothing on the critical path can move: this plan is as short as its
      // orders and pins allow.
      Restart();
      return;
    }
    std::int64_t chosenEstimate = std::numeric_limits<std::int64_t>::max();
    std::vector<std::size_t> chosen;
    for (std::size_t k = 0; k < moves.size(); ++k) {
      const std::int64_t estimate = Estimate(moves[k]);
      if (Tabu(moves[k]) && estimate >= Best.Makespan) {
        continue;
      }
      if (estimate < chosenEstimate) {
        chosenEstimate = estimate;
        chosen.clear();
      }
      if (estimate == chosenEstimate) {
        chosen.push_back(k);
      }
    }
    // All tabu: any of them, as the list would free one soon anyway.
    const std::size_t pick =
        chosen.empty() ? std::uniform_int_distribution<std::size_t>(
                             0, moves.size() - 1)(Random)
                       : chosen[std::uniform_int_distribution<std::size_t>(
                             0, chosen.size() - 1)(Random)];
    const Move move = moves[pick];
    if (Apply(move)) {
      Accept(move);
      return;
    }
    moves.erase(moves.begin() + static_cast<std::ptrdiff_t>(pick));
  }
}

void TabuSearch::Accept(const Move &move) {
  TabuList.erase(std::remove_if(TabuList.begin(), TabuList.end(),
                                [this](const auto &entry) {
                                  return entry.second <= Iteration;
                                }),
                 TabuList.end());
  TabuList.emplace_back(move, Iteration + Tenure);
  if (Current.Makespan < Best.Makespan) {
    Best = Current;
  }
  if (Current.Makespan < RunBest) {
    RunBest = Current.Makespan;
    Stalled = 0;
    Keep();
  } else if (++Stalled > 2000 + 20 * At(Shop.Size())) {
    Restart();
  }
}

void TabuSearch::Keep() {
  const auto same =
      std::find_if(Elites.begin(), Elites.end(), [this](const Elite &elite) {
        return elite.Makespan == Current.Makespan;
      });
  if (same != Elites.end()) {
    // One plan of each makespan, the latest: the search moves on.
    same->Orders = Orders;
    return;
  }
  Elites.push_back({Orders, Current.Makespan});
  std::sort(Elites.begin(), Elites.end(), [](const Elite &a, const Elite &b) {
    return a.Makespan < b.Makespan;
  });
  if (Elites.size() > EliteCount) {
    Elites.pop_back();
  }
}

void TabuSearch::Restart() {
  const Elite &from = Elites[std::uniform_int_distribution<std::size_t>(
      0, Elites.size() - 1)(Random)];
  Orders = from.Orders;
  for (const std::vector<int> &order : Orders) {
    for (std::size_t k = 0; k < order.size(); ++k) {
      Position[At(order[k])] = static_cast<int>(k);
    }
  }
  Evaluate(Shop, Orders, Current);
  // Shaken by a few swaps on the critical path, each keeping a schedule.
  const int shakes = std::uniform_int_distribution<int>(2, 8)(Random);
  for (int k = 0; k < shakes; ++k) {
    const std::vector<Move> moves = Moves();
    if (moves.empty()) {
      break;
    }
    Apply(moves[std::uniform_int_distribution<std::size_t>(0, moves.size() -
                                                                  1)(Random)]);
  }
  TabuList.clear();
  Tenure = std::uniform_int_distribution<std::uint64_t>(
      8, 8 + At(Shop.Size()) / At(std::max(Shop.Machines, 1)))(Random);
  RunBest = Current.Makespan;
  Stalled = 0;
}

} // namespace solver
