#include "plan_check.h"

#include "messages.h"
#include "route.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

namespace shop {

namespace {

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<ScheduledOperation> ReadRow(std::string_view line) {
  std::array<std::int32_t, 5> fields = {};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::size_t comma = line.find(',');
    if ((comma == std::string_view::npos) != (i + 1 == fields.size())) {
      return std::nullopt;
    }
    const std::string_view field = Trimmed(line.substr(0, comma));
    const auto [end, error] =
        std::from_chars(field.data(), field.data() + field.size(), fields[i]);
    if (error != std::errc() || end != field.data() + field.size() ||
        field.empty()) {
      return std::nullopt;
    }
    line.remove_prefix(comma == std::string_view::npos ? line.size()
                                                       : comma + 1);
  }
  return ScheduledOperation{fields[0], fields[1], fields[2], fields[3],
                            fields[4]};
}

bool Within(std::int32_t number) { return number >= 1 && number <= SlotCount; }

} // namespace

void PlanProblems::Keep(PlanProblem problem) {
  const auto after =
      std::upper_bound(Kept.begin(), Kept.end(), problem.Line,
                       [](std::int64_t line, const PlanProblem &kept) {
                         return OrderOf(line) < OrderOf(kept.Line);
                       });
  Kept.insert(after, std::move(problem));
  if (Kept.size() > Limit) {
    Kept.pop_back();
  }
}

void ReadPlanLines(std::string_view text,
                   const std::function<void(const PlanRow &)> &row,
                   PlanProblems &problems) {
  bool headerSeen = false;
  for (std::int64_t number = 1; !text.empty(); ++number) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    line = Trimmed(line);
    if (line.empty()) {
      continue;
    }
    if (!headerSeen) {
      headerSeen = true;
      if (line == messages::ScheduleCsvHeader) {
        continue;
      }
      // Read as a row all the same: a plan without its header is one fault,
      // not one on every line.
      problems.Add(number, [] { return messages::PlanNoHeader(); });
    }
    if (const std::optional<ScheduledOperation> read = ReadRow(line)) {
      row({*read, number});
    } else {
      problems.Add(number, [] { return messages::PlanUnreadableRow(); });
    }
  }
  if (!headerSeen) {
    problems.Add(0, [] { return messages::PlanNoHeader(); });
  }
}

Plan ReadPlan(std::string_view text) {
  Plan plan;
  PlanProblems unreadable;
  ReadPlanLines(
      text, [&plan](const PlanRow &row) { plan.Rows.push_back(row); },
      unreadable);
  plan.Unreadable = unreadable.Shown();
  return plan;
}

std::vector<PlanRow> PlanOf(const std::vector<ScheduledOperation> &rows) {
  std::vector<PlanRow> plan;
  std::int64_t line = 1; // the header's
  for (const ScheduledOperation &row : rows) {
    plan.push_back({row, ++line});
  }
  return plan;
}

PlanChecker::PlanChecker(const TSourceTables &tables, PlanProblems &problems)
    : Problems(problems) {
  for (const RouteOperation &op : RouteOperations(tables)) {
    Operation[op.Part][op.Step] = op;
  }
}

void PlanChecker::Add(const PlanRow &row) {
  const ScheduledOperation &r = row.Operation;
  Latest = std::max(Latest, r.Finish);
  if (!Within(r.Part) || !Within(r.Step) || !Operation[r.Part][r.Step]) {
    Problems.Add(row.Line,
                 [&] { return messages::PlanNoSuchOperation(r.Part, r.Step); });
    return;
  }
  if (const std::optional<PlanRow> &first = Given[r.Part][r.Step]) {
    Problems.Add(row.Line, [&] { return messages::PlanRepeated(first->Line); });
    return;
  }
  Given[r.Part][r.Step] = row;
  const RouteOperation &op = *Operation[r.Part][r.Step];
  if (r.Machine != op.Machine) {
    Problems.Add(row.Line, [&] {
      return messages::PlanWrongMachine(r.Part, r.Step, op.Machine);
    });
  }
  if (r.Start < 0) {
    Problems.Add(row.Line,
                 [&] { return messages::PlanNegativeStart(r.Start); });
  }
  // In 64 bits: a plan's numbers may be anything a 32-bit int holds.
  const std::int64_t duration = std::int64_t{r.Finish} - r.Start;
  if (duration != op.Time) {
    Problems.Add(row.Line, [&] {
      return messages::PlanWrongDuration(duration, r.Part, op.Machine, op.Time);
    });
  }
}

void PlanChecker::Finish() {
  // Route order: each given operation after the part's previous given one.
  std::vector<const PlanRow *> byMachine[SlotCount + 1];
  for (std::int32_t p = 1; p <= SlotCount; ++p) {
    const PlanRow *previous = nullptr;
    for (std::int32_t s = 1; s <= SlotCount; ++s) {
      if (!Given[p][s]) {
        continue;
      }
      const PlanRow *row = &*Given[p][s];
      if (previous && row->Operation.Start < previous->Operation.Finish) {
        Problems.Add(row->Line, [&] {
          return messages::PlanBeforePrevious(
              row->Operation.Start, previous->Operation.Step,
              previous->Operation.Finish, previous->Line);
        });
      }
      previous = row;
      // On the machine the row names; an empty span holds no machine.
      if (Within(row->Operation.Machine) &&
          row->Operation.Start < row->Operation.Finish) {
        byMachine[row->Operation.Machine].push_back(row);
      }
    }
  }
  // No overlap: by start, each after the longest running before it.
  for (auto &machineRows : byMachine) {
    std::sort(machineRows.begin(), machineRows.end(),
              [](const PlanRow *a, const PlanRow *b) {
                return a->Operation.Start != b->Operation.Start
                           ? a->Operation.Start < b->Operation.Start
                           : a->Line < b->Line;
              });
    const PlanRow *running = nullptr;
    for (const PlanRow *row : machineRows) {
      if (running && row->Operation.Start < running->Operation.Finish) {
        Problems.Add(row->Line, [&] {
          return messages::PlanOverlap(
              row->Operation.Machine, running->Operation.Part,
              running->Operation.Finish, running->Line);
        });
      }
      if (!running || row->Operation.Finish > running->Operation.Finish) {
        running = row;
      }
    }
  }
  for (std::int32_t p = 1; p <= SlotCount; ++p) {
    for (std::int32_t s = 1; s <= SlotCount; ++s) {
      if (Operation[p][s] && !Given[p][s]) {
        Problems.Add(0, [&] {
          return messages::PlanMissing(p, s, Operation[p][s]->Machine);
        });
      }
    }
  }
}

std::vector<PlanProblem> CheckPlan(const TSourceTables &tables,
                                   const std::vector<PlanRow> &rows) {
  PlanProblems problems;
  PlanChecker checker(tables, problems);
  for (const PlanRow &row : rows) {
    checker.Add(row);
  }
  checker.Finish();
  return problems.Shown();
}

} // namespace shop
