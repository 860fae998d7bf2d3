// What the tables' route cells make: the one rule of which become
// operations, for the builder (and the tests' and fuzz target's readings of
// the tables); and an operation as the solver is given it.
#pragma once

#include "shop_model.h"

#include <cstdint>

namespace shop {

// What one route cell of the tables makes. Only Operation cells become
// operations; the faults are the builder's errors.
enum class StepKind { Gap, BadMachine, MissingTime, NegativeTime, Operation };
// Inline: the bound asks it of every cell each time it is worked out.
inline StepKind KindOfStep(const TSourceTables &tables, int part, int step) {
  const std::int32_t m = tables[RouteBlock][part][step];
  if (m == 0) {
    return StepKind::Gap; // later steps still count
  }
  if (m < 0 || m > SlotCount) {
    return StepKind::BadMachine;
  }
  const std::int32_t t = tables[TimeBlock][part][m - 1];
  if (t == 0) {
    return StepKind::MissingTime;
  }
  return t < 0 ? StepKind::NegativeTime : StepKind::Operation;
}

// One operation, all 1-based as the user counts: the part, the route step
// that names it, its machine and its time.
struct RouteOperation {
  std::int32_t Part = 0;
  std::int32_t Step = 0;
  std::int32_t Machine = 0;
  std::int32_t Time = 0;
  bool operator==(const RouteOperation &) const = default;
};

} // namespace shop
