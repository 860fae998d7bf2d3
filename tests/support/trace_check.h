// Checks a recorded dispatch and a critical path against the schedule they
// belong to: the rules every trace and every chain must obey.
#pragma once

#include "critical_path.h"
#include "dispatch_trace.h"
#include "shop_model.h"

#include <string>
#include <vector>

namespace shop {

// Empty when the trace holds for the scheduled model; otherwise what broke
// first. Replays the events: every operation queued, started and finished
// once in that order; the starts are the rows of ScheduleRows; each part
// starts at the head of its machine's queue; the parts that join a machine
// at once come in the rule's order, each one's rival the next of them; at
// each moment the events come finished, queued, started, each by machine.
std::string CheckTrace(const ShopModel &model, const DispatchTrace &trace);

// Empty when chain is a critical path of the scheduled model: from 0 to
// the makespan, each operation a row of ScheduleRows that starts when the
// one before it ends and follows it as its link says.
std::string CheckCriticalPath(const ShopModel &model,
                              const std::vector<ChainOperation> &chain);

} // namespace shop
