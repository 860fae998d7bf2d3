// Operation lists to schedules: priority keys, the dispatching simulation,
// and the two figures the chart is scaled by.
#pragma once

#include "shop_model.h"

#include <cstdint>

namespace shop {

void ComputeKeys(ShopModel &model);
// The part to queue next at machine (0-based), or SlotCount for none.
std::int32_t SelectPart(const ShopModel &model, std::int32_t machine);

// What the simulation does, one event at a time, in the order it does it.
enum class DispatchEventKind : std::uint8_t { Queued, Started, Finished };

struct DispatchEvent {
  DispatchEventKind Kind = DispatchEventKind::Queued;
  std::int32_t Time = 0;
  std::int32_t Machine = 0;              // 0-based
  std::int32_t Part = 0;                 // 0-based
  const TOperation *Operation = nullptr; // the part's, at that machine
  // Queued only: the part that joins next at the same machine in the same
  // pass, the one the rule put behind this one; SlotCount when none did.
  std::int32_t Rival = SlotCount;
};

// Told of every event once the model has taken it in: after a Queued or a
// Started event the machine's queue is as the event left it. Finished is
// told once per operation.
class DispatchObserver {
public:
  DispatchObserver() = default;
  DispatchObserver(const DispatchObserver &) = delete;
  DispatchObserver &operator=(const DispatchObserver &) = delete;
  virtual ~DispatchObserver() = default;
  virtual void Notice(const ShopModel &model, const DispatchEvent &event) = 0;
};

// The simulation; without an observer it does nothing more than fill the
// schedules. Stops with messages::TimeTooLarge where an operation would
// finish at FarFuture or later, a time the clock never reaches; the
// schedules are then incomplete.
[[nodiscard]] LoadError RunDispatch(ShopModel &model);
[[nodiscard]] LoadError RunDispatch(ShopModel &model,
                                    DispatchObserver &observer);
// UsedMachines and Makespan from the schedules.
void ComputeFigures(ShopModel &model);
// ComputeKeys, RunDispatch, ComputeFigures; after RunDispatch's error, the
// figures are left as they were.
[[nodiscard]] LoadError Schedule(ShopModel &model);
[[nodiscard]] LoadError Schedule(ShopModel &model, DispatchObserver &observer);

} // namespace shop
