#include "dispatch_trace.h"

#include <charconv>
#include <cstddef>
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

constexpr const char *EventWord(DispatchEventKind kind) {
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

} // namespace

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
  if (event.Kind == DispatchEventKind::Queued && event.Rival != MaxCount) {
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

DispatchTrace TraceSchedule(ShopModel &model) {
  TraceRecorder recorder(model);
  Schedule(model, recorder);
  return std::move(recorder.Rows);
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
