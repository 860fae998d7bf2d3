// A tabu search over machine orders: each step swaps two adjacent
// operations at an end of a critical block (Nowicki and Smutnicki's
// neighbourhood), the swap back tabu for a while; when it stalls it starts
// again from one of the best plans it has seen, shaken a little. Such a swap
// never makes a cycle, and every plan is evaluated whole, so every plan it
// keeps is a schedule. Pinned operations (JobShop::Pin) start at their pins
// in every plan it keeps: a swap that would move one is refused, and the
// next best taken.
#pragma once

#include "job_shop.h"

#include <chrono>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace solver {

class TabuSearch {
public:
  using Clock = std::chrono::steady_clock;

  // From the plan of orders, which must be feasible.
  TabuSearch(const JobShop &shop, MachineOrders orders, std::uint32_t seed);

  // Searches on until the time until, or until the best plan reaches bound,
  // which none can beat; resumes where it left off.
  void Run(Clock::time_point until, std::int64_t bound);

  [[nodiscard]] std::int64_t BestMakespan() const { return Best.Makespan; }
  // The best plan's starts, in the input's order.
  [[nodiscard]] const std::vector<std::int64_t> &BestStarts() const {
    return Best.Head;
  }

private:
  struct Move {
    int First = 0; // runs just before Second on their machine
    int Second = 0;
  };
  struct Elite {
    MachineOrders Orders;
    std::int64_t Makespan = 0;
  };

  void Step();
  [[nodiscard]] std::vector<Move> Moves() const;
  [[nodiscard]] std::int64_t Estimate(const Move &move) const;
  [[nodiscard]] bool Tabu(const Move &move) const;
  // Swaps the pair and evaluates; false, with the swap undone, where the
  // plan is no schedule.
  bool Apply(const Move &move);
  // After move was applied: the tabu list, the best and the elites.
  void Accept(const Move &move);
  void Keep();
  void Restart();

  const JobShop &Shop;
  MachineOrders Orders;
  std::vector<int> Position; // of each operation in its machine's order
  Evaluation Current;
  Evaluation Best;
  std::vector<Elite> Elites;                            // best first
  std::vector<std::pair<Move, std::uint64_t>> TabuList; // until which step
  std::mt19937 Random;
  std::uint64_t Iteration = 0;
  std::uint64_t Tenure = 10;
  std::int64_t RunBest = 0;  // since the last restart
  std::uint64_t Stalled = 0; // steps since RunBest improved
};

} // namespace solver
