#include "quality_report.h"

#include "lower_bound.h"
#include "messages.h"
#include "plan_check.h"
#include "schedule_table.h"
#include "sys/file_reader.h"
#include "sys/terminal_text.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace shop {

namespace {

// The optimum, or where the solver cannot be run or its answer contradicts
// a feasible plan at hand (of plan's makespan), the rule's schedule as the
// best known, with the reason on errors.
Optimum SearchOptimum(const ShopModel &model, double timeLimitSeconds,
                      std::string &errors,
                      std::optional<Time> plan = std::nullopt) {
  Optimum optimum;
  LoadError error = FindOptimum(model, timeLimitSeconds, optimum);
  if (!error && plan) {
    error = ClaimFault(optimum, ComputeLowerBound(model.Shop).Value,
                       LatestFinish(ScheduleRows(model)), plan);
  }
  if (error) {
    errors += messages::TextAndReason(*error) + '\n';
    optimum = {};
    optimum.Rows = ScheduleRows(model);
    optimum.Makespan = LatestFinish(optimum.Rows);
    // A rule's schedule as short as the bound needs no search to be proven.
    optimum.Proven = optimum.Makespan == ComputeLowerBound(model.Shop).Value;
  }
  return optimum;
}

std::string Figure(const std::string &name, const std::string &value) {
  return name + ',' + value + '\n';
}

} // namespace

std::string Percent(std::int64_t part, std::int64_t whole) {
  // The magnitude rounded, the sign in front of it alone.
  const std::int64_t magnitude = part < 0 ? -part : part;
  const std::int64_t tenths = (2000 * magnitude + whole) / (2 * whole);
  return (part < 0 && tenths != 0 ? "-" : "") + std::to_string(tenths / 10) +
         '.' + std::to_string(tenths % 10);
}

std::string OptimumText(const Optimum &optimum, Time lowerBound) {
  const std::string best = std::to_string(optimum.Makespan);
  return optimum.Proven ? best : std::to_string(lowerBound) + ".." + best;
}

std::string GapText(Time makespan, const Optimum &optimum, Time lowerBound) {
  auto gap = [makespan](Time over) {
    return over == 0 ? std::string("0.0") : Percent(makespan - over, over);
  };
  // The rule over the best found is the least the gap can be, over the
  // bound the most.
  return optimum.Proven ? gap(optimum.Makespan)
                        : gap(optimum.Makespan) + ".." + gap(lowerBound);
}

Printout OptimumReport(const ShopModel &model, double timeLimitSeconds) {
  Optimum optimum;
  if (const LoadError error = FindOptimum(model, timeLimitSeconds, optimum)) {
    return {{}, messages::TextAndReason(*error) + '\n', StatusNoOptimum};
  }
  if (!optimum.Proven) {
    return {ScheduleCsv(optimum.Rows),
            messages::OptimumNotProven(ComputeLowerBound(model.Shop).Value,
                                       optimum.Makespan) +
                '\n',
            StatusNotProven};
  }
  return {ScheduleCsv(optimum.Rows), {}, 0};
}

Printout SummaryReport(const ShopModel &model, double timeLimitSeconds) {
  Printout printout;
  const Optimum optimum =
      SearchOptimum(model, timeLimitSeconds, printout.Errors);
  const LowerBound bound = ComputeLowerBound(model.Shop);
  const std::vector<ScheduledOperation> rows = ScheduleRows(model);
  const Time makespan = LatestFinish(rows);
  std::int64_t totalWork = 0;
  for (const ScheduledOperation &row : rows) {
    totalWork += row.Finish - row.Start;
  }
  std::string &out = printout.Output;
  out = "figure,value\n";
  out += Figure("makespan", std::to_string(makespan));
  out += Figure("lower_bound", std::to_string(bound.Value));
  out += Figure("lower_bound_witness", messages::LowerBoundWitness(bound));
  out += Figure("optimum", OptimumText(optimum, bound.Value));
  out += Figure("optimum_proven", optimum.Proven ? "yes" : "no");
  out += Figure("gap_percent", GapText(makespan, optimum, bound.Value));
  out += Figure("operations", std::to_string(rows.size()));
  out += Figure("total_work", std::to_string(totalWork));
  // What the file says it knows, beside our own figures.
  const KnownBounds &known = model.Shop.Known;
  for (const auto &[name, value] :
       {std::pair{"known_optimum", known.Optimum},
        std::pair{"known_lower_bound", known.LowerBound},
        std::pair{"known_upper_bound", known.UpperBound}}) {
    if (value) {
      out += Figure(name, std::to_string(*value));
    }
  }
  for (const MachineUse &use : MachineUses(model)) {
    const std::string m = std::to_string(use.Machine);
    out += Figure("busy_" + m, std::to_string(use.Busy));
    out += Figure("idle_" + m, std::to_string(use.Idle));
    out += Figure("utilisation_" + m, Percent(use.Busy, makespan));
  }
  return printout;
}

Printout CheckReport(const ShopModel &model, const std::string &planPath,
                     double timeLimitSeconds) {
  std::string text;
  if (const std::error_code fault = ReadFileChunks(
          planPath, Pipes::Read, [&text](std::string_view chunk) {
            text += chunk;
            return true;
          })) {
    return {{},
            std::string(messages::PlanNotRead) + '\n' + FromTerminal(planPath) +
                '\n' + FaultText(fault) + '\n',
            StatusFailed};
  }
  Printout printout;
  // Checked as read: of millions of faulty lines, only the rows of the
  // tables' operations and the texts of the faults shown are kept.
  PlanProblems problems(ShownPlanProblems);
  PlanChecker checker(model.Shop, problems);
  ReadPlanLines(
      text, [&checker](const PlanRow &row) { checker.Add(row); }, problems);
  checker.Finish();
  std::string &out = printout.Output;
  for (const PlanProblem &problem : problems.Shown()) {
    out += messages::PlanProblemLine(problem) + '\n';
  }
  const auto shown = static_cast<std::int64_t>(problems.Shown().size());
  if (problems.Count() > shown) {
    out += messages::PlanMoreProblems(problems.Count() - shown) + '\n';
  }
  out += (problems.Count() == 0 ? std::string(messages::PlanFeasible)
                                : messages::PlanInfeasible(problems.Count())) +
         '\n';
  const LowerBound bound = ComputeLowerBound(model.Shop);
  // A feasible plan is a schedule the optimum cannot be longer than.
  const Optimum optimum = SearchOptimum(
      model, timeLimitSeconds, printout.Errors,
      problems.Count() == 0 ? std::optional<Time>(checker.LatestFinish())
                            : std::nullopt);
  out += messages::PlanMakespanLine(checker.LatestFinish()) + '\n';
  out += messages::RuleMakespanLine(LatestFinish(ScheduleRows(model))) + '\n';
  out += messages::LowerBoundLine(bound) + '\n';
  out += messages::OptimumLine(bound.Value, optimum.Makespan, optimum.Proven) +
         '\n';
  printout.Status = problems.Count() == 0 ? 0 : StatusFailed;
  return printout;
}

} // namespace shop
