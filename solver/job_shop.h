// The shop as the local search sees it: operations part by part in route
// order, machines numbered densely from 0, times in 64 bits; a plan as the
// order of the operations on each machine, evaluated by longest paths in
// the disjunctive graph.
#pragma once

#include "optimum.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace solver {

struct JobShop {
  std::vector<int> Machine;
  std::vector<std::int64_t> Time;
  std::vector<int> PartNext; // the part's next operation, -1 after its last
  std::vector<int> PartPrevious;
  // Where an operation must start, or -1 where it is free; empty: none is
  // pinned.
  std::vector<std::int64_t> Pin;
  int Machines = 0;

  // The earliest an operation may start: its pin, else 0.
  [[nodiscard]] std::int64_t Release(int op) const {
    const auto at = static_cast<std::size_t>(op);
    return Pin.empty() || Pin[at] < 0 ? 0 : Pin[at];
  }

  [[nodiscard]] int Size() const { return static_cast<int>(Time.size()); }
};

// The operations of the module's input, in its order.
JobShop JobShopOf(const std::vector<shop::RouteOperation> &operations);

// For each machine its operations in the order they run.
using MachineOrders = std::vector<std::vector<int>>;

// The orders of a schedule given by its starts (ties by the input's order,
// which keeps a part's own operations on one machine in route order).
MachineOrders OrdersOf(const JobShop &shop,
                       const std::vector<std::int64_t> &starts);

// A plan of the search's own where none is given: each operation in turn
// scheduled where it can start earliest (ties: the part with the most work
// left), so that the machines wait little.
MachineOrders GreedyOrders(const JobShop &shop);

// The longest paths of a plan: Head, the earliest start (a pinned
// operation's no earlier than its pin); Tail, the longest path after the
// operation's end to the makespan's. Feasible is false, and nothing else
// meant, when the orders contradict the routes or keep a pinned operation
// from starting at its pin.
struct Evaluation {
  std::vector<int> MachinePrevious;
  std::vector<int> MachineNext;
  std::vector<std::int64_t> Head;
  std::vector<std::int64_t> Tail;
  std::int64_t Makespan = 0;
  bool Feasible = false;
};

void Evaluate(const JobShop &shop, const MachineOrders &orders,
              Evaluation &result);

// The critical path in blocks: its runs of operations adjacent on one
// machine (an operation between two others' a run of its own), each in
// machine order, the runs in path order.
std::vector<std::vector<int>> CriticalBlocks(const JobShop &shop,
                                             const Evaluation &evaluation);

} // namespace solver
