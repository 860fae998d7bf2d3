#include "shop_space.h"

#include <cstddef>
#include <map>

namespace {

using Gecode::IntArgs;
using Gecode::IntVarArgs;

std::size_t At(int index) { return static_cast<std::size_t>(index); }

} // namespace

bool ShopSpace::Fits(std::int64_t horizon) {
  return horizon >= 0 && horizon <= Gecode::Int::Limits::max;
}

ShopSpace::ShopSpace(const std::vector<shop::RouteOperation> &ops,
                     std::int64_t lowest, std::int64_t horizon,
                     const std::atomic<std::int64_t> *ceiling)
    : Start(*this, static_cast<int>(ops.size())),
      Makespan(*this, static_cast<int>(lowest), static_cast<int>(horizon)) {
  const int count = static_cast<int>(ops.size());
  const int last = static_cast<int>(horizon);
  // Each start between its head and the horizon less its tail: every sum
  // stays within the horizon and so within an int.
  for (int i = 0; i < count;) {
    int end = i;
    int total = 0;
    while (end < count && ops[At(end)].Part == ops[At(i)].Part) {
      total += ops[At(end++)].Time;
    }
    int head = 0;
    for (int j = i; j < end; ++j) {
      Start[j] =
          Gecode::IntVar(*this, head, std::max(head, last - total + head));
      head += ops[At(j)].Time;
    }
    i = end;
  }
  // Binary relations only: start + time <= the part's next start, or the
  // makespan after its last operation.
  for (int j = 0; j < count; ++j) {
    const shop::RouteOperation &op = ops[At(j)];
    const bool final = j + 1 == count || ops[At(j + 1)].Part != op.Part;
    Gecode::linear(*this, IntArgs{1, -1},
                   IntVarArgs{Start[j], final ? Makespan : Start[j + 1]},
                   Gecode::IRT_LQ, -op.Time);
  }
  // A Boolean per pair on one machine: true when the first of the pair goes
  // first. Two operations of one part are ordered by the route already.
  std::map<std::int32_t, std::vector<int>> machines;
  for (int i = 0; i < count; ++i) {
    machines[ops[At(i)].Machine].push_back(i);
  }
  Gecode::BoolVarArgs order;
  for (const auto &[machine, on] : machines) {
    if (on.size() < 2) {
      continue;
    }
    IntVarArgs starts;
    IntArgs times;
    for (const int i : on) {
      starts << Start[i];
      times << ops[At(i)].Time;
    }
    Gecode::unary(*this, starts, times);
    for (std::size_t a = 0; a < on.size(); ++a) {
      for (std::size_t b = a + 1; b < on.size(); ++b) {
        const shop::RouteOperation &first = ops[At(on[a])];
        const shop::RouteOperation &second = ops[At(on[b])];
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
  auto first = [](const Gecode::Space &, Gecode::BoolVar, int) { return 1; };
  auto choose = [ceiling](Gecode::Space &home, unsigned int alternative,
                          Gecode::BoolVar x, int, int value) {
    Gecode::rel(home, x, Gecode::IRT_EQ, alternative == 0 ? value : 1 - value);
    if (ceiling) {
      const std::int64_t below = ceiling->load(std::memory_order_relaxed);
      if (below <= Gecode::Int::Limits::max) {
        Gecode::rel(home, static_cast<ShopSpace &>(home).Makespan,
                    Gecode::IRT_LE, static_cast<int>(below));
      }
    }
  };
  Gecode::branch(*this, Order, Gecode::BOOL_VAR_AFC_MAX(),
                 Gecode::BOOL_VAL(first, choose));
  Gecode::branch(*this, Start, Gecode::INT_VAR_NONE(), Gecode::INT_VAL_MIN());
  Gecode::branch(*this, Makespan, Gecode::INT_VAL_MIN());
}

ShopSpace::ShopSpace(ShopSpace &other) : Gecode::IntMinimizeSpace(other) {
  Start.update(*this, other.Start);
  Makespan.update(*this, other.Makespan);
  Order.update(*this, other.Order);
}

Gecode::Space *ShopSpace::copy() { return new ShopSpace(*this); }

Gecode::IntVar ShopSpace::cost() const { return Makespan; }

std::vector<std::int64_t> ShopSpace::Starts() const {
  std::vector<std::int64_t> starts;
  for (int i = 0; i < Start.size(); ++i) {
    starts.push_back(Start[i].val());
  }
  return starts;
}
