#include "dispatch_trace.h"

#include "source_loader.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <utility>

namespace shop {

namespace {

// The position of op in its part's list.
int IndexOf(const TPart &part, const TOperation *op) {
  int n = 0;
  for (const TOperation *at = part.FirstOp.get(); at != op;
       at = at->Next.get()) {
    ++n;
  }
  return n;
}

} // namespace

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

TraceRecorder::TraceRecorder(const ShopModel &model)
    : Steps(StepsOfOperations(model)) {
  // Each operation is queued, started and finished once.
  std::size_t operations = 0;
  for (const TPart &part : model.Parts) {
    for (const TOperation *op = part.FirstOp.get(); op; op = op->Next.get()) {
      ++operations;
    }
  }
  Rows.reserve(3 * operations);
}

void TraceRecorder::Notice(const ShopModel &model, const DispatchEvent &event) {
  const TPart &part = model.Parts[event.Part];
  TraceRow row;
  row.Event = event.Kind;
  row.Time = event.Time;
  row.Machine = event.Machine + 1;
  row.Part = event.Part + 1;
  row.Step = Steps.Of[event.Part][IndexOf(part, event.Operation)];
  row.Key = part.Key;
  row.Duration = event.Operation->Time;
  if (event.Kind == DispatchEventKind::Queued && event.Rival != SlotCount) {
    const TPart &rival = model.Parts[event.Rival];
    row.Rival = event.Rival + 1;
    row.RivalKey = rival.Key;
    row.RivalDuration = rival.CurrentOp->Time;
  }
  const TMachine &machine = model.Machines[event.Machine];
  for (std::uint8_t slot = machine.QueueHead; slot != machine.QueueTail;
       slot = NextSlot(slot)) {
    row.Queue[row.QueueLength++] =
        static_cast<std::uint8_t>(machine.Queue[slot] + 1);
  }
  Rows.push_back(row);
}

LoadError TraceSchedule(ShopModel &model, DispatchTrace &trace) {
  TraceRecorder recorder(model);
  LoadError error = Schedule(model, recorder);
  trace = std::move(recorder.Rows);
  return error;
}

DispatchTrace TraceOf(const ShopModel &scheduled) {
  ShopModel again;
  again.SourceTables = scheduled.SourceTables;
  // Tables that built and scheduled once do so again; should they not,
  // there is nothing to tell.
  DispatchTrace trace;
  if (BuildOperations(again) || TraceSchedule(again, trace)) {
    return {};
  }
  return trace;
}

std::vector<std::int32_t> EventTimes(const DispatchTrace &trace) {
  std::vector<std::int32_t> times;
  for (const TraceRow &row : trace) {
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

std::vector<const TraceRow *> QueueAfter(const DispatchTrace &trace,
                                         std::int32_t machine,
                                         std::int32_t time) {
  // The machine's last event by then left its queue as it stands; each
  // part in it joined at its latest queued row there.
  const TraceRow *last = nullptr;
  for (const TraceRow &row : trace) {
    if (row.Time > time) {
      break;
    }
    if (row.Machine == machine) {
      last = &row;
    }
  }
  std::vector<const TraceRow *> waiting;
  if (!last) {
    return waiting;
  }
  for (const std::uint8_t part : last->Waiting()) {
    const TraceRow *joined = nullptr;
    for (const TraceRow *row = &trace.front(); row <= last; ++row) {
      if (row->Event == DispatchEventKind::Queued && row->Part == part &&
          row->Machine == machine) {
        joined = row;
      }
    }
    waiting.push_back(joined);
  }
  return waiting;
}

const TraceRow *LastChoice(const DispatchTrace &trace, std::int32_t time) {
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
  // A row is at most 8 numbers of 11 characters and a word, in one piece:
  // built in place, without a string for each number.
  text.reserve(text.size() + trace.size() * 40);
  char field[16];
  const auto append = [&text, &field](std::int32_t number, char after) {
    char *end = std::to_chars(field, field + sizeof field - 1, number).ptr;
    *end++ = after;
    text.append(field, end);
  };
  for (const TraceRow &row : trace) {
    append(row.Time, ',');
    text += EventWord(row.Event);
    text += ',';
    append(row.Machine, ',');
    append(row.Part, ',');
    append(row.Step, ',');
    append(row.Key, ',');
    append(row.Duration, ',');
    for (std::size_t i = 0; i < row.QueueLength; ++i) {
      append(row.Queue[i], i + 1 < row.QueueLength ? ' ' : '\n');
    }
    if (row.QueueLength == 0) {
      text += '\n';
    }
  }
  return text;
}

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
