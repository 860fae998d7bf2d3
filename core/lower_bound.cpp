#include "lower_bound.h"

#include <algorithm>
#include <cstddef>
#include <limits>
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
// later head among equals.
class HeadTree {
public:
  explicit HeadTree(std::size_t leaves)
      : Leaves(leaves), Top(4 * leaves, Absent), At(4 * leaves, 0),
        Pending(4 * leaves, 0) {
    Build(1, 0, Leaves - 1);
  }
  // Adds value to leaves [0, last].
  void AddUpTo(std::size_t last, Time value) {
    Add(1, 0, Leaves - 1, last, value);
  }
  // Leaf's head counts from now on.
  void Present(std::size_t leaf, Time head) {
    Lift(1, 0, Leaves - 1, leaf, head - Absent);
  }
  [[nodiscard]] Time Largest() const { return Top[1]; }
  [[nodiscard]] std::size_t Where() const { return At[1]; }

private:
  void Build(std::size_t node, std::size_t low, std::size_t high) {
    At[node] = high;
    if (low != high) {
      const std::size_t mid = (low + high) / 2;
      Build(2 * node, low, mid);
      Build(2 * node + 1, mid + 1, high);
    }
  }
  void Pull(std::size_t node) {
    const std::size_t left = 2 * node;
    const std::size_t right = left + 1;
    const bool rightWins = Top[right] >= Top[left];
    Top[node] = rightWins ? Top[right] : Top[left];
    At[node] = rightWins ? At[right] : At[left];
  }
  void Push(std::size_t node) {
    for (const std::size_t child : {2 * node, 2 * node + 1}) {
      Top[child] += Pending[node];
      Pending[child] += Pending[node];
    }
    Pending[node] = 0;
  }
  void Add(std::size_t node, std::size_t low, std::size_t high,
           std::size_t last, Time value) {
    if (low > last) {
      return;
    }
    if (high <= last) {
      Top[node] += value;
      Pending[node] += value;
      return;
    }
    Push(node);
    const std::size_t mid = (low + high) / 2;
    Add(2 * node, low, mid, last, value);
    Add(2 * node + 1, mid + 1, high, last, value);
    Pull(node);
  }
  // Only the leaf and its ancestors' tops take the lift: it is no load.
  void Lift(std::size_t node, std::size_t low, std::size_t high,
            std::size_t leaf, Time value) {
    if (low == high) {
      Top[node] += value;
      return;
    }
    Push(node);
    const std::size_t mid = (low + high) / 2;
    if (leaf <= mid) {
      Lift(2 * node, low, mid, leaf, value);
    } else {
      Lift(2 * node + 1, mid + 1, high, leaf, value);
    }
    Pull(node);
  }

  std::size_t Leaves;
  std::vector<Time> Top;       // the largest value below the node
  std::vector<std::size_t> At; // the leaf that gives it
  std::vector<Time> Pending;   // added to the whole node, not yet below it
};

// One machine's operations, added by falling tail: once all of a tail are
// in, the best head + load over the heads is the bound at that tail.
Best MachineBound(std::span<Released> ops, std::vector<Time> &heads) {
  heads.clear();
  for (const Released &op : ops) {
    heads.push_back(op.Head);
  }
  std::sort(heads.begin(), heads.end());
  heads.erase(std::unique(heads.begin(), heads.end()), heads.end());
  std::sort(ops.begin(), ops.end(), [](const Released &a, const Released &b) {
    return a.Tail > b.Tail;
  });
  HeadTree tree(heads.size());
  std::vector<bool> present(heads.size(), false);
  Best best;
  for (std::size_t i = 0; i < ops.size(); ++i) {
    const Released &op = ops[i];
    const auto leaf = static_cast<std::size_t>(
        std::lower_bound(heads.begin(), heads.end(), op.Head) - heads.begin());
    if (!present[leaf]) {
      present[leaf] = true;
      tree.Present(leaf, op.Head);
    }
    tree.AddUpTo(leaf, op.Length);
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
  std::vector<Time> heads;
  for (std::size_t m = 0; m < machines; ++m) {
    if (begin[m] == begin[m + 1]) {
      continue;
    }
    const Best best = MachineBound(
        std::span(released).subspan(begin[m], begin[m + 1] - begin[m]), heads);
    if (best.Value > bound.Value) {
      bound.Value = best.Value;
      bound.Witness = LowerBound::Source::Machine;
      bound.Index = static_cast<std::int32_t>(m) + 1;
      bound.Terms = {best.Head, best.Load, best.Tail};
    }
  }
  return bound;
}

} // namespace shop
