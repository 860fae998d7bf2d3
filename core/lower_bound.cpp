#include "lower_bound.h"

#include "route.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace shop {

namespace {

// Left uninitialised in MachineOperations: only the first Count are read.
struct Released {
  std::int32_t Head;
  std::int32_t Time;
  std::int32_t Tail;
};

// Fixed room, no allocation: a machine may have every step of every part.
struct MachineOperations {
  std::array<Released, SlotCount * SlotCount> Operations;
  std::size_t Count = 0;
};

struct Best {
  std::int32_t Value = 0;
  std::int32_t Head = 0;
  std::int32_t Load = 0;
  std::int32_t Tail = 0;
};

// One machine's operations, by falling head: for each tail among them, the
// operations with at least that tail summed from the latest head down, and
// the bound taken where each head's operations end. Quadratic in the
// machine's operations, of which there are seldom more than nine.
Best MachineBound(MachineOperations &machine) {
  Released *const first = machine.Operations.data();
  const std::size_t count = machine.Count;
  std::sort(first, first + count, [](const Released &a, const Released &b) {
    return a.Head > b.Head;
  });
  std::array<bool, SlotCount * SlotCount> headEnds;
  for (std::size_t i = 0; i < count; ++i) {
    headEnds[i] = i + 1 == count || first[i + 1].Head != first[i].Head;
  }
  Best best;
  for (std::size_t l = 0; l < count; ++l) {
    const std::int32_t tail = first[l].Tail;
    // The best head + load at this tail; times are positive, so a load
    // above 0 is a set that holds an operation.
    std::int32_t load = 0;
    std::int32_t top = 0;
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
      load += first[i].Tail >= tail ? first[i].Time : 0;
      const std::int32_t here =
          headEnds[i] && load > 0 ? first[i].Head + load : 0;
      if (here > top) {
        top = here;
        at = i;
      }
    }
    if (top + tail > best.Value) {
      best = {top + tail, first[at].Head, top - first[at].Head, tail};
    }
  }
  return best;
}

} // namespace

LowerBound ComputeLowerBound(const TSourceTables &tables) {
  LowerBound bound;
  std::array<MachineOperations, SlotCount + 1> machines;
  for (int p = 0; p < SlotCount; ++p) {
    // The part's operations as machine and time, route order.
    std::array<std::int32_t, SlotCount> machine;
    std::array<std::int32_t, SlotCount> time;
    std::size_t count = 0;
    std::int32_t total = 0;
    for (int s = 0; s < SlotCount; ++s) {
      if (KindOfStep(tables, p, s) == StepKind::Operation) {
        machine[count] = tables[RouteBlock][p][s];
        time[count] = tables[TimeBlock][p][machine[count] - 1];
        total += time[count++];
      }
    }
    if (total > bound.Value) {
      bound.Value = total;
      bound.Witness = LowerBound::Source::Part;
      bound.Index = p + 1;
      bound.Terms.assign(time.begin(),
                         time.begin() + static_cast<std::ptrdiff_t>(count));
    }
    std::int32_t head = 0;
    for (std::size_t i = 0; i < count; ++i) {
      MachineOperations &on = machines[static_cast<std::size_t>(machine[i])];
      on.Operations[on.Count++] = {head, time[i], total - head - time[i]};
      head += time[i];
    }
  }
  for (std::int32_t m = 1; m <= SlotCount; ++m) {
    const Best best = MachineBound(machines[static_cast<std::size_t>(m)]);
    if (best.Value > bound.Value) {
      bound.Value = best.Value;
      bound.Witness = LowerBound::Source::Machine;
      bound.Index = m;
      bound.Terms = {best.Head, best.Load, best.Tail};
    }
  }
  return bound;
}

} // namespace shop
