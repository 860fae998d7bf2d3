#include "schedule_check.h"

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
  std::vector<Item> byMachine[MaxCount];
  std::set<std::int32_t> finishes{0};
  std::int32_t usedMachines = 0;
  std::int32_t makespan = 1;
  for (std::int32_t k = 0; k < MaxCount; ++k) {
    const TMachine &machine = model.Machines[k];
    const TScheduleItem *last = nullptr;
    for (const TScheduleItem *i = machine.FirstItem.get(); i;
         i = i->Next.get()) {
      const Item item{k, i->Part, i->Start, i->Finish};
      if (item.Part < 0 || item.Part >= MaxCount) {
        return "item of no part" + Where(item);
      }
      if (!byMachine[k].empty() && item.Start < byMachine[k].back().Finish) {
        return "overlap on a machine" + Where(item);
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

  std::vector<Item> byPart[MaxCount];
  for (const auto &items : byMachine) {
    for (const Item &item : items) {
      if (!finishes.contains(item.Start)) {
        return "start at neither 0 nor a finish" + Where(item);
      }
      byPart[item.Part].push_back(item);
    }
  }
  for (std::int32_t p = 0; p < MaxCount; ++p) {
    const TPart &part = model.Parts[p];
    if (part.CurrentOp) {
      return "part " + std::to_string(p + 1) + " left unfinished";
    }
    auto &items = byPart[p];
    std::sort(items.begin(), items.end(),
              [](const Item &a, const Item &b) { return a.Start < b.Start; });
    std::size_t n = 0;
    std::int32_t ready = 0;
    for (const TOperation *op = part.FirstOp.get(); op;
         op = op->Next.get(), ++n) {
      if (n == items.size()) {
        return "operation " + std::to_string(n + 1) + " of part " +
               std::to_string(p + 1) + " never scheduled";
      }
      const Item &item = items[n];
      if (item.Machine != op->Machine || item.Finish - item.Start != op->Time) {
        return "operation out of route order" + Where(item);
      }
      if (item.Start < ready) {
        return "operation before its predecessor finished" + Where(item);
      }
      if (!BusyThroughout(byMachine[item.Machine], ready, item.Start)) {
        return "machine idle while the part waited" + Where(item);
      }
      ready = item.Finish;
    }
    if (n != items.size()) {
      return "part " + std::to_string(p + 1) + " scheduled more than once";
    }
  }
  return {};
}

} // namespace shop
