// The lower bound: no schedule of the instance, by any rule, is shorter. The
// larger of the longest part and, for every machine, Jackson's preemptive
// one-machine bound, with what gives it.
#pragma once

#include "instance.h"

#include <cstdint>
#include <vector>

namespace shop {

struct LowerBound {
  // Every sum here is at most the total of all times.
  Time Value = 0;
  enum class Source : std::uint8_t { None, Part, Machine };
  // None without operations; else the part or the machine that gives Value.
  Source Witness = Source::None;
  std::int32_t Index = 0; // the part or machine, 1-based
  // Value's terms: a part's operation times in route order; a machine's
  // head, load and tail (see ComputeLowerBound).
  std::vector<Time> Terms;
  // The operations that give it, as indices into the instance's: the
  // part's, or the machine's set (those whose heads and tails are at least
  // the least head and tail), in the instance's order.
  std::vector<std::uint32_t> Operations;
};

// A machine's operations, each released at its head (the sum of its part's
// earlier operations) and followed by its tail (the sum of the later ones),
// cannot all be done before the value of the preemptive schedule that
// always runs the released operation with the longest tail. That value is
// the largest head + load + tail over the sets of the machine's operations
// whose heads are at least head and tails at least tail, and such a set is
// kept as the witness. A part that skips steps or visits a machine twice
// only loosens the relaxation, which stays a bound.
// In O(k log k) for a machine of k operations.
LowerBound ComputeLowerBound(const Instance &instance);

} // namespace shop
