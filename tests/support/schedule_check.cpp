#include "schedule_check.h"

#include "messages.h"
#include "plan_check.h"
#include "schedule_table.h"

#include <algorithm>
#include <set>
#include <vector>

namespace shop {

namespace {

struct Item {
  std::int32_t Machine, Part, Start, Finish;
};

std::string Where(const Item &item) {
  return " (part " + std::to_string(item.Part + 1) + " on machine " +
         std::to_string(item.Machine + 1) + " at " +
         std::to_string(item.Start) + ")";
}

// True when machine is busy at every moment of [from, to).
bool BusyThroughout(const std::vector<Item> &items, std::int32_t from,
                    std::int32_t to) {
  for (const Item &item : items) {
    if (from >= to) {
      break;
    }
    if (item.Start <= from && from < item.Finish) {
      from = item.Finish;
    }
  }
  return from >= to;
}

} // namespace

std::string CheckSchedule(const ShopModel &model) {
  std::vector<Item> byMachine[SlotCount];
  std::set<std::int32_t> finishes{0};
  std::int32_t usedMachines = 0;
  std::int32_t makespan = 1;
  for (std::int32_t k = 0; k < SlotCount; ++k) {
    const TMachine &machine = model.Machines[k];
    const TScheduleItem *last = nullptr;
    for (const TScheduleItem *i = machine.FirstItem.get(); i;
         i = i->Next.get()) {
      const Item item{k, i->Part, i->Start, i->Finish};
      if (item.Part < 0 || item.Part >= SlotCount) {
        return "item of no part" + Where(item);
      }
      if (!byMachine[k].empty() && item.Start < byMachine[k].back().Start) {
        return "a machine's items out of order" + Where(item);
      }
      byMachine[k].push_back(item);
      finishes.insert(item.Finish);
      makespan = std::max(makespan, item.Finish);
      last = i;
    }
    if (machine.LastItem != last) {
      return "LastItem is not the last item of machine " +
             std::to_string(k + 1);
    }
    if (!machine.QueueEmpty()) {
      return "queue left non-empty at machine " + std::to_string(k + 1);
    }
    usedMachines += machine.FirstItem ? 1 : 0;
  }
  if (usedMachines != model.UsedMachines) {
    return "UsedMachines is " + std::to_string(model.UsedMachines) +
           ", expected " + std::to_string(usedMachines);
  }
  if (makespan != model.Makespan) {
    return "Makespan is " + std::to_string(model.Makespan) + ", expected " +
           std::to_string(makespan);
  }
  for (std::int32_t p = 0; p < SlotCount; ++p) {
    if (model.Parts[p].CurrentOp) {
      return "part " + std::to_string(p + 1) + " left unfinished";
    }
  }
  // Every operation once, on its machine for its time, in route order, one
  // at a time on each machine: what any schedule must hold, by the one
  // checker of schedules.
  const std::vector<ScheduledOperation> rows = ScheduleRows(model);
  if (const std::vector<PlanProblem> problems =
          CheckPlan(model.SourceTables, PlanOf(rows));
      !problems.empty()) {
    return messages::PlanProblemLine(problems.front());
  }

  // The rule's own: starts at events only, and no machine idle while a part
  // waits for it.
  std::vector<ScheduledOperation> byPart = rows;
  std::stable_sort(
      byPart.begin(), byPart.end(),
      [](const ScheduledOperation &a, const ScheduledOperation &b) {
        return a.Part != b.Part ? a.Part < b.Part : a.Step < b.Step;
      });
  std::int32_t ready = 0;
  for (std::size_t n = 0; n < byPart.size(); ++n) {
    const ScheduledOperation &row = byPart[n];
    const Item item{row.Machine - 1, row.Part - 1, row.Start, row.Finish};
    if (!finishes.contains(item.Start)) {
      return "start at neither 0 nor a finish" + Where(item);
    }
    if (n == 0 || byPart[n - 1].Part != row.Part) {
      ready = 0;
    }
    if (!BusyThroughout(byMachine[item.Machine], ready, item.Start)) {
      return "machine idle while the part waited" + Where(item);
    }
    ready = item.Finish;
  }
  return {};
}

} // namespace shop
