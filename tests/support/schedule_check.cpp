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
  std::int32_t Machine, Part;
  Time Start, Finish;
};

std::string Where(const Item &item) {
  return " (part " + std::to_string(item.Part + 1) + " on machine " +
         std::to_string(item.Machine + 1) + " at " +
         std::to_string(item.Start) + ")";
}

// True when machine is busy at every moment of [from, to): its items, by
// start, one at a time, from the one running at from on.
bool BusyThroughout(const std::vector<Item> &items, Time from, Time to) {
  auto item = std::upper_bound(
      items.begin(), items.end(), from,
      [](Time time, const Item &each) { return time < each.Start; });
  if (item != items.begin()) {
    --item;
  }
  for (; item != items.end() && from < to; ++item) {
    if (item->Start <= from && from < item->Finish) {
      from = item->Finish;
    }
  }
  return from >= to;
}

} // namespace

std::string CheckSchedule(const ShopModel &model) {
  const Instance &shop = model.Shop;
  const Timetable &schedule = model.Schedule;
  if (schedule.Starts.size() != shop.Operations.size() ||
      schedule.Order.size() != shop.Operations.size() ||
      schedule.MachineCount() != shop.MachineCount) {
    return "schedule of another size than the instance";
  }
  std::vector<std::vector<Item>> byMachine(
      static_cast<std::size_t>(shop.MachineCount));
  std::set<Time> finishes{0};
  std::int32_t usedMachines = 0;
  Time makespan = 1;
  for (std::int32_t k = 0; k < shop.MachineCount; ++k) {
    std::vector<Item> &items = byMachine[static_cast<std::size_t>(k)];
    for (const std::uint32_t op : schedule.OnMachine(k)) {
      const Item item{k, PartOf(shop, op), schedule.Starts[op],
                      schedule.Starts[op] + shop.Operations[op].Duration};
      if (shop.Operations[op].Machine != k) {
        return "operation on another machine than its own" + Where(item);
      }
      if (!items.empty() && item.Start < items.back().Start) {
        return "a machine's operations out of order" + Where(item);
      }
      items.push_back(item);
      finishes.insert(item.Finish);
      makespan = std::max(makespan, item.Finish);
    }
    usedMachines += items.empty() ? 0 : 1;
  }
  if (usedMachines != schedule.UsedMachines) {
    return "UsedMachines is " + std::to_string(schedule.UsedMachines) +
           ", expected " + std::to_string(usedMachines);
  }
  if (makespan != schedule.Makespan) {
    return "Makespan is " + std::to_string(schedule.Makespan) + ", expected " +
           std::to_string(makespan);
  }
  // Every operation once, on its machine for its time, in route order, one
  // at a time on each machine: what any schedule must hold, by the one
  // checker of schedules.
  const std::vector<ScheduledOperation> rows = ScheduleRows(model);
  if (const std::vector<PlanProblem> problems = CheckPlan(shop, PlanOf(rows));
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
  Time ready = 0;
  for (std::size_t n = 0; n < byPart.size(); ++n) {
    const ScheduledOperation &row = byPart[n];
    const Item item{row.Machine - 1, row.Part - 1, row.Start, row.Finish};
    if (!finishes.contains(item.Start)) {
      return "start at neither 0 nor a finish" + Where(item);
    }
    if (n == 0 || byPart[n - 1].Part != row.Part) {
      ready = 0;
    }
    if (!BusyThroughout(byMachine[static_cast<std::size_t>(item.Machine)],
                        ready, item.Start)) {
      return "machine idle while the part waited" + Where(item);
    }
    ready = item.Finish;
  }
  return {};
}

} // namespace shop
