#include "shop_space.h"

#include <cstddef>

namespace {

using Gecode::IntArgs;
using Gecode::IntVarArgs;

} // namespace

ShopSpace::ShopSpace(const shop::SolverInput &input)
    : Start(*this, static_cast<int>(input.Operations.size())),
      Makespan(*this, input.Floor, input.Horizon) {
  const std::vector<shop::RouteOperation> &ops = input.Operations;
  const int count = static_cast<int>(ops.size());
  // Each start between its head and the horizon less its tail: every sum
  // stays within the horizon, which FindOptimum keeps within Gecode's ints.
  for (int i = 0; i < count;) {
    int end = i;
    std::int32_t total = 0;
    while (end < count && ops[static_cast<std::size_t>(end)].Part ==
                              ops[static_cast<std::size_t>(i)].Part) {
      total += ops[static_cast<std::size_t>(end++)].Time;
    }
    std::int32_t head = 0;
    for (int j = i; j < end; ++j) {
      Start[j] = Gecode::IntVar(*this, head, input.Horizon - total + head);
      head += ops[static_cast<std::size_t>(j)].Time;
    }
    i = end;
  }
  // Binary relations only: start + time <= the part's next start, or the
  // makespan after its last operation.
  for (int j = 0; j < count; ++j) {
    const shop::RouteOperation &op = ops[static_cast<std::size_t>(j)];
    const bool last =
        j + 1 == count || ops[static_cast<std::size_t>(j + 1)].Part != op.Part;
    Gecode::linear(*this, IntArgs{1, -1},
                   IntVarArgs{Start[j], last ? Makespan : Start[j + 1]},
                   Gecode::IRT_LQ, -op.Time);
  }
  // A Boolean per pair on one machine: true when the first of the pair goes
  // first. Two operations of one part are ordered by the route already.
  Gecode::BoolVarArgs order;
  std::vector<std::vector<int>> byMachine;
  for (int i = 0; i < count; ++i) {
    const auto machine =
        static_cast<std::size_t>(ops[static_cast<std::size_t>(i)].Machine);
    if (byMachine.size() <= machine) {
      byMachine.resize(machine + 1);
    }
    byMachine[machine].push_back(i);
  }
  std::int64_t pairs = 0;
  for (const std::vector<int> &on : byMachine) {
    const auto size = static_cast<std::int64_t>(on.size());
    pairs += size * (size - 1) / 2;
  }
  const bool ordered = pairs <= MaxOrderPairs;
  for (const std::vector<int> &on : byMachine) {
    IntVarArgs starts;
    IntArgs times;
    for (const int i : on) {
      starts << Start[i];
      times << ops[static_cast<std::size_t>(i)].Time;
    }
    if (on.size() < 2) {
      continue;
    }
    Gecode::unary(*this, starts, times);
    for (std::size_t a = 0; ordered && a < on.size(); ++a) {
      for (std::size_t b = a + 1; b < on.size(); ++b) {
        const shop::RouteOperation &first =
            ops[static_cast<std::size_t>(on[a])];
        const shop::RouteOperation &second =
            ops[static_cast<std::size_t>(on[b])];
        if (first.Part == second.Part) {
          continue;
        }
        const Gecode::BoolVar before(*this, 0, 1);
        Gecode::linear(*this, IntArgs{1, -1},
                       IntVarArgs{Start[on[a]], Start[on[b]]}, Gecode::IRT_LQ,
                       -first.Time, Gecode::Reify(before, Gecode::RM_EQV));
        Gecode::linear(
            *this, IntArgs{1, -1}, IntVarArgs{Start[on[b]], Start[on[a]]},
            Gecode::IRT_LQ, -second.Time,
            Gecode::Reify(Gecode::expr(*this, !before), Gecode::RM_EQV));
        order << before;
      }
    }
  }
  Order = Gecode::BoolVarArray(*this, order);
  Gecode::branch(*this, Order, Gecode::BOOL_VAR_AFC_MAX(),
                 Gecode::BOOL_VAL_MAX());
  // Without the Booleans, the earliest start first: a schedule built
  // forwards, as a dispatcher builds one.
  Gecode::branch(*this, Start,
                 ordered ? Gecode::INT_VAR_NONE() : Gecode::INT_VAR_MIN_MIN(),
                 Gecode::INT_VAL_MIN());
  Gecode::branch(*this, Makespan, Gecode::INT_VAL_MIN());
}

ShopSpace::ShopSpace(ShopSpace &other) : Gecode::IntMinimizeSpace(other) {
  Start.update(*this, other.Start);
  Makespan.update(*this, other.Makespan);
  Order.update(*this, other.Order);
}

Gecode::Space *ShopSpace::copy() { return new ShopSpace(*this); }

Gecode::IntVar ShopSpace::cost() const { return Makespan; }

std::vector<std::int32_t> ShopSpace::Starts() const {
  std::vector<std::int32_t> starts;
  for (int i = 0; i < Start.size(); ++i) {
    starts.push_back(Start[i].val());
  }
  return starts;
}
