#include "exhaustive.h"

#include "route.h"

#include <algorithm>
#include <vector>

namespace shop {

namespace {

struct Search {
  std::vector<std::vector<RouteOperation>> Parts;
  std::vector<std::size_t> Next;
  std::vector<std::int32_t> PartReady;
  std::int32_t MachineReady[SlotCount + 1] = {};
  std::int32_t Best = FarFuture;

  void Step(std::int32_t makespan) {
    if (makespan >= Best) {
      return;
    }
    bool done = true;
    for (std::size_t p = 0; p < Parts.size(); ++p) {
      if (Next[p] == Parts[p].size()) {
        continue;
      }
      done = false;
      const RouteOperation &op = Parts[p][Next[p]];
      const std::int32_t start =
          std::max(PartReady[p], MachineReady[op.Machine]);
      const std::int32_t savedPart = PartReady[p];
      const std::int32_t savedMachine = MachineReady[op.Machine];
      PartReady[p] = MachineReady[op.Machine] = start + op.Time;
      ++Next[p];
      Step(std::max(makespan, start + op.Time));
      --Next[p];
      PartReady[p] = savedPart;
      MachineReady[op.Machine] = savedMachine;
    }
    if (done) {
      Best = makespan;
    }
  }
};

} // namespace

std::int32_t ExhaustiveOptimum(const TSourceTables &tables) {
  Search search;
  for (const RouteOperation &op : RouteOperations(tables)) {
    if (search.Parts.empty() || search.Parts.back().front().Part != op.Part) {
      search.Parts.emplace_back();
    }
    search.Parts.back().push_back(op);
  }
  search.Next.assign(search.Parts.size(), 0);
  search.PartReady.assign(search.Parts.size(), 0);
  search.Step(0);
  return search.Best;
}

} // namespace shop
