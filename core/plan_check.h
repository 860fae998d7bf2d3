// Plans: schedules in the table format of ScheduleCsv that a person or
// another program wrote, read line by line; and the one check of any
// schedule against the data, whoever made it (a plan, the solver's answer,
// the tests').
#pragma once

#include "schedule_table.h"
#include "shop_model.h"

#include <cstdint>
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

// The header line first, then a row of five whole numbers a line; LF or
// CR LF ends, blank lines passed over, blanks around a number allowed.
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

} // namespace shop
