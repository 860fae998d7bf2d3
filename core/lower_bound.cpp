#include "lower_bound.h"

#include "source_loader.h"

#include <algorithm>
#include <array>

namespace shop {

namespace {

struct Released {
  std::int32_t Head = 0;
  std::int32_t Time = 0;
  std::int32_t Tail = 0;
};

// One machine's operations, by falling head: for each tail among them, the
// operations with at least that tail summed from the latest head down, and
// the bound taken at every head. Quadratic in the machine's operations, of
// which there are seldom more than nine.
void MachineBound(std::int32_t machine, std::vector<Released> &operations,
                  LowerBound &bound) {
  std::sort(
      operations.begin(), operations.end(),
      [](const Released &a, const Released &b) { return a.Head > b.Head; });
  for (const Released &least : operations) {
    std::int32_t load = 0;
    for (std::size_t i = 0; i < operations.size(); ++i) {
      if (operations[i].Tail >= least.Tail) {
        load += operations[i].Time;
      }
      const bool headEnds = i + 1 == operations.size() ||
                            operations[i + 1].Head != operations[i].Head;
      const std::int32_t value = operations[i].Head + load + least.Tail;
      if (headEnds && load > 0 && value > bound.Value) {
        bound.Value = value;
        bound.Witness = LowerBound::Source::Machine;
        bound.Index = machine;
        bound.Terms = {operations[i].Head, load, least.Tail};
      }
    }
  }
}

} // namespace

LowerBound ComputeLowerBound(const TSourceTables &tables) {
  const std::vector<RouteOperation> all = RouteOperations(tables);
  std::array<std::int32_t, MaxCount + 1> partTotal = {};
  for (const RouteOperation &op : all) {
    partTotal[static_cast<std::size_t>(op.Part)] += op.Time;
  }
  LowerBound bound;
  std::array<std::vector<Released>, MaxCount + 1> byMachine;
  for (auto op = all.begin(); op != all.end();) {
    const auto end = std::find_if(op, all.end(), [op](const RouteOperation &o) {
      return o.Part != op->Part;
    });
    const std::int32_t total = partTotal[static_cast<std::size_t>(op->Part)];
    if (total > bound.Value) {
      bound.Value = total;
      bound.Witness = LowerBound::Source::Part;
      bound.Index = op->Part;
      bound.Terms.clear();
      for (auto o = op; o != end; ++o) {
        bound.Terms.push_back(o->Time);
      }
    }
    std::int32_t head = 0;
    for (; op != end; ++op) {
      byMachine[static_cast<std::size_t>(op->Machine)].push_back(
          {head, op->Time, total - head - op->Time});
      head += op->Time;
    }
  }
  for (std::int32_t m = 1; m <= MaxCount; ++m) {
    MachineBound(m, byMachine[static_cast<std::size_t>(m)], bound);
  }
  return bound;
}

} // namespace shop
