#include "optimum.h"

#include "lower_bound.h"
#include "messages.h"
#include "plan_check.h"
#include "solver_module_stamp.h"
#include "sys/program_module.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>
#include <utility>

namespace shop {

namespace {

// The rule's start of each operation, in the order of operations.
std::vector<std::int32_t>
StartsOf(const std::vector<ScheduledOperation> &rows,
         const std::vector<RouteOperation> &operations) {
  std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> starts;
  for (const ScheduledOperation &row : rows) {
    starts[{row.Part, row.Step}] = row.Start;
  }
  std::vector<std::int32_t> ordered;
  for (const RouteOperation &op : operations) {
    ordered.push_back(starts[{op.Part, op.Step}]);
  }
  return ordered;
}

} // namespace

LoadError FindOptimumWith(SolveFunction solve, const ShopModel &model,
                          double timeLimitSeconds, Optimum &result,
                          const SearchSettings &settings) {
  std::vector<ScheduledOperation> rule = ScheduleRows(model);
  SolverInput input{RouteOperations(model.SourceTables), LatestFinish(rule),
                    ComputeLowerBound(model.SourceTables).Value,
                    timeLimitSeconds};
  input.RuleStarts = StartsOf(rule, input.Operations);
  input.Threads = settings.Threads != 0
                      ? settings.Threads
                      : std::max(1U, std::thread::hardware_concurrency());
  input.Progress = settings.Progress;
  SolverOutput output;
  const auto started = std::chrono::steady_clock::now();
  LoadError failed = solve(input, output);
  result.Seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started)
          .count();
  if (failed) {
    return failed;
  }
  result.Nodes = output.Nodes;
  result.Proven = output.Proven;
  if (output.Starts.empty() && !input.Operations.empty()) {
    // Nothing better than the rule found in time: the rule's is the best.
    result.Rows = std::move(rule);
  } else {
    if (output.Starts.size() != input.Operations.size()) {
      return DataError{messages::SolverFailed};
    }
    result.Rows.clear();
    for (std::size_t i = 0; i < input.Operations.size(); ++i) {
      const RouteOperation &op = input.Operations[i];
      const std::int64_t finish = std::int64_t{output.Starts[i]} + op.Time;
      if (finish >= FarFuture) {
        return DataError{messages::SolverFailed};
      }
      result.Rows.push_back({op.Part, op.Step, op.Machine, output.Starts[i],
                             static_cast<std::int32_t>(finish)});
    }
    std::sort(result.Rows.begin(), result.Rows.end(),
              [](const ScheduledOperation &a, const ScheduledOperation &b) {
                return a.Machine != b.Machine ? a.Machine < b.Machine
                                              : a.Start < b.Start;
              });
  }
  const std::vector<PlanRow> plan = PlanOf(result.Rows);
  if (const std::vector<PlanProblem> problems =
          CheckPlan(model.SourceTables, plan);
      !problems.empty()) {
    return DataError{messages::SolverScheduleInfeasible, 0,
                     messages::PlanProblemLine(problems.front())};
  }
  result.Makespan = LatestFinish(result.Rows);
  // The solver's bound within what is known for certain: the preemptive
  // bound below, the schedule checked above.
  result.Floor = result.Proven
                     ? result.Makespan
                     : static_cast<std::int32_t>(std::clamp<std::int64_t>(
                           output.Floor, input.Floor, result.Makespan));
  return std::nullopt;
}

LoadError FindOptimum(const ShopModel &model, double timeLimitSeconds,
                      Optimum &result, const SearchSettings &settings) {
  std::string error;
  const SolverModule *solver =
      LoadProgramModule(SolverModuleStamp, SolverInterface, error);
  if (!solver) {
    return DataError{messages::SolverUnavailable, 0, error};
  }
  return FindOptimumWith(solver->Solve, model, timeLimitSeconds, result,
                         settings);
}

} // namespace shop
