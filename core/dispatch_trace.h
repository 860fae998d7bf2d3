// The dispatch event by event, as the simulation itself makes it: for
// `--trace`, and for what the window tells of each decision.
#pragma once

#include "dispatch.h"
#include "shop_model.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace shop {

// One event. Machine and part are 1-based; Step is the operation's, as the
// instance numbers it. The queue an event leaves is not kept here, where a
// large shop's queues would not fit: QueueReplay replays it from the rows.
struct TraceRow {
  shop::Time Time = 0;
  shop::Time Duration = 0; // the operation's time
  // Queued: the part the rule put behind this one at the same moment (0:
  // none joined after it); Started: the one it would have taken next (0:
  // none waited); with its key and its operation's time.
  shop::Time RivalDuration = 0;
  // The rule's figure (PriorityRule::Figure): this program's key.
  shop::Time Key = 0;
  shop::Time RivalKey = 0;
  std::int32_t Machine = 0;
  std::int32_t Part = 0;
  std::int32_t Step = 0;
  std::int32_t Rival = 0;
  DispatchEventKind Event = DispatchEventKind::Queued;
};

using DispatchTrace = std::vector<TraceRow>;

// Records every event of one run of rule into Rows.
class TraceRecorder final : public DispatchObserver {
public:
  explicit TraceRecorder(const Instance &instance,
                         RuleKind rule = RuleKind::Program);
  void Notice(const DispatchEvent &event) override;

  DispatchTrace Rows;

private:
  const Instance &Shop;
  PriorityRule Rule;
};

// Each machine's queue as the rows leave it, taken one row after another
// from the first: a part joins at its Queued row, at the back, and leaves
// at its Started one, from wherever the rule took it.
class QueueReplay {
public:
  explicit QueueReplay(const DispatchTrace &trace);
  void Take(const TraceRow &row);
  // Machine's (1-based) waiting parts (1-based), head first.
  [[nodiscard]] std::vector<std::int32_t> Waiting(std::int32_t machine) const;
  template <class Visit>
  void ForEachWaiting(std::int32_t machine, Visit visit) const {
    for (std::int32_t part = Head[static_cast<std::size_t>(machine)]; part != 0;
         part = Next[static_cast<std::size_t>(part)]) {
      visit(part);
    }
  }

private:
  // 1-based part numbers, 0 for none: Next of a waiting part is the one
  // behind it, Previous the one before it.
  std::vector<std::int32_t> Next;
  std::vector<std::int32_t> Previous;
  std::vector<std::int32_t> Head;
  std::vector<std::int32_t> Tail;
};

// Schedule by rule, recording it into trace; Schedule's error, the trace
// then ending where the run stopped.
[[nodiscard]] LoadError TraceSchedule(ShopModel &model, DispatchTrace &trace,
                                      RuleKind rule = RuleKind::Program);
// The trace of a model that was scheduled by rule without one: dispatched
// again, as the same simulation makes the same schedule.
DispatchTrace TraceOf(const ShopModel &scheduled,
                      RuleKind rule = RuleKind::Program);

// What the trace says at a time: the times at which anything happens, in
// order; the row of an operation's joining its queue (part and step
// 1-based; null for none); every machine's queue once everything at time
// has happened, as the rows of its parts' joining it, head first (indexed
// by the 1-based machine, 0 unused), in one replay; and the last decision
// of the rule by then between two parts, a queued row with a rival (null
// before the first).
std::vector<shop::Time> EventTimes(const DispatchTrace &trace);
const TraceRow *QueuedRow(const DispatchTrace &trace, std::int32_t part,
                          std::int32_t step);
std::vector<std::vector<const TraceRow *>>
QueuesAfter(const DispatchTrace &trace, shop::Time time);
// The parts (1-based) waiting at row's machine once row has happened, head
// first; row is one of trace's.
std::vector<std::int32_t> QueueAfterRow(const DispatchTrace &trace,
                                        const TraceRow &row);
const TraceRow *LastChoice(const DispatchTrace &trace, shop::Time time);

// "queued", "started" or "finished", as the CSV says it.
const char *EventWord(DispatchEventKind kind);

// ASCII CSV with LF ends: the header line
// "time,event,machine,part,step,key,duration,queue", then a line per row;
// the queue's parts are separated by single spaces.
std::string TraceCsv(const DispatchTrace &trace);

// Why a part queued by this program's rule went before its rival: the
// first of the rule's comparisons that told them apart.
ChoiceReason ReasonOf(const TraceRow &queued);

} // namespace shop
