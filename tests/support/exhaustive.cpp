/*
 * Searches depth first through every order of starting the operations and keeps the smallest
 * makespan, with one Search shared by all levels of the recursion, so each level puts back what it
 * changed.
 */
#include "exhaustive.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace shop {

namespace {

struct Search {
  const Instance &Shop;
  std::vector<std::uint32_t> Next;
  std::vector<Time> PartReady;
  std::vector<Time> MachineReady;
  Time Best = std::numeric_limits<Time>::max();

  void Step(Time makespan) {
    // The makespan never falls further down, so a branch that already reaches Best is dropped, and
    // a complete order that gets past here is strictly better.
    if (makespan >= Best) {
      return;
    }
    bool done = true;
    for (std::size_t p = 0; p < Next.size(); ++p) {
      if (Next[p] == Shop.PartBegin[p + 1]) {
        continue;
      }
      done = false;
      const Operation &op = Shop.Operations[Next[p]];
      // A reference, so that the assignments below change and restore the machine's entry itself.
      Time &machine = MachineReady[static_cast<std::size_t>(op.Machine)];
      const Time start = std::max(PartReady[p], machine);
      const Time savedPart = PartReady[p];
      const Time savedMachine = machine;
      PartReady[p] = machine = start + op.Duration;
      ++Next[p];
      Step(std::max(makespan, start + op.Duration));
      --Next[p];
      PartReady[p] = savedPart;
      machine = savedMachine;
    }
    if (done) {
      Best = makespan;
    }
  }
};

} // namespace

Time ExhaustiveOptimum(const Instance &instance) {
  Search search{
      instance,
      {instance.PartBegin.begin(), instance.PartBegin.end() - 1},
      std::vector<Time>(instance.PartBegin.size() - 1, 0),
      std::vector<Time>(static_cast<std::size_t>(instance.MachineCount), 0)};
  search.Step(0);
  return search.Best;
}

} // namespace shop
