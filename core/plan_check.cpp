#include "plan_check.h"

#include "messages.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <optional>
#include <utility>

namespace shop {

namespace {

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

template <typename Number>
bool ReadField(std::string_view field, Number &number) {
  field = Trimmed(field);
  const auto [end, error] =
      std::from_chars(field.data(), field.data() + field.size(), number);
  return error == std::errc() && end == field.data() + field.size() &&
         !field.empty();
}

std::optional<ScheduledOperation> ReadRow(std::string_view line) {
  ScheduledOperation row;
  std::string_view fields[5];
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    const std::size_t comma = line.find(',');
    if ((comma == std::string_view::npos) != (i + 1 == std::size(fields))) {
      return std::nullopt;
    }
    fields[i] = line.substr(0, comma);
    line.remove_prefix(comma == std::string_view::npos ? line.size()
                                                       : comma + 1);
  }
  if (!ReadField(fields[0], row.Part) || !ReadField(fields[1], row.Step) ||
      !ReadField(fields[2], row.Machine) || !ReadField(fields[3], row.Start) ||
      !ReadField(fields[4], row.Finish)) {
    return std::nullopt;
  }
  return row;
}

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

std::vector<PlanProblem> CheckPlan(const Instance &instance,
                                   const std::vector<PlanRow> &rows) {
  // The row that gives each operation first.
  std::vector<const PlanRow *> given(instance.Operations.size(), nullptr);
  std::vector<PlanProblem> problems;
  for (const PlanRow &row : rows) {
    const ScheduledOperation &r = row.Operation;
    const std::optional<std::uint32_t> at =
        OperationAt(instance, r.Part, r.Step);
    if (!at) {
      problems.push_back(
          {row.Line, messages::PlanNoSuchOperation(r.Part, r.Step)});
      continue;
    }
    if (const PlanRow *first = given[*at]) {
      problems.push_back({row.Line, messages::PlanRepeated(first->Line)});
      continue;
    }
    given[*at] = &row;
    const Operation &op = instance.Operations[*at];
    if (r.Machine != op.Machine + 1) {
      problems.push_back({row.Line, messages::PlanWrongMachine(
                                        r.Part, r.Step, op.Machine + 1)});
    }
    if (r.Start < 0) {
      problems.push_back({row.Line, messages::PlanNegativeStart(r.Start)});
    }
    // A plan's numbers may be anything 64 bits hold.
    Time duration = 0;
    if (__builtin_sub_overflow(r.Finish, r.Start, &duration) ||
        duration != op.Duration) {
      problems.push_back(
          {row.Line, messages::PlanWrongDuration(duration, r.Part,
                                                 op.Machine + 1, op.Duration)});
    }
  }
  // Route order: each given operation after the part's previous given one;
  // and on the machine each names, an empty span holding none.
  std::vector<std::pair<std::int32_t, const PlanRow *>> byMachine;
  for (std::int32_t p = 0; p < instance.PartCount(); ++p) {
    const PlanRow *previous = nullptr;
    for (std::uint32_t op = instance.PartBegin[static_cast<std::size_t>(p)];
         op < instance.PartBegin[static_cast<std::size_t>(p) + 1]; ++op) {
      const PlanRow *row = given[op];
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
      if (row->Operation.Start < row->Operation.Finish) {
        byMachine.emplace_back(row->Operation.Machine, row);
      }
    }
  }
  // No overlap: by start, each after the longest running before it.
  std::sort(byMachine.begin(), byMachine.end(),
            [](const auto &a, const auto &b) {
              const ScheduledOperation &x = a.second->Operation;
              const ScheduledOperation &y = b.second->Operation;
              if (a.first != b.first) {
                return a.first < b.first;
              }
              return x.Start != y.Start ? x.Start < y.Start
                                        : a.second->Line < b.second->Line;
            });
  const PlanRow *running = nullptr;
  for (std::size_t i = 0; i < byMachine.size(); ++i) {
    const PlanRow *row = byMachine[i].second;
    if (i > 0 && byMachine[i - 1].first != byMachine[i].first) {
      running = nullptr;
    }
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
  std::stable_sort(problems.begin(), problems.end(),
                   [](const PlanProblem &a, const PlanProblem &b) {
                     return a.Line < b.Line;
                   });
  for (std::int32_t p = 0; p < instance.PartCount(); ++p) {
    for (std::uint32_t op = instance.PartBegin[static_cast<std::size_t>(p)];
         op < instance.PartBegin[static_cast<std::size_t>(p) + 1]; ++op) {
      if (!given[op]) {
        const Operation &missing = instance.Operations[op];
        problems.push_back({0, messages::PlanMissing(p + 1, missing.Step,
                                                     missing.Machine + 1)});
      }
    }
  }
  return problems;
}

} // namespace shop
