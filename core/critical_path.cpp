#include "critical_path.h"

#include "messages.h"

#include <algorithm>
#include <cstddef>
#include <span>

namespace shop {

namespace {

constexpr const char *LinkWord(ChainLink link) {
  switch (link) {
  case ChainLink::Start:
    return "start";
  case ChainLink::Route:
    return "route";
  case ChainLink::Machine:
    break;
  }
  return "machine";
}

} // namespace

std::vector<ChainOperation> CriticalPath(const ShopModel &model) {
  const Instance &shop = model.Shop;
  const Timetable &schedule = model.Schedule;
  const auto finish = [&](std::uint32_t op) {
    return schedule.Starts[op] + shop.Operations[op].Duration;
  };
  // A machine's last operation is the one of it that ends latest: the
  // chain ends on the first machine whose last ends at the makespan.
  std::int32_t machine = 0;
  while (machine < schedule.MachineCount() &&
         (schedule.OnMachine(machine).empty() ||
          finish(schedule.OnMachine(machine).back()) != schedule.Makespan)) {
    ++machine;
  }
  if (machine == schedule.MachineCount()) {
    return {};
  }
  // Walked back from the end along the schedule's own links: the part's
  // previous operation, else the machine's, that ends where this starts.
  std::vector<ChainOperation> chain;
  std::uint32_t op = schedule.OnMachine(machine).back();
  for (;;) {
    const Time start = schedule.Starts[op];
    const std::int32_t part = PartOf(shop, op);
    const Operation &operation = shop.Operations[op];
    ChainOperation &link = chain.emplace_back();
    link.Operation = {part + 1, operation.Step, operation.Machine + 1, start,
                      finish(op)};
    if (start == 0) {
      break;
    }
    if (op > shop.PartBegin[static_cast<std::size_t>(part)] &&
        finish(op - 1) == start) {
      link.Link = ChainLink::Route;
      --op;
      continue;
    }
    // Starts on one machine rise, one at a time.
    const std::span<const std::uint32_t> on =
        schedule.OnMachine(operation.Machine);
    const auto at = std::lower_bound(on.begin(), on.end(), start,
                                     [&schedule](std::uint32_t o, Time t) {
                                       return schedule.Starts[o] < t;
                                     });
    if (at == on.begin() || finish(*(at - 1)) != start) {
      break;
    }
    link.Link = ChainLink::Machine;
    op = *(at - 1);
  }
  std::reverse(chain.begin(), chain.end());
  return chain;
}

std::string CriticalPathCsv(const ShopModel &model) {
  std::string text = std::string(messages::ScheduleCsvHeader) + ",link\n";
  for (const ChainOperation &op : CriticalPath(model)) {
    text += ScheduleCsvFields(op.Operation) + ',' + LinkWord(op.Link) + '\n';
  }
  return text;
}

} // namespace shop
