/*
 * Turns the dispatcher's events into rows and answers questions about the run from those rows
 * alone. A recorder observing the simulation appends one row per event, so the rows stand in the
 * order things happened. Queues are not stored: QueueReplay rebuilds them from the rows, which
 * must be taken in trace order from the first. Parts, machines and rivals count from 1 here, which
 * leaves 0 to mean none.
 */
#include "dispatch_trace.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <utility>

namespace shop {

const char *EventWord(DispatchEventKind kind) {
  switch (kind) {
  case DispatchEventKind::Queued:
    return "queued";
  case DispatchEventKind::Started:
    return "started";
  case DispatchEventKind::Finished:
    break;
  }
  return "finished";
}

TraceRecorder::TraceRecorder(const Instance &instance, RuleKind rule)
    : Shop(instance), Rule(instance, rule) {
  // Each operation is queued, started and finished once.
  Rows.reserve(3 * instance.Operations.size());
}

// The figures come from the recorder's own PriorityRule, so it must be built with the rule of the
// run it observes, or the keys will not match the decisions.
void TraceRecorder::Notice(const DispatchEvent &event) {
  const Operation &op = Shop.Operations[event.Operation];
  TraceRow row;
  row.Event = event.Kind;
  row.Time = event.At;
  row.Machine = event.Machine + 1;
  row.Part = event.Part + 1;
  row.Step = op.Step;
  row.Key = Rule.Figure(event.Part, event.Operation);
  row.Duration = op.Duration;
  if (event.Kind != DispatchEventKind::Finished && event.Rival != NoPart) {
    row.Rival = event.Rival + 1;
    row.RivalKey = Rule.Figure(event.Rival, event.RivalOperation);
    row.RivalDuration = Shop.Operations[event.RivalOperation].Duration;
  }
  Rows.push_back(row);
}

// Numbers are 1-based and index the lists directly, hence one slot more than the largest.
QueueReplay::QueueReplay(const DispatchTrace &trace) {
  std::int32_t parts = 0;
  std::int32_t machines = 0;
  for (const TraceRow &row : trace) {
    parts = std::max(parts, row.Part);
    machines = std::max(machines, row.Machine);
  }
  Next.assign(static_cast<std::size_t>(parts) + 1, 0);
  Previous.assign(static_cast<std::size_t>(parts) + 1, 0);
  Head.assign(static_cast<std::size_t>(machines) + 1, 0);
  Tail.assign(static_cast<std::size_t>(machines) + 1, 0);
}

// The queues are doubly linked lists through the parts, so a part leaves from the middle without a
// search: with 3, 5, 2 waiting, starting 5 makes Next[3] 2 and Previous[2] 3. One pair of links
// per part is enough because a part waits at one machine at a time.
void QueueReplay::Take(const TraceRow &row) {
  const auto m = static_cast<std::size_t>(row.Machine);
  const auto part = static_cast<std::size_t>(row.Part);
  if (row.Event == DispatchEventKind::Queued) {
    (Head[m] == 0 ? Head[m] : Next[static_cast<std::size_t>(Tail[m])]) =
        row.Part;
    Previous[part] = Tail[m];
    Tail[m] = row.Part;
  } else if (row.Event == DispatchEventKind::Started) {
    const std::int32_t before = Previous[part];
    const std::int32_t after = Next[part];
    (before == 0 ? Head[m] : Next[static_cast<std::size_t>(before)]) = after;
    (after == 0 ? Tail[m] : Previous[static_cast<std::size_t>(after)]) = before;
    // Joining at the back sets no Next, so a link left over here would tie the part's next queue
    // to this one.
    Next[part] = 0;
    Previous[part] = 0;
  }
}

std::vector<std::int32_t> QueueReplay::Waiting(std::int32_t machine) const {
  std::vector<std::int32_t> parts;
  ForEachWaiting(machine,
                 [&parts](std::int32_t part) { parts.push_back(part); });
  return parts;
}

LoadError TraceSchedule(ShopModel &model, DispatchTrace &trace, RuleKind rule) {
  TraceRecorder recorder(model.Shop, rule);
  LoadError error = Schedule(model, recorder, rule);
  // The rows are taken over even on an error, so the events up to the stop are kept.
  trace = std::move(recorder.Rows);
  return error;
}

DispatchTrace TraceOf(const ShopModel &scheduled, RuleKind rule) {
  // An instance that scheduled once does so again; should it not, there is
  // nothing to tell.
  TraceRecorder recorder(scheduled.Shop, rule);
  Timetable again;
  if (Dispatch(scheduled.Shop, again, recorder, rule)) {
    return {};
  }
  return std::move(recorder.Rows);
}

std::vector<Time> EventTimes(const DispatchTrace &trace) {
  std::vector<Time> times;
  for (const TraceRow &row : trace) {
    // Comparing with the last time alone is enough because equal times stand together: 0, 0, 4, 4,
    // 7 gives 0, 4, 7.
    if (times.empty() || times.back() != row.Time) {
      times.push_back(row.Time);
    }
  }
  return times;
}

const TraceRow *QueuedRow(const DispatchTrace &trace, std::int32_t part,
                          std::int32_t step) {
  const auto row = std::find_if(
      trace.begin(), trace.end(), [part, step](const TraceRow &event) {
        return event.Event == DispatchEventKind::Queued && event.Part == part &&
               event.Step == step;
      });
  return row == trace.end() ? nullptr : &*row;
}

std::vector<std::vector<const TraceRow *>>
QueuesAfter(const DispatchTrace &trace, Time time) {
  // Each part waiting joined at its latest queued row.
  QueueReplay queues(trace);
  std::int32_t machines = 0;
  std::vector<const TraceRow *> joined;
  for (const TraceRow &row : trace) {
    machines = std::max(machines, row.Machine);
    // Later rows are skipped rather than ending the loop, so that machines first used after time
    // still get their empty queue in the result.
    if (row.Time > time) {
      continue;
    }
    queues.Take(row);
    if (row.Event == DispatchEventKind::Queued) {
      const auto part = static_cast<std::size_t>(row.Part);
      joined.resize(std::max(joined.size(), part + 1));
      // A part queues once per operation, so a later row replaces the earlier one.
      joined[part] = &row;
    }
  }
  std::vector<std::vector<const TraceRow *>> waiting(
      static_cast<std::size_t>(machines) + 1);
  for (std::int32_t m = 1; m <= machines; ++m) {
    queues.ForEachWaiting(m, [&](std::int32_t part) {
      waiting[static_cast<std::size_t>(m)].push_back(
          joined[static_cast<std::size_t>(part)]);
    });
  }
  return waiting;
}

std::vector<std::int32_t> QueueAfterRow(const DispatchTrace &trace,
                                        const TraceRow &row) {
  QueueReplay queues(trace);
  // The end is found by address, so row must be an element of trace and not a copy.
  for (const TraceRow *at = trace.data(); at <= &row; ++at) {
    if (at->Machine == row.Machine) {
      queues.Take(*at);
    }
  }
  return queues.Waiting(row.Machine);
}

const TraceRow *LastChoice(const DispatchTrace &trace, Time time) {
  const TraceRow *choice = nullptr;
  for (const TraceRow &row : trace) {
    if (row.Time > time) {
      break;
    }
    if (row.Event == DispatchEventKind::Queued && row.Rival != 0) {
      choice = &row;
    }
  }
  return choice;
}

std::string TraceCsv(const DispatchTrace &trace) {
  std::string text = "time,event,machine,part,step,key,duration,queue\n";
  // Built in place, without a string for each number.
  text.reserve(text.size() + trace.size() * 40);
  // A 64-bit number takes at most 20 characters with its sign, which leaves room for the one put
  // after it.
  char field[24];
  const auto append = [&text, &field](std::int64_t number, char after) {
    char *end = std::to_chars(field, field + sizeof field - 1, number).ptr;
    *end++ = after;
    text.append(field, end);
  };
  QueueReplay queues(trace);
  for (const TraceRow &row : trace) {
    // Taken before the row is written, so the last column shows the queue the event leaves behind.
    queues.Take(row);
    append(row.Time, ',');
    text += EventWord(row.Event);
    text += ',';
    append(row.Machine, ',');
    append(row.Part, ',');
    append(row.Step, ',');
    append(row.Key, ',');
    append(row.Duration, ',');
    bool first = true;
    queues.ForEachWaiting(row.Machine, [&](std::int32_t part) {
      if (!first) {
        text += ' ';
      }
      first = false;
      // append always adds a character, so a filler goes in and is taken off again; parts 3 and 5
      // come out as "3 5".
      append(part, '\0');
      text.pop_back();
    });
    text += '\n';
  }
  return text;
}

// Inequality is test enough: the rule already put this part first, so a different key must be the
// higher one. Arrival is not compared since both joined at the same moment. Equal keys with times
// 4 and 6 give ShorterOperation.
ChoiceReason ReasonOf(const TraceRow &queued) {
  if (queued.Rival == 0) {
    return ChoiceReason::Alone;
  }
  if (queued.Key != queued.RivalKey) {
    return ChoiceReason::HigherKey;
  }
  return queued.Duration != queued.RivalDuration
             ? ChoiceReason::ShorterOperation
             : ChoiceReason::LowerNumber;
}

} // namespace shop
