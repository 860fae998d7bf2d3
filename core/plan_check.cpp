/*
 * Turns the text of a plan into numbered rows and judges rows as a schedule of an instance,
 * writing what is wrong into a PlanProblems. ReadPlanLines hands each readable row to a callback;
 * PlanChecker::Add tests that row alone and files it in Given under its operation. Finish compares
 * the filed rows with one another, so it is called once, after the last Add. Reader and checker
 * may share one PlanProblems, as faults are sorted by line whichever of the two reports first.
 */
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
  // from_chars stops at the first character it cannot use, so the end is compared too: "12x" and
  // "1 2" are refused though they begin with a number. A number too large for the type comes back
  // as an error.
  return error == std::errc() && end == field.data() + field.size() &&
         !field.empty();
}

std::optional<ScheduledOperation> ReadRow(std::string_view line) {
  ScheduledOperation row;
  std::string_view fields[5];
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    const std::size_t comma = line.find(',');
    // The comma must be missing at the fifth field and nowhere else: "1,2,3" fails at its third
    // field, a row of six at its fifth, where a comma is still found.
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
    // The carriage return goes first, since Trimmed strips only blanks and tabs and would stop at
    // it.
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
  // Only an empty or blank text ends without a header seen or missed on a line; no line can be
  // named, hence 0.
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

PlanChecker::PlanChecker(const Instance &instance, PlanProblems &problems)
    : Shop(instance), Problems(problems), Given(instance.Operations.size()) {}

void PlanChecker::Add(const PlanRow &row) {
  const ScheduledOperation &r = row.Operation;
  // Taken before the row is judged, so the finish of a repeated or unknown operation counts too.
  Latest = std::max(Latest, r.Finish);
  const std::optional<std::uint32_t> at = OperationAt(Shop, r.Part, r.Step);
  if (!at) {
    Problems.Add(row.Line,
                 [&] { return messages::PlanNoSuchOperation(r.Part, r.Step); });
    return;
  }
  if (const std::optional<PlanRow> &first = Given[*at]) {
    Problems.Add(row.Line, [&] { return messages::PlanRepeated(first->Line); });
    return;
  }
  // Filed before the tests below: a row with a wrong machine or duration still counts as given and
  // takes part in Finish.
  Given[*at] = row;
  const Operation &op = Shop.Operations[*at];
  if (r.Machine != op.Machine + 1) {
    Problems.Add(row.Line, [&] {
      return messages::PlanWrongMachine(r.Part, r.Step, op.Machine + 1);
    });
  }
  if (r.Start < 0) {
    Problems.Add(row.Line,
                 [&] { return messages::PlanNegativeStart(r.Start); });
  }
  // A plan's numbers may be anything 64 bits hold.
  Time duration = 0;
  // A start of -1 with the largest finish has a difference beyond 64 bits; the builtin reports
  // that, where a plain subtraction would be undefined.
  if (__builtin_sub_overflow(r.Finish, r.Start, &duration) ||
      duration != op.Duration) {
    Problems.Add(row.Line, [&] {
      return messages::PlanWrongDuration(duration, r.Part, op.Machine + 1,
                                         op.Duration);
    });
  }
}

void PlanChecker::Finish() {
  // Route order: each given operation after the part's previous given one;
  // and on the machine each names, an empty span holding none.
  std::vector<std::pair<std::int32_t, const PlanRow *>> byMachine;
  for (std::int32_t p = 0; p < Shop.PartCount(); ++p) {
    const PlanRow *previous = nullptr;
    for (std::uint32_t op = Shop.PartBegin[static_cast<std::size_t>(p)];
         op < Shop.PartBegin[static_cast<std::size_t>(p) + 1]; ++op) {
      // An operation not given is passed over: with steps 1 and 3 filed, 3 is compared with 1.
      if (!Given[op]) {
        continue;
      }
      const PlanRow *row = &*Given[op];
      if (previous && row->Operation.Start < previous->Operation.Finish) {
        Problems.Add(row->Line, [&] {
          return messages::PlanBeforePrevious(
              row->Operation.Start, previous->Operation.Step,
              previous->Operation.Finish, previous->Line);
        });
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
              // Equal starts fall back on the line, so the overlap is reported on the later line
              // of the two.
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
      Problems.Add(row->Line, [&] {
        return messages::PlanOverlap(row->Operation.Machine,
                                     running->Operation.Part,
                                     running->Operation.Finish, running->Line);
      });
    }
    // The row kept is the one finishing latest so far, not the one just before: after 0-10 and
    // 2-4, a row 5-7 clears 4 but still overlaps 10.
    if (!running || row->Operation.Finish > running->Operation.Finish) {
      running = row;
    }
  }
  for (std::int32_t p = 0; p < Shop.PartCount(); ++p) {
    for (std::uint32_t op = Shop.PartBegin[static_cast<std::size_t>(p)];
         op < Shop.PartBegin[static_cast<std::size_t>(p) + 1]; ++op) {
      if (!Given[op]) {
        const Operation &missing = Shop.Operations[op];
        Problems.Add(0, [&] {
          return messages::PlanMissing(p + 1, missing.Step,
                                       missing.Machine + 1);
        });
      }
    }
  }
}

std::vector<PlanProblem> CheckPlan(const Instance &instance,
                                   const std::vector<PlanRow> &rows) {
  PlanProblems problems;
  PlanChecker checker(instance, problems);
  for (const PlanRow &row : rows) {
    checker.Add(row);
  }
  checker.Finish();
  return problems.Shown();
}

} // namespace shop
