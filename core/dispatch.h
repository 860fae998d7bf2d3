// The instance to its schedule: the rule's priority, the dispatching
// simulation, and the figures the chart is scaled by.
#pragma once

#include "shop_model.h"

#include <cstdint>
#include <vector>

namespace shop {

// No part: an event without a rival.
inline constexpr std::int32_t NoPart = -1;

// The order in which parts that reach one machine at the same moment join
// its queue: the higher key first (the 1-based position of the part's first
// longest operation, 0 for a part without any), then the shorter operation,
// then the lower part number. The dispatcher only asks it.
class PriorityRule {
public:
  explicit PriorityRule(const Instance &instance);
  [[nodiscard]] std::int32_t Key(std::int32_t part) const {
    return Keys[static_cast<std::size_t>(part)];
  }
  // Whether part a, about to do operation opA (an index into the
  // instance's), joins before part b about to do opB.
  [[nodiscard]] bool Before(std::int32_t a, std::uint32_t opA, std::int32_t b,
                            std::uint32_t opB) const;

private:
  const Instance &Shop;
  std::vector<std::int32_t> Keys;
};

// What the simulation does, one event at a time, in the order it does it:
// at each moment, the operations that finish then (by machine), the parts
// that join a queue (machine by machine, in the rule's order), then the
// operations that start (by machine).
enum class DispatchEventKind : std::uint8_t { Queued, Started, Finished };

struct DispatchEvent {
  DispatchEventKind Kind = DispatchEventKind::Queued;
  Time At = 0;                 // when it happens
  std::int32_t Machine = 0;    // 0-based
  std::int32_t Part = 0;       // 0-based
  std::uint32_t Operation = 0; // the part's, an index into the instance's
  // Queued only: the part that joins next at the same machine at the same
  // moment, the one the rule put behind this one (NoPart when none did),
  // and the operation it is about to do.
  std::int32_t Rival = NoPart;
  std::uint32_t RivalOperation = 0;
};

// Told of every event as it happens; Finished once per operation.
class DispatchObserver {
public:
  DispatchObserver() = default;
  DispatchObserver(const DispatchObserver &) = delete;
  DispatchObserver &operator=(const DispatchObserver &) = delete;
  virtual ~DispatchObserver() = default;
  virtual void Notice(const DispatchEvent &event) = 0;
};

// The simulation of the rule on instance into schedule, figures included:
// each machine's queue first in first out; a machine free with parts
// waiting starts the head at once. Stops with messages::TimeTooLarge where
// an operation would finish at the instance's horizon or later, a time the
// clock never reaches; the schedule is then empty. Without an observer no
// event is built at all.
[[nodiscard]] LoadError Dispatch(const Instance &instance, Timetable &schedule);
[[nodiscard]] LoadError Dispatch(const Instance &instance, Timetable &schedule,
                                 DispatchObserver &observer);
// The model's instance into the model's schedule.
[[nodiscard]] LoadError Schedule(ShopModel &model);
[[nodiscard]] LoadError Schedule(ShopModel &model, DispatchObserver &observer);

// UsedMachines and Makespan of a schedule whose starts and machine orders
// are set.
void ComputeFigures(const Instance &instance, Timetable &schedule);

} // namespace shop
