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

Plan ReadPlan(std::string_view text) {
  Plan plan;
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
      plan.Unreadable.push_back({number, messages::PlanNoHeader()});
    }
    if (const std::optional<ScheduledOperation> row = ReadRow(line)) {
      plan.Rows.push_back({*row, number});
    } else {
      plan.Unreadable.push_back({number, messages::PlanUnreadableRow()});
    }
  }
  if (!headerSeen) {
    plan.Unreadable.push_back({0, messages::PlanNoHeader()});
  }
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

std::vector<PlanProblem> CheckPlan(const TSourceTables &tables,
                                   const std::vector<PlanRow> &rows) {
  // The operations of the tables by part and step, and the row that gives
  // each first.
  std::optional<RouteOperation> operation[SlotCount + 1][SlotCount + 1];
  for (const RouteOperation &op : RouteOperations(tables)) {
    operation[op.Part][op.Step] = op;
  }
  const PlanRow *given[SlotCount + 1][SlotCount + 1] = {};
  std::vector<PlanProblem> problems;
  for (const PlanRow &row : rows) {
    const ScheduledOperation &r = row.Operation;
    if (!Within(r.Part) || !Within(r.Step) || !operation[r.Part][r.Step]) {
      problems.push_back(
          {row.Line, messages::PlanNoSuchOperation(r.Part, r.Step)});
      continue;
    }
    if (const PlanRow *first = given[r.Part][r.Step]) {
      problems.push_back({row.Line, messages::PlanRepeated(first->Line)});
      continue;
    }
    given[r.Part][r.Step] = &row;
    const RouteOperation &op = *operation[r.Part][r.Step];
    if (r.Machine != op.Machine) {
      problems.push_back(
          {row.Line, messages::PlanWrongMachine(r.Part, r.Step, op.Machine)});
    }
    if (r.Start < 0) {
      problems.push_back({row.Line, messages::PlanNegativeStart(r.Start)});
    }
    // In 64 bits: a plan's numbers may be anything a 32-bit int holds.
    const std::int64_t duration = std::int64_t{r.Finish} - r.Start;
    if (duration != op.Time) {
      problems.push_back(
          {row.Line,
           messages::PlanWrongDuration(duration, r.Part, op.Machine, op.Time)});
    }
  }
  // Route order: each given operation after the part's previous given one.
  std::vector<const PlanRow *> byMachine[SlotCount + 1];
  for (std::int32_t p = 1; p <= SlotCount; ++p) {
    const PlanRow *previous = nullptr;
    for (std::int32_t s = 1; s <= SlotCount; ++s) {
      const PlanRow *row = given[p][s];
      if (!row) {
        continue;
      }
      if (previous && row->Operation.Start < previous->Operation.Finish) {
        problems.push_back(
            {row->Line, messages::PlanBeforePrevious(
                            row->Operation.Start, previous->Operation.Step,
                            previous->Operation.Finish, previous->Line)});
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
        problems.push_back(
            {row->Line, messages::PlanOverlap(
                            row->Operation.Machine, running->Operation.Part,
                            running->Operation.Finish, running->Line)});
      }
      if (!running || row->Operation.Finish > running->Operation.Finish) {
        running = row;
      }
    }
  }
  std::stable_sort(problems.begin(), problems.end(),
                   [](const PlanProblem &a, const PlanProblem &b) {
                     return a.Line < b.Line;
                   });
  for (std::int32_t p = 1; p <= SlotCount; ++p) {
    for (std::int32_t s = 1; s <= SlotCount; ++s) {
      if (operation[p][s] && !given[p][s]) {
        problems.push_back(
            {0, messages::PlanMissing(p, s, operation[p][s]->Machine)});
      }
    }
  }
  return problems;
}

} // namespace shop
