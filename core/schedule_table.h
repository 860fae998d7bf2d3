// The schedule as a table: its rows for the tooltips and the screen reader,
// its CSV for standard output and for other programs.
#pragma once

#include "shop_model.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace shop {

// One operation of the schedule. Part and machine are 1-based; step is the
// 1-based row of the route block that names the operation, gaps counted.
struct ScheduledOperation {
  std::int32_t Part = 0;
  std::int32_t Step = 0;
  std::int32_t Machine = 0;
  Time Start = 0;
  Time Finish = 0;
  bool operator==(const ScheduledOperation &) const = default;
};

// The operation of part (1-based) at step, as an index into the instance's;
// none where the part has no such step or no such part exists.
[[nodiscard]] std::optional<std::uint32_t>
OperationAt(const Instance &instance, std::int32_t part, std::int32_t step);

// Every operation of the schedule, by machine and then by start.
std::vector<ScheduledOperation> ScheduleRows(const ShopModel &model);

// The rows of a schedule given by its starts, one per operation of the
// instance in its order (as the solver answers), by machine and then by
// start.
std::vector<ScheduledOperation> RowsOfStarts(const Instance &instance,
                                             std::span<const Time> starts);

// Puts rows, a schedule of the model's instance that CheckPlan passes, in
// the place of its schedule, and works out its figures again: the model
// then shows that schedule as it shows the rule's.
void TakeSchedule(ShopModel &model,
                  const std::vector<ScheduledOperation> &rows);

// The largest finish of the rows: the schedule's makespan, 0 without rows
// (where the model's Makespan is 1, for the chart's scale).
Time LatestFinish(const std::vector<ScheduledOperation> &rows);

// How long each machine with work is busy in the model's schedule, and idle
// up to its makespan, by machine.
struct MachineUse {
  std::int32_t Machine = 0; // 1-based
  Time Busy = 0;
  Time Idle = 0;
};
std::vector<MachineUse> MachineUses(const ShopModel &model);

// ASCII CSV with LF ends: the header line "part,step,machine,start,finish",
// then the rows, one a line; of a model, its ScheduleRows.
std::string ScheduleCsv(const std::vector<ScheduledOperation> &rows);
std::string ScheduleCsv(const ShopModel &model);
// The columns of one row, "1,2,3,4,5", with no line end: for tables that
// add columns of their own.
std::string ScheduleCsvFields(const ScheduledOperation &row);

// The table for people and their spreadsheets, UTF-8 with LF ends: the
// columns of messages::ScheduleColumns, then ScheduleRows with each
// operation's length, one a line; fields parted by separator.
std::string ScheduleSheet(const ShopModel &model, char separator);

} // namespace shop
