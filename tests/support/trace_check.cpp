#include "trace_check.h"

#include "schedule_table.h"

#include <algorithm>
#include <deque>
#include <map>
#include <utility>

namespace shop {

namespace {

std::string Where(std::size_t index, const TraceRow &row) {
  return " (row " + std::to_string(index + 1) + ": " + EventWord(row.Event) +
         " at " + std::to_string(row.Time) + ", part " +
         std::to_string(row.Part) + " on machine " +
         std::to_string(row.Machine) + ")";
}

// Whether next may follow row in the simulation's passes: within a pass,
// queued, then started, then finished, each by machine; the clock moves on
// only to a finish, and a pass that finishes something is followed by one
// at that time.
bool MayFollow(const TraceRow &row, const TraceRow &next) {
  using enum DispatchEventKind;
  if (next.Time != row.Time) {
    return next.Time > row.Time && next.Event == Finished;
  }
  switch (row.Event) {
  case Queued:
    return next.Event == Started ||
           (next.Event == Queued && next.Machine >= row.Machine);
  case Started:
    return next.Event == Started && next.Machine > row.Machine;
  case Finished:
    break;
  }
  return next.Event != Finished || next.Machine > row.Machine;
}

// Whether the rule puts a before its rival b.
bool Precedes(const TraceRow &a, const TraceRow &b) {
  if (a.Key != b.Key) {
    return a.Key > b.Key;
  }
  if (a.Duration != b.Duration) {
    return a.Duration < b.Duration;
  }
  return a.Part < b.Part;
}

// The rows of the schedule, by part and start.
std::vector<ScheduledOperation> ByPart(const ShopModel &model) {
  std::vector<ScheduledOperation> rows = ScheduleRows(model);
  std::sort(rows.begin(), rows.end(),
            [](const ScheduledOperation &a, const ScheduledOperation &b) {
              return std::pair(a.Part, a.Start) < std::pair(b.Part, b.Start);
            });
  return rows;
}

} // namespace

std::string CheckTrace(const ShopModel &model, const DispatchTrace &trace) {
  const std::vector<ScheduledOperation> rows = ByPart(model);
  // Per operation (part, step): its row and the trace's events so far.
  struct Seen {
    std::size_t Row = 0;
    int Events = 0; // 1 queued, 2 started, 3 finished
  };
  std::map<std::pair<std::int32_t, std::int32_t>, Seen> seen;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    seen[{rows[i].Part, rows[i].Step}].Row = i;
  }
  std::deque<std::uint8_t> queues[SlotCount];
  for (std::size_t i = 0; i < trace.size(); ++i) {
    const TraceRow &row = trace[i];
    const std::string where = Where(i, row);
    if (i == 0 ? row.Time != 0 || row.Event != DispatchEventKind::Queued
               : !MayFollow(trace[i - 1], row)) {
      return "out of the passes' order" + where;
    }
    if (row.Machine < 1 || row.Machine > SlotCount || row.Part < 1 ||
        row.Part > SlotCount) {
      return "no such machine or part" + where;
    }
    const auto found = seen.find({row.Part, row.Step});
    if (found == seen.end()) {
      return "an operation the schedule does not have" + where;
    }
    const ScheduledOperation &op = rows[found->second.Row];
    if (op.Machine != row.Machine || op.Finish - op.Start != row.Duration ||
        row.Key != model.Parts[row.Part - 1].Key) {
      return "machine, time or key differs from the schedule's" + where;
    }
    std::deque<std::uint8_t> &queue = queues[row.Machine - 1];
    int &events = found->second.Events;
    switch (row.Event) {
    case DispatchEventKind::Queued: {
      // An idle part joins in the very next pass: when its previous
      // operation ends, or at 0.
      const bool first =
          found->second.Row == 0 || rows[found->second.Row - 1].Part != op.Part;
      if (events != 0 ||
          row.Time != (first ? 0 : rows[found->second.Row - 1].Finish)) {
        return "queued twice, or not as soon as it was ready" + where;
      }
      queue.push_back(static_cast<std::uint8_t>(row.Part));
      const bool joinedNext = i + 1 < trace.size() &&
                              trace[i + 1].Event == DispatchEventKind::Queued &&
                              trace[i + 1].Machine == row.Machine &&
                              trace[i + 1].Time == row.Time;
      if (joinedNext != (row.Rival != 0) ||
          (joinedNext && (trace[i + 1].Part != row.Rival ||
                          trace[i + 1].Key != row.RivalKey ||
                          trace[i + 1].Duration != row.RivalDuration ||
                          !Precedes(row, trace[i + 1])))) {
        return "not the rule's order among those joining together, or not "
               "the next for its rival" +
               where;
      }
      break;
    }
    case DispatchEventKind::Started:
      if (events != 1 || queue.empty() || queue.front() != row.Part ||
          row.Time != op.Start) {
        return "started but not the head of its queue, or not as scheduled" +
               where;
      }
      queue.pop_front();
      break;
    case DispatchEventKind::Finished:
      if (events != 2 || row.Time != op.Finish) {
        return "finished but not once, or not as scheduled" + where;
      }
      break;
    }
    ++events;
    if (!std::equal(queue.begin(), queue.end(), row.Waiting().begin(),
                    row.Waiting().end())) {
      return "the queue differs from its events'" + where;
    }
  }
  for (const auto &[operation, state] : seen) {
    if (state.Events != 3) {
      return "part " + std::to_string(operation.first) + "'s step " +
             std::to_string(operation.second) +
             " not queued, started and finished";
    }
  }
  return {};
}

std::string CheckCriticalPath(const ShopModel &model,
                              const std::vector<ChainOperation> &chain) {
  const std::vector<ScheduledOperation> rows = ScheduleRows(model);
  if (rows.empty() || chain.empty()) {
    return rows.empty() == chain.empty() ? "" : "a chain only one side has";
  }
  if (chain.front().Operation.Start != 0 ||
      chain.front().Link != ChainLink::Start ||
      chain.back().Operation.Finish != model.Makespan) {
    return "not from 0 to the makespan";
  }
  // No row of the same part (or machine) starts between two of the chain.
  const auto nothingBetween = [&rows](const ScheduledOperation &before,
                                      const ScheduledOperation &after,
                                      bool samePart) {
    return std::none_of(
        rows.begin(), rows.end(), [&](const ScheduledOperation &row) {
          return (samePart ? row.Part == after.Part
                           : row.Machine == after.Machine) &&
                 row.Start > before.Start && row.Start < after.Start;
        });
  };
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const ScheduledOperation &op = chain[i].Operation;
    const std::string where = " (chain's operation " + std::to_string(i + 1) +
                              ": part " + std::to_string(op.Part) +
                              " on machine " + std::to_string(op.Machine) +
                              " at " + std::to_string(op.Start) + ")";
    if (std::none_of(rows.begin(), rows.end(),
                     [&op](const ScheduledOperation &row) {
                       return row.Part == op.Part && row.Step == op.Step &&
                              row.Machine == op.Machine &&
                              row.Start == op.Start && row.Finish == op.Finish;
                     })) {
      return "not an operation of the schedule" + where;
    }
    if (i == 0) {
      continue;
    }
    const ScheduledOperation &before = chain[i - 1].Operation;
    const bool linked =
        op.Start == before.Finish &&
        (chain[i].Link == ChainLink::Route
             ? before.Part == op.Part && nothingBetween(before, op, true)
             : chain[i].Link == ChainLink::Machine &&
                   before.Machine == op.Machine &&
                   nothingBetween(before, op, false));
    if (!linked) {
      return "not linked to the operation before it as its link says" + where;
    }
  }
  return {};
}

} // namespace shop
