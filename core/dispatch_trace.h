// The dispatch event by event, as the simulation itself makes it: for
// `--trace`, and for what the window tells of each decision.
#pragma once

#include "dispatch.h"
#include "schedule_table.h"
#include "shop_model.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace shop {

// One event. Machine, part and the parts in the queue are 1-based; Step is
// the route step as ScheduleRows gives it.
struct TraceRow {
  DispatchEventKind Event = DispatchEventKind::Queued;
  std::int32_t Time = 0;
  std::int32_t Machine = 0;
  std::int32_t Part = 0;
  std::int32_t Step = 0;
  std::int32_t Key = 0;
  std::int32_t Duration = 0; // the operation's time
  // Queued: the part the rule put behind this one in the same pass (0:
  // none joined after it), with its key and its operation's time.
  std::int32_t Rival = 0;
  std::int32_t RivalKey = 0;
  std::int32_t RivalDuration = 0;
  // The machine's queue after the event, head first; a queue holds at most
  // nine parts.
  std::uint8_t QueueLength = 0;
  std::uint8_t Queue[SlotCount - 1] = {};

  [[nodiscard]] std::span<const std::uint8_t> Waiting() const {
    return {Queue, QueueLength};
  }
};

using DispatchTrace = std::vector<TraceRow>;

// Records every event of one run into Rows. Made on the loaded model,
// before it is dispatched.
class TraceRecorder final : public DispatchObserver {
public:
  explicit TraceRecorder(const ShopModel &model);
  void Notice(const ShopModel &model, const DispatchEvent &event) override;

  DispatchTrace Rows;

private:
  OperationSteps Steps;
};

// Schedule, recording it into trace; Schedule's error, the trace then
// ending where the run stopped.
[[nodiscard]] LoadError TraceSchedule(ShopModel &model, DispatchTrace &trace);
// The trace of a model that was scheduled without one: its tables loaded
// and dispatched again, as the same simulation makes the same schedule.
DispatchTrace TraceOf(const ShopModel &scheduled);

// What the trace says at a time: the times at which anything happens, in
// order; the row of an operation's joining its queue (part and step
// 1-based; null for none); a machine's queue (1-based) once everything at
// time has happened, as the rows of its parts' joining it, head first; and
// the last decision of the rule by then between two parts, a queued row
// with a rival (null before the first).
std::vector<std::int32_t> EventTimes(const DispatchTrace &trace);
const TraceRow *QueuedRow(const DispatchTrace &trace, std::int32_t part,
                          std::int32_t step);
std::vector<const TraceRow *>
QueueAfter(const DispatchTrace &trace, std::int32_t machine, std::int32_t time);
const TraceRow *LastChoice(const DispatchTrace &trace, std::int32_t time);

// "queued", "started" or "finished", as the CSV says it.
const char *EventWord(DispatchEventKind kind);

// ASCII CSV with LF ends: the header line
// "time,event,machine,part,step,key,duration,queue", then a line per row;
// the queue's parts are separated by single spaces.
std::string TraceCsv(const DispatchTrace &trace);

// Why a queued part went before its rival: the first of the rule's
// comparisons that told them apart.
enum class ChoiceReason : std::uint8_t {
  Alone, // no rival
  HigherKey,
  ShorterOperation,
  LowerNumber,
};
ChoiceReason ReasonOf(const TraceRow &queued);

} // namespace shop
