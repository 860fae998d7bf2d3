// Plans: schedules in the table format of ScheduleCsv that a person or
// another program wrote, read line by line; and the one check of any
// schedule against the data, whoever made it (a plan, the solver's answer,
// the tests').
#pragma once

#include "schedule_table.h"
#include "shop_model.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shop {

// A row of a plan and the 1-based line of the text it stands on.
struct PlanRow {
  ScheduledOperation Operation;
  std::int64_t Line = 0;
};

struct Plan {
  std::vector<PlanRow> Rows;
  std::vector<PlanProblem>
      Unreadable; // lines that are no row, and a missing header
};

// Where a check's faults go, ordered by line (those on no line last),
// faults of one line in the order found: all of them, or only the first
// Shown with the count of all, so that a plan of millions of faulty lines
// takes no more memory than the few shown. A fault's text is made only
// when it is kept.
class PlanProblems {
public:
  explicit PlanProblems(
      std::size_t shown = std::numeric_limits<std::size_t>::max())
      : Limit(shown) {}

  template <class MakeText> void Add(std::int64_t line, MakeText &&text) {
    ++Found;
    if (Kept.size() < Limit ||
        (Limit > 0 && OrderOf(line) < OrderOf(Kept.back().Line))) {
      Keep({line, std::string(text())});
    }
  }
  // The faults kept, the first by line.
  [[nodiscard]] const std::vector<PlanProblem> &Shown() const { return Kept; }
  // Every fault found, those not kept among them.
  [[nodiscard]] std::int64_t Count() const { return Found; }

private:
  static std::int64_t OrderOf(std::int64_t line) {
    return line == 0 ? std::numeric_limits<std::int64_t>::max() : line;
  }
  void Keep(PlanProblem problem);

  std::size_t Limit;
  std::vector<PlanProblem> Kept;
  std::int64_t Found = 0;
};

// The header line first, then a row of five whole numbers a line; LF or
// CR LF ends, blank lines passed over, blanks around a number allowed.
// Each row goes to row, in the text's order; each line that is none, and a
// missing header, to problems.
void ReadPlanLines(std::string_view text,
                   const std::function<void(const PlanRow &)> &row,
                   PlanProblems &problems);
// ReadPlanLines into a Plan.
Plan ReadPlan(std::string_view text);

// A schedule's rows as a plan, each on the line ScheduleCsv writes it to.
std::vector<PlanRow> PlanOf(const std::vector<ScheduledOperation> &rows);

// Every fault of rows as a schedule of the instance, in the order of the
// rows: an operation the instance does not have, on another machine or with
// another duration than theirs, starting before 0, given twice, or started
// before its part's previous operation finished; two operations at once on one
// machine; and last every operation of the instance that rows lack. Empty
// when the schedule is feasible. Each row's operation is found by its part
// and step, without a scan; memory grows with the rows and operations.
std::vector<PlanProblem> CheckPlan(const Instance &instance,
                                   const std::vector<PlanRow> &rows);

// CheckPlan a row at a time, its faults into problems: what it keeps of the
// rows is the first of each operation of the instance, the rest being
// faults as they come; each row's operation is found by its part and step,
// without a scan. Finish adds the faults between rows and the operations
// missing, once every row is in.
class PlanChecker {
public:
  PlanChecker(const Instance &instance, PlanProblems &problems);
  void Add(const PlanRow &row);
  void Finish();
  // The latest finish of every row added, as LatestFinish has it.
  [[nodiscard]] Time LatestFinish() const { return Latest; }

private:
  const Instance &Shop;
  PlanProblems &Problems;
  std::vector<std::optional<PlanRow>> Given; // per operation of the instance
  Time Latest = 0;
};

} // namespace shop
