/*
 * Carries schedules between the timetable, whose arrays are indexed by operation, and flat rows
 * with 1-based parts and machines. ScheduleRows and RowsOfStarts make rows, and TakeSchedule
 * rebuilds a timetable from them. The CSV, the sheet and the machine figures are all worked out
 * from rows, so they agree with one another.
 */
#include "schedule_table.h"

#include "dispatch.h"
#include "messages.h"

#include <algorithm>
#include <array>
#include <ranges>
#include <span>
#include <type_traits>

namespace shop {

std::optional<std::uint32_t> OperationAt(const Instance &instance,
                                         std::int32_t part, std::int32_t step) {
  if (part < 1 || part > instance.PartCount()) {
    return std::nullopt;
  }
  // A route's steps rise.
  const std::span<const Operation> route = instance.Route(part - 1);
  const auto at = std::lower_bound(
      route.begin(), route.end(), step,
      [](const Operation &op, std::int32_t s) { return op.Step < s; });
  // The search stops at the first step not below the one asked for: with steps 1, 3 and 4, asking
  // for 2 lands on 3 and gives none.
  if (at == route.end() || at->Step != step) {
    return std::nullopt;
  }
  // The route is a view into Operations, so the distance from that array's start is the index in
  // the whole instance, not in the part.
  return static_cast<std::uint32_t>(&*at - instance.Operations.data());
}

std::vector<ScheduledOperation> ScheduleRows(const ShopModel &model) {
  const Instance &shop = model.Shop;
  const Timetable &schedule = model.Schedule;
  // An operation is looked up here by index alone, so its part is spread out first: PartBegin of
  // 0, 2, 5 gives 1, 1, 2, 2, 2.
  std::vector<std::int32_t> partOf(shop.Operations.size());
  for (std::int32_t p = 0; p < shop.PartCount(); ++p) {
    std::fill(partOf.begin() + shop.PartBegin[static_cast<std::size_t>(p)],
              partOf.begin() + shop.PartBegin[static_cast<std::size_t>(p) + 1],
              p + 1);
  }
  std::vector<ScheduledOperation> rows;
  rows.reserve(schedule.Order.size());
  for (std::int32_t m = 0; m < schedule.MachineCount(); ++m) {
    for (const std::uint32_t op : schedule.OnMachine(m)) {
      const Time start = schedule.Starts[op];
      rows.push_back({partOf[op], shop.Operations[op].Step, m + 1, start,
                      start + shop.Operations[op].Duration});
    }
  }
  return rows;
}

// Starts are read by operation index without a check, so there must be one for every operation of
// the instance.
std::vector<ScheduledOperation> RowsOfStarts(const Instance &instance,
                                             std::span<const Time> starts) {
  std::vector<ScheduledOperation> rows;
  rows.reserve(starts.size());
  for (std::int32_t p = 0; p < instance.PartCount(); ++p) {
    for (const std::uint32_t op : std::views::iota(
             instance.PartBegin[static_cast<std::size_t>(p)],
             instance.PartBegin[static_cast<std::size_t>(p) + 1])) {
      const Operation &operation = instance.Operations[op];
      rows.push_back({p + 1, operation.Step, operation.Machine + 1, starts[op],
                      starts[op] + operation.Duration});
    }
  }
  // The rows were made part by part, so they need sorting to come out in the order ScheduleRows
  // gives.
  std::sort(rows.begin(), rows.end(),
            [](const ScheduledOperation &a, const ScheduledOperation &b) {
              return a.Machine != b.Machine ? a.Machine < b.Machine
                                            : a.Start < b.Start;
            });
  return rows;
}

// Groups the operations by machine with a counting sort, then orders each group by start. Rows may
// come in any order, but each operation must appear exactly once, under its own machine.
void TakeSchedule(ShopModel &model,
                  const std::vector<ScheduledOperation> &rows) {
  const Instance &shop = model.Shop;
  Timetable &schedule = model.Schedule;
  schedule.Starts.assign(shop.Operations.size(), 0);
  schedule.MachineBegin.assign(static_cast<std::size_t>(shop.MachineCount) + 1,
                               0);
  // Each count goes one place past its machine, so that the running sum below turns counts into
  // beginnings: 2, 0 and 3 operations give 0, 2, 0, 3 and then 0, 2, 2, 5.
  for (const Operation &op : shop.Operations) {
    ++schedule.MachineBegin[static_cast<std::size_t>(op.Machine) + 1];
  }
  for (std::size_t m = 1; m < schedule.MachineBegin.size(); ++m) {
    schedule.MachineBegin[m] += schedule.MachineBegin[m - 1];
  }
  // The next free place in Order for each machine; a copy, because MachineBegin must keep the
  // beginnings. The last entry is left out, being the total and no machine's beginning.
  std::vector<std::uint32_t> filled(schedule.MachineBegin.begin(),
                                    schedule.MachineBegin.end() - 1);
  schedule.Order.assign(shop.Operations.size(), 0);
  for (const ScheduledOperation &row : rows) {
    // Taken without a check: a row naming a part or step the instance lacks must not get this far.
    const std::uint32_t op = *OperationAt(shop, row.Part, row.Step);
    schedule.Starts[op] = row.Start;
    schedule.Order[filled[static_cast<std::size_t>(row.Machine) - 1]++] = op;
  }
  // Waits until all rows are in, since the comparison reads Starts of operations that a later row
  // may have set.
  for (std::size_t m = 0; m + 1 < schedule.MachineBegin.size(); ++m) {
    std::sort(schedule.Order.begin() + schedule.MachineBegin[m],
              schedule.Order.begin() + schedule.MachineBegin[m + 1],
              [&schedule](std::uint32_t a, std::uint32_t b) {
                return schedule.Starts[a] < schedule.Starts[b];
              });
  }
  // Comes last, once Starts, MachineBegin and Order all describe the new schedule.
  ComputeFigures(shop, schedule);
}

namespace {

// The fields (numbers or texts), parted by separator.
template <typename Fields>
std::string Joined(const Fields &fields, char separator) {
  std::string line;
  for (const auto &field : fields) {
    // An empty line marks the first field, so the first field must have text for the second to be
    // parted from it.
    if (!line.empty()) {
      line += separator;
    }
    // Decided at compile time, because std::to_string does not accept the text fields.
    if constexpr (std::is_arithmetic_v<std::decay_t<decltype(field)>>) {
      line += std::to_string(field);
    } else {
      line += field;
    }
  }
  return line;
}

} // namespace

Time LatestFinish(const std::vector<ScheduledOperation> &rows) {
  Time latest = 0;
  for (const ScheduledOperation &row : rows) {
    latest = std::max(latest, row.Finish);
  }
  return latest;
}

std::vector<MachineUse> MachineUses(const ShopModel &model) {
  const std::vector<ScheduledOperation> rows = ScheduleRows(model);
  const Time makespan = LatestFinish(rows);
  std::vector<MachineUse> uses;
  for (const ScheduledOperation &row : rows) {
    // Relies on the rows being grouped by machine: a change of machine opens a new entry, and a
    // machine without rows gets none.
    if (uses.empty() || uses.back().Machine != row.Machine) {
      // Idle starts as the whole makespan and loses each operation's length: with a makespan of 10
      // and operations of 3 and 4, Busy ends at 7 and Idle at 3.
      uses.push_back({row.Machine, 0, makespan});
    }
    uses.back().Busy += row.Finish - row.Start;
    uses.back().Idle -= row.Finish - row.Start;
  }
  return uses;
}

std::string ScheduleCsv(const std::vector<ScheduledOperation> &rows) {
  std::string text = std::string(messages::ScheduleCsvHeader) + '\n';
  for (const ScheduledOperation &row : rows) {
    text += ScheduleCsvFields(row) + '\n';
  }
  return text;
}

std::string ScheduleSheet(const ShopModel &model, char separator) {
  std::string text = Joined(messages::ScheduleColumns, separator) + '\n';
  for (const ScheduledOperation &row : ScheduleRows(model)) {
    text +=
        Joined(std::array<Time, 6>{row.Part, row.Step, row.Machine, row.Start,
                                   row.Finish, row.Finish - row.Start},
               separator) +
        '\n';
  }
  return text;
}

std::string ScheduleCsvFields(const ScheduledOperation &row) {
  return Joined(std::array<Time, 5>{row.Part, row.Step, row.Machine, row.Start,
                                    row.Finish},
                ',');
}

std::string ScheduleCsv(const ShopModel &model) {
  return ScheduleCsv(ScheduleRows(model));
}

} // namespace shop
