/*
 * Replays a recorded dispatch, and walks a critical path, against the finished schedule; the
 * result is the first contradiction as text, or an empty string. Both checks take their truth from
 * ScheduleRows, re-sorted by ByPart where a part's previous operation is needed. While it reads
 * the trace, CheckTrace keeps an event count for each operation and a queue of parts for each
 * machine. It tests row order, then ranges, then the operation's data, then the event itself,
 * because the later steps index by what the earlier ones have checked.
 */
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
  // Only a finish can move the clock: after a start at 5, a finish at 8 may come, but not a queued
  // or started row at 8.
  if (next.Time != row.Time) {
    return next.Time > row.Time && next.Event == Finished;
  }
  switch (row.Event) {
  case Queued:
    // The same machine may repeat, as several parts can join one queue at once; CheckTrace judges
    // their order among themselves.
    return next.Event == Started ||
           (next.Event == Queued && next.Machine >= row.Machine);
  case Started:
    // Strictly greater, as a machine starts at most one operation in a pass.
    return next.Event == Started && next.Machine > row.Machine;
  case Finished:
    break;
  }
  return next.Event != Finished || next.Machine > row.Machine;
}

// Whether the rule puts a before its rival b.
bool Precedes(const TraceRow &a, const TraceRow &b) {
  // A larger key goes first, then the shorter operation, then the lower part number. With equal
  // keys, a duration of 4 goes before 6.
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

// The rule's key of each part, 1-based: the position of its first longest
// operation, 0 without any.
std::vector<std::int32_t> KeysOf(const Instance &shop) {
  std::vector<std::int32_t> keys(static_cast<std::size_t>(shop.PartCount()) +
                                 1);
  for (std::int32_t p = 0; p < shop.PartCount(); ++p) {
    const auto route = shop.Route(p);
    // max_element returns the first of equal maxima: durations 3, 7, 7 give index 1 and so key 2.
    // An empty route gives end(), whose distance plus 1 would read as key 1, hence the separate 0.
    const auto longest = std::max_element(
        route.begin(), route.end(), [](const Operation &a, const Operation &b) {
          return a.Duration < b.Duration;
        });
    keys[static_cast<std::size_t>(p) + 1] =
        longest == route.end()
            ? 0
            : static_cast<std::int32_t>(longest - route.begin()) + 1;
  }
  return keys;
}

} // namespace

std::string CheckTrace(const ShopModel &model, const DispatchTrace &trace) {
  const std::vector<ScheduledOperation> rows = ByPart(model);
  // Per operation (part, step): its row and the trace's events so far.
  struct Seen {
    std::size_t Row = 0;
    int Events = 0; // 1 queued, 2 started, 3 finished
  };
  // Filled from the schedule before the replay, so a failed lookup shows an operation foreign to
  // it, and a count below 3 at the end shows one the trace left incomplete.
  std::map<std::pair<std::int32_t, std::int32_t>, Seen> seen;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    seen[{rows[i].Part, rows[i].Step}].Row = i;
  }
  const std::vector<std::int32_t> keys = KeysOf(model.Shop);
  std::vector<std::deque<std::int32_t>> queues(
      static_cast<std::size_t>(model.Shop.MachineCount));
  for (std::size_t i = 0; i < trace.size(); ++i) {
    const TraceRow &row = trace[i];
    const std::string where = Where(i, row);
    if (i == 0 ? row.Time != 0 || row.Event != DispatchEventKind::Queued
               : !MayFollow(trace[i - 1], row)) {
      return "out of the passes' order" + where;
    }
    // Has to come before keys and queues are indexed, as both are sized by the shop's counts.
    if (row.Machine < 1 || row.Machine > model.Shop.MachineCount ||
        row.Part < 1 || row.Part > model.Shop.PartCount()) {
      return "no such machine or part" + where;
    }
    const auto found = seen.find({row.Part, row.Step});
    if (found == seen.end()) {
      return "an operation the schedule does not have" + where;
    }
    const ScheduledOperation &op = rows[found->second.Row];
    if (op.Machine != row.Machine || op.Finish - op.Start != row.Duration ||
        row.Key != keys[static_cast<std::size_t>(row.Part)]) {
      return "machine, time or key differs from the schedule's" + where;
    }
    std::deque<std::int32_t> &queue =
        queues[static_cast<std::size_t>(row.Machine) - 1];
    int &events = found->second.Events;
    switch (row.Event) {
    case DispatchEventKind::Queued: {
      // An idle part joins in the very next pass: when its previous
      // operation ends, or at 0.
      const bool first =
          found->second.Row == 0 || rows[found->second.Row - 1].Part != op.Part;
      // If a part's operations run from 0 to 4 and from 6 to 9, the second must be queued at 4;
      // the time until 6 is its wait in the queue.
      if (events != 0 ||
          row.Time != (first ? 0 : rows[found->second.Row - 1].Finish)) {
        return "queued twice, or not as soon as it was ready" + where;
      }
      queue.push_back(row.Part);
      // MayFollow keeps queued rows in machine order, so parts joining one machine together are
      // neighbours and one row ahead is far enough to look.
      const bool joinedNext = i + 1 < trace.size() &&
                              trace[i + 1].Event == DispatchEventKind::Queued &&
                              trace[i + 1].Machine == row.Machine &&
                              trace[i + 1].Time == row.Time;
      // The last to join must carry rival 0. Comparing neighbours orders the whole group, since
      // Precedes is transitive.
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
      // The rule sorts only parts that join together; earlier arrivals keep their place whatever
      // their key. The empty() test must precede front().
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
  }
  // The replay cannot notice events that never came. An empty trace gets this far and fails here
  // unless the schedule is empty too.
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
  // With each start equal to the finish before it, this leaves no gap: operations from 0 to 4, 4
  // to 9 and 9 to 12 fit a makespan of 12.
  if (chain.front().Operation.Start != 0 ||
      chain.front().Link != ChainLink::Start ||
      chain.back().Operation.Finish != model.Schedule.Makespan) {
    return "not from 0 to the makespan";
  }
  // Each operation's row, and the one before it of its part and of its
  // machine (rows come by machine and start).
  const std::vector<ScheduledOperation> byPart = ByPart(model);
  // First is the part's previous operation, second the machine's, null where there is none. The
  // pointers lead into byPart and rows, so neither vector may change before the walk ends.
  std::map<std::pair<std::int32_t, std::int32_t>,
           std::pair<const ScheduledOperation *, const ScheduledOperation *>>
      previous;
  for (std::size_t i = 0; i < byPart.size(); ++i) {
    previous[{byPart[i].Part, byPart[i].Step}].first =
        i > 0 && byPart[i - 1].Part == byPart[i].Part ? &byPart[i - 1]
                                                      : nullptr;
  }
  std::map<std::pair<std::int32_t, std::int32_t>, const ScheduledOperation *>
      row;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    row[{rows[i].Part, rows[i].Step}] = &rows[i];
    previous[{rows[i].Part, rows[i].Step}].second =
        i > 0 && rows[i - 1].Machine == rows[i].Machine ? &rows[i - 1]
                                                        : nullptr;
  }
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const ScheduledOperation &op = chain[i].Operation;
    const std::string where = " (chain's operation " + std::to_string(i + 1) +
                              ": part " + std::to_string(op.Part) +
                              " on machine " + std::to_string(op.Machine) +
                              " at " + std::to_string(op.Start) + ")";
    const auto found = row.find({op.Part, op.Step});
    // Compares the whole operation, so a changed time or machine is caught even when part and step
    // exist.
    if (found == row.end() || !(*found->second == op)) {
      return "not an operation of the schedule" + where;
    }
    if (i == 0) {
      continue;
    }
    const ScheduledOperation &before = chain[i - 1].Operation;
    const auto &[partBefore, machineBefore] = previous[{op.Part, op.Step}];
    // A Start link gives null here and is refused below, as only the chain's first operation may
    // have it.
    const ScheduledOperation *linkedTo =
        chain[i].Link == ChainLink::Route     ? partBefore
        : chain[i].Link == ChainLink::Machine ? machineBefore
                                              : nullptr;
    if (op.Start != before.Finish || !linkedTo || !(*linkedTo == before)) {
      return "not linked to the operation before it as its link says" + where;
    }
  }
  return {};
}

} // namespace shop
