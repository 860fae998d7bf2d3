#include "schedule_table.h"

#include "dispatch.h"
#include "messages.h"
#include "route.h"

#include <algorithm>
#include <array>
#include <memory>
#include <type_traits>

namespace shop {

OperationSteps StepsOfOperations(const ShopModel &model) {
  OperationSteps steps;
  int count[SlotCount] = {};
  for (const RouteOperation &op : RouteOperations(model.SourceTables)) {
    steps.Of[op.Part - 1][count[op.Part - 1]++] = op.Step;
  }
  return steps;
}

std::vector<ScheduledOperation> ScheduleRows(const ShopModel &model) {
  const OperationSteps steps = StepsOfOperations(model);
  // A part does its operations one after another in route order, so its
  // n-th item by start is its n-th operation.
  std::vector<std::int32_t> starts[SlotCount];
  for (const TMachine &machine : model.Machines) {
    for (const TScheduleItem *item = machine.FirstItem.get(); item;
         item = item->Next.get()) {
      starts[item->Part].push_back(item->Start);
    }
  }
  for (auto &partStarts : starts) {
    std::sort(partStarts.begin(), partStarts.end());
  }
  std::vector<ScheduledOperation> rows;
  for (int k = 0; k < SlotCount; ++k) {
    for (const TScheduleItem *item = model.Machines[k].FirstItem.get(); item;
         item = item->Next.get()) {
      const auto &partStarts = starts[item->Part];
      const auto n =
          std::lower_bound(partStarts.begin(), partStarts.end(), item->Start) -
          partStarts.begin();
      rows.push_back({item->Part + 1, steps.Of[item->Part][n], k + 1,
                      item->Start, item->Finish});
    }
  }
  return rows;
}

void TakeSchedule(ShopModel &model,
                  const std::vector<ScheduledOperation> &rows) {
  std::vector<ScheduledOperation> byStart = rows;
  std::stable_sort(
      byStart.begin(), byStart.end(),
      [](const ScheduledOperation &a, const ScheduledOperation &b) {
        return a.Start < b.Start;
      });
  for (TMachine &machine : model.Machines) {
    machine.FirstItem.reset();
    machine.LastItem = nullptr;
  }
  for (const ScheduledOperation &row : byStart) {
    model.Machines[row.Machine - 1].Append(std::make_unique<TScheduleItem>(
        TScheduleItem{row.Part - 1, row.Start, row.Finish, nullptr}));
  }
  ComputeFigures(model);
}

namespace {

// The fields (numbers or texts), parted by separator.
template <typename Fields>
std::string Joined(const Fields &fields, char separator) {
  std::string line;
  for (const auto &field : fields) {
    if (!line.empty()) {
      line += separator;
    }
    if constexpr (std::is_integral_v<std::decay_t<decltype(field)>>) {
      line += std::to_string(field);
    } else {
      line += field;
    }
  }
  return line;
}

} // namespace

std::int32_t LatestFinish(const std::vector<ScheduledOperation> &rows) {
  std::int32_t latest = 0;
  for (const ScheduledOperation &row : rows) {
    latest = std::max(latest, row.Finish);
  }
  return latest;
}

std::vector<MachineUse> MachineUses(const ShopModel &model) {
  const std::vector<ScheduledOperation> rows = ScheduleRows(model);
  const std::int32_t makespan = LatestFinish(rows);
  std::vector<MachineUse> uses;
  for (const ScheduledOperation &row : rows) {
    if (uses.empty() || uses.back().Machine != row.Machine) {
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
    text += Joined(std::array{row.Part, row.Step, row.Machine, row.Start,
                              row.Finish, row.Finish - row.Start},
                   separator) +
            '\n';
  }
  return text;
}

std::string ScheduleCsvFields(const ScheduledOperation &row) {
  return Joined(
      std::array{row.Part, row.Step, row.Machine, row.Start, row.Finish}, ',');
}

std::string ScheduleCsv(const ShopModel &model) {
  return ScheduleCsv(ScheduleRows(model));
}

} // namespace shop
