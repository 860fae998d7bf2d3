/*
 * Turns routes into index arrays, and machine orders into the start times, tails and critical path
 * that a local search works on. An operation is known throughout by its index in the input, and -1
 * stands for no neighbour. JobShopOf comes first; OrdersOf or GreedyOrders then gives a plan,
 * which Evaluate times. CriticalBlocks reads that timing, so it needs a feasible result for the
 * same shop. Nothing is kept between calls.
 */
#include "job_shop.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <numeric>

namespace solver {

namespace {

std::size_t At(int index) { return static_cast<std::size_t>(index); }

} // namespace

// Part boundaries are found by comparing neighbours, so a part's operations must stand together in
// the input, in route order.
JobShop JobShopOf(const std::vector<shop::RouteOperation> &operations) {
  JobShop shop;
  std::map<std::int32_t, int> machines;
  for (const shop::RouteOperation &op : operations) {
    machines.emplace(op.Machine, 0);
  }
  // The map runs in ascending order of machine number: machines 7, 3, 7 become 1, 0, 1.
  for (auto &[number, index] : machines) {
    index = shop.Machines++;
  }
  const int size = static_cast<int>(operations.size());
  for (int i = 0; i < size; ++i) {
    const shop::RouteOperation &op = operations[At(i)];
    shop.Machine.push_back(machines[op.Machine]);
    shop.Time.push_back(op.Time);
    const bool first = i == 0 || operations[At(i - 1)].Part != op.Part;
    const bool last = i + 1 == size || operations[At(i + 1)].Part != op.Part;
    shop.PartPrevious.push_back(first ? -1 : i - 1);
    shop.PartNext.push_back(last ? -1 : i + 1);
  }
  return shop;
}

MachineOrders OrdersOf(const JobShop &shop,
                       const std::vector<std::int64_t> &starts) {
  MachineOrders orders(At(shop.Machines));
  for (int i = 0; i < shop.Size(); ++i) {
    orders[At(shop.Machine[At(i)])].push_back(i);
  }
  // Each list was filled by ascending index, which the stable sort keeps for equal starts. Were a
  // part's zero-time operation put after its successor on the same machine, Evaluate would meet a
  // cycle.
  for (std::vector<int> &order : orders) {
    std::stable_sort(order.begin(), order.end(), [&starts](int a, int b) {
      return starts[At(a)] < starts[At(b)];
    });
  }
  return orders;
}

// An operation is placed only after its route predecessor, so the orders cannot contradict the
// routes. Pins are not looked at.
MachineOrders GreedyOrders(const JobShop &shop) {
  MachineOrders orders(At(shop.Machines));
  std::vector<std::int64_t> machineFree(At(shop.Machines), 0);
  // Each part's next operation, when it can start, and its work left.
  std::vector<int> next;
  std::vector<std::int64_t> ready;
  std::vector<std::int64_t> left;
  for (int i = 0; i < shop.Size(); ++i) {
    if (shop.PartPrevious[At(i)] < 0) {
      next.push_back(i);
      ready.push_back(0);
      std::int64_t work = 0;
      for (int j = i; j >= 0; j = shop.PartNext[At(j)]) {
        work += shop.Time[At(j)];
      }
      left.push_back(work);
    }
  }
  for (int placed = 0; placed < shop.Size(); ++placed) {
    // One past the last part means none chosen yet; it is tested first below, so left is not read
    // at that index.
    std::size_t chosen = next.size();
    std::int64_t earliest = 0;
    for (std::size_t p = 0; p < next.size(); ++p) {
      if (next[p] < 0) {
        continue;
      }
      const std::int64_t start =
          std::max(ready[p], machineFree[At(shop.Machine[At(next[p])])]);
      if (chosen == next.size() || start < earliest ||
          (start == earliest && left[p] > left[chosen])) {
        chosen = p;
        earliest = start;
      }
    }
    // Each round places one operation, so while the loop runs some part still has one and chosen
    // is valid.
    const int op = next[chosen];
    const std::int64_t end = earliest + shop.Time[At(op)];
    orders[At(shop.Machine[At(op)])].push_back(op);
    machineFree[At(shop.Machine[At(op)])] = end;
    ready[chosen] = end;
    left[chosen] -= shop.Time[At(op)];
    next[chosen] = shop.PartNext[At(op)];
  }
  return orders;
}

// The result's vectors are refilled on each call, so one Evaluation can be reused. An infeasible
// plan returns before Tail and Makespan are touched, leaving the earlier values there.
void Evaluate(const JobShop &shop, const MachineOrders &orders,
              Evaluation &result) {
  const int size = shop.Size();
  result.MachinePrevious.assign(At(size), -1);
  result.MachineNext.assign(At(size), -1);
  for (const std::vector<int> &order : orders) {
    for (std::size_t k = 1; k < order.size(); ++k) {
      result.MachinePrevious[At(order[k])] = order[k - 1];
      result.MachineNext[At(order[k - 1])] = order[k];
    }
  }
  // Kahn's order: an operation once both its predecessors are placed.
  std::vector<int> waiting(At(size));
  std::vector<int> sorted;
  sorted.reserve(At(size));
  for (int i = 0; i < size; ++i) {
    // A predecessor on both the route and the machine counts twice; the loop below also meets that
    // successor twice, so the count still reaches 0.
    waiting[At(i)] = int{shop.PartPrevious[At(i)] >= 0} +
                     int{result.MachinePrevious[At(i)] >= 0};
    if (waiting[At(i)] == 0) {
      sorted.push_back(i);
    }
  }
  result.Head.assign(At(size), 0);
  if (!shop.Pin.empty()) {
    for (int i = 0; i < size; ++i) {
      result.Head[At(i)] = shop.Release(i);
    }
  }
  // The list grows while it is read. An operation's head is final once it is listed, as both
  // predecessors have passed on their ends.
  for (std::size_t k = 0; k < sorted.size(); ++k) {
    const int i = sorted[k];
    const std::int64_t end = result.Head[At(i)] + shop.Time[At(i)];
    for (const int next : {shop.PartNext[At(i)], result.MachineNext[At(i)]}) {
      if (next >= 0) {
        result.Head[At(next)] = std::max(result.Head[At(next)], end);
        if (--waiting[At(next)] == 0) {
          sorted.push_back(next);
        }
      }
    }
  }
  // Operations on a cycle, or behind one, never reach 0 and are missing from the list.
  result.Feasible = sorted.size() == At(size);
  for (int i = 0; i < size && result.Feasible && !shop.Pin.empty(); ++i) {
    // The head began at the pin and can only have grown: with a pin of 10 and a predecessor ending
    // at 12 it is 12, and the plan fails.
    result.Feasible =
        shop.Pin[At(i)] < 0 || result.Head[At(i)] == shop.Pin[At(i)];
  }
  if (!result.Feasible) {
    return;
  }
  result.Tail.assign(At(size), 0);
  result.Makespan = 0;
  // Backwards, so that successors' tails are ready. A chain of times 3, 4, 5 gets tails 9, 5, 0.
  for (auto k = sorted.rbegin(); k != sorted.rend(); ++k) {
    const int i = *k;
    std::int64_t tail = 0;
    for (const int next : {shop.PartNext[At(i)], result.MachineNext[At(i)]}) {
      if (next >= 0) {
        tail = std::max(tail, shop.Time[At(next)] + result.Tail[At(next)]);
      }
    }
    result.Tail[At(i)] = tail;
    result.Makespan =
        std::max(result.Makespan, result.Head[At(i)] + shop.Time[At(i)]);
  }
}

std::vector<std::vector<int>> CriticalBlocks(const JobShop &shop,
                                             const Evaluation &evaluation) {
  std::vector<std::vector<int>> blocks;
  const int size = shop.Size();
  int last = -1;
  for (int i = 0; i < size && last < 0; ++i) {
    // Several operations may end at the makespan; only the path to the first by index is followed.
    if (evaluation.Head[At(i)] + shop.Time[At(i)] == evaluation.Makespan) {
      last = i;
    }
  }
  // Walked back from the end, the machine's predecessor first, so that
  // blocks are as long as the path allows.
  std::vector<int> path;
  for (int i = last; i >= 0;) {
    path.push_back(i);
    const std::int64_t head = evaluation.Head[At(i)];
    const int machine = evaluation.MachinePrevious[At(i)];
    const int part = shop.PartPrevious[At(i)];
    if (machine >= 0 &&
        evaluation.Head[At(machine)] + shop.Time[At(machine)] == head) {
      i = machine;
    } else if (part >= 0 &&
               evaluation.Head[At(part)] + shop.Time[At(part)] == head) {
      i = part;
    } else {
      // No predecessor ends just as this one starts, so it begins at its release and the path
      // starts here.
      i = -1;
    }
  }
  std::reverse(path.begin(), path.end());
  std::vector<int> block;
  for (const int i : path) {
    // Compares machine neighbours, not just machines, so a block holds only operations that
    // directly follow one another there.
    if (!block.empty() && evaluation.MachinePrevious[At(i)] != block.back()) {
      blocks.push_back(block);
      block.clear();
    }
    block.push_back(i);
  }
  if (!block.empty()) {
    blocks.push_back(block);
  }
  return blocks;
}

} // namespace solver
