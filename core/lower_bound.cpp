#include "lower_bound.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>
#include <span>

namespace shop {

namespace {

struct Released {
  Time Head;
  Time Length;
  Time Tail;
};

struct Best {
  Time Value = 0;
  Time Head = 0;
  Time Load = 0;
  Time Tail = 0;
};

// Below any head + load: a head no operation added has yet.
constexpr Time Absent = std::numeric_limits<Time>::min() / 2;

// Over a machine's distinct heads, rising: at each, head + the load of the
// operations added so far whose heads are at least it (Absent until one
// with that very head is added), with range add and the largest value, the
// later head among equals. Bottom-up, without recursion: a node's top is
// the larger of its children's plus what was added to it whole. Made once
// and reset for each machine, so that its room is allocated once.
class HeadTree {
public:
  void Reset(std::size_t leaves) {
    Size = 1;
    while (Size < leaves) {
      Size *= 2;
    }
    Top.assign(2 * Size, Absent);
    Added.assign(2 * Size, 0);
    At.resize(2 * Size);
    for (std::size_t leaf = 0; leaf < Size; ++leaf) {
      At[Size + leaf] = leaf;
    }
    for (std::size_t node = Size - 1; node > 0; --node) {
      At[node] = At[2 * node + 1];
    }
  }
  // Adds value to leaves [0, last]; and where head is given, last's head
  // counts from now on (its value alone lifted from Absent).
  void AddUpTo(std::size_t last, Time value,
               std::optional<Time> head = std::nullopt) {
    if (head) {
      Top[Size + last] += *head - Absent;
    }
    std::size_t low = Size;
    std::size_t high = Size + last + 1;
    const std::size_t first = low;
    const std::size_t end = high - 1;
    for (; low < high; low /= 2, high /= 2) {
      if ((low & 1) != 0) {
        Apply(low++, value);
      }
      if ((high & 1) != 0) {
        Apply(--high, value);
      }
    }
    Rise(first);
    Rise(end);
  }
  [[nodiscard]] Time Largest() const { return Top[1]; }
  [[nodiscard]] std::size_t Where() const { return At[1]; }

private:
  void Apply(std::size_t node, Time value) {
    Top[node] += value;
    Added[node] += value;
  }
  // The tops above node again.
  void Rise(std::size_t node) {
    for (node /= 2; node > 0; node /= 2) {
      const std::size_t left = 2 * node;
      const bool rightWins = Top[left + 1] >= Top[left];
      Top[node] = Top[rightWins ? left + 1 : left] + Added[node];
      At[node] = At[rightWins ? left + 1 : left];
    }
  }

  std::size_t Size = 1;
  std::vector<Time> Top;       // the largest value below the node
  std::vector<Time> Added;     // added to the whole node
  std::vector<std::size_t> At; // the leaf that gives it
};

// The room every machine's bound reuses.
struct Room {
  std::vector<Time> Heads;
  std::vector<char> Present;
  HeadTree Tree;
};

Best MachineBound(std::span<Released> ops, Room &room) {
  std::vector<Time> &heads = room.Heads;
  heads.clear();
  for (const Released &op : ops) {
    heads.push_back(op.Head);
  }
  std::sort(heads.begin(), heads.end());
  heads.erase(std::unique(heads.begin(), heads.end()), heads.end());
  std::sort(ops.begin(), ops.end(), [](const Released &a, const Released &b) {
    return a.Tail > b.Tail;
  });
  HeadTree &tree = room.Tree;
  tree.Reset(heads.size());
  std::vector<char> &present = room.Present;
  present.assign(heads.size(), 0);
  Best best;
  for (std::size_t i = 0; i < ops.size(); ++i) {
    const Released &op = ops[i];
    const auto leaf = static_cast<std::size_t>(
        std::lower_bound(heads.begin(), heads.end(), op.Head) - heads.begin());
    tree.AddUpTo(leaf, op.Length,
                 present[leaf] ? std::nullopt : std::optional(op.Head));
    present[leaf] = 1;
    if (i + 1 == ops.size() || ops[i + 1].Tail != op.Tail) {
      const Time top = tree.Largest();
      if (top + op.Tail > best.Value) {
        const Time head = heads[tree.Where()];
        best = {top + op.Tail, head, top - head, op.Tail};
      }
    }
  }
  return best;
}

// The operations of bound's witness into bound.
void WitnessOperations(const Instance &instance, LowerBound &bound) {
  for (std::int32_t p = 0; p < instance.PartCount(); ++p) {
    const auto first = instance.PartBegin[static_cast<std::size_t>(p)];
    const auto end = instance.PartBegin[static_cast<std::size_t>(p) + 1];
    if (bound.Witness == LowerBound::Source::Part) {
      if (p + 1 == bound.Index) {
        for (std::uint32_t op = first; op < end; ++op) {
          bound.Operations.push_back(op);
        }
      }
      continue;
    }
    if (bound.Witness != LowerBound::Source::Machine) {
      return;
    }
    Time total = 0;
    for (std::uint32_t op = first; op < end; ++op) {
      total += instance.Operations[op].Duration;
    }
    Time head = 0;
    for (std::uint32_t op = first; op < end; ++op) {
      const Operation &operation = instance.Operations[op];
      const Time tail = total - head - operation.Duration;
      if (operation.Machine + 1 == bound.Index && head >= bound.Terms[0] &&
          tail >= bound.Terms[2]) {
        bound.Operations.push_back(op);
      }
      head += operation.Duration;
    }
  }
}

} // namespace

LowerBound ComputeLowerBound(const Instance &instance) {
  LowerBound bound;
  // Every operation as its machine sees it, machine by machine.
  const auto machines = static_cast<std::size_t>(instance.MachineCount);
  std::vector<std::size_t> begin(machines + 1, 0);
  for (const Operation &op : instance.Operations) {
    ++begin[static_cast<std::size_t>(op.Machine) + 1];
  }
  for (std::size_t m = 0; m < machines; ++m) {
    begin[m + 1] += begin[m];
  }
  std::vector<Released> released(instance.Operations.size());
  std::vector<std::size_t> filled(begin.begin(), begin.end() - 1);
  for (std::int32_t p = 0; p < instance.PartCount(); ++p) {
    const std::span<const Operation> route = instance.Route(p);
    Time total = 0;
    for (const Operation &op : route) {
      total += op.Duration;
    }
    if (total > bound.Value) {
      bound.Value = total;
      bound.Witness = LowerBound::Source::Part;
      bound.Index = p + 1;
      bound.Terms.clear();
      for (const Operation &op : route) {
        bound.Terms.push_back(op.Duration);
      }
    }
    Time head = 0;
    for (const Operation &op : route) {
      released[filled[static_cast<std::size_t>(op.Machine)]++] = {
          head, op.Duration, total - head - op.Duration};
      head += op.Duration;
    }
  }
  Room room;
  for (std::size_t m = 0; m < machines; ++m) {
    if (begin[m] == begin[m + 1]) {
      continue;
    }
    const Best best = MachineBound(
        std::span(released).subspan(begin[m], begin[m + 1] - begin[m]), room);
    if (best.Value > bound.Value) {
      bound.Value = best.Value;
      bound.Witness = LowerBound::Source::Machine;
      bound.Index = static_cast<std::int32_t>(m) + 1;
      bound.Terms = {best.Head, best.Load, best.Tail};
    }
  }
  WitnessOperations(instance, bound);
  return bound;
}

} // namespace shop
