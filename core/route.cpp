/*
 * Collects the route cells that KindOfStep accepts, part by part and step by step.
 */
#include "route.h"

namespace shop {

std::vector<RouteOperation> RouteOperations(const TSourceTables &tables) {
  std::vector<RouteOperation> operations;
  for (int p = 0; p < SlotCount; ++p) {
    for (int s = 0; s < SlotCount; ++s) {
      if (KindOfStep(tables, p, s) == StepKind::Operation) {
        // An Operation cell has m from 1 to SlotCount, so m - 1 is a valid column.
        const std::int32_t m = tables[RouteBlock][p][s];
        operations.push_back({p + 1, s + 1, m, tables[TimeBlock][p][m - 1]});
      }
    }
  }
  return operations;
}

} // namespace shop
