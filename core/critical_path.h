// The critical path of a schedule: a chain of operations from time 0 to the
// makespan, each starting exactly when the one before it ends. With the
// machines' orders kept, only shortening an operation of it can shorten the
// schedule; a rule deciding again on new times may do otherwise.
#pragma once

#include "schedule_table.h"
#include "shop_model.h"

#include <cstdint>
#include <string>
#include <vector>

namespace shop {

// How an operation of the chain follows the one before it.
enum class ChainLink : std::uint8_t {
  Start,   // the first, at time 0
  Route,   // the same part's previous operation
  Machine, // the same machine's previous operation
};

struct ChainOperation {
  ScheduledOperation Operation;
  ChainLink Link = ChainLink::Start;
};

// In time order; empty for a schedule without operations. Of the
// operations that end at the makespan it ends with the first of
// ScheduleRows; where an operation follows both the part's and the
// machine's previous one, the chain takes the part's.
std::vector<ChainOperation> CriticalPath(const ShopModel &model);

// ASCII CSV with LF ends: the header line
// "part,step,machine,start,finish,link", then the chain, one operation a
// line, its link "start", "route" or "machine".
std::string CriticalPathCsv(const ShopModel &model);

} // namespace shop
