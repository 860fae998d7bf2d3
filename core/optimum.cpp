#include "optimum.h"

#include "lower_bound.h"
#include "messages.h"
#include "plan_check.h"
#include "solver_module_stamp.h"
#include "sys/program_module.h"

#include <algorithm>
#include <chrono>

namespace shop {

LoadError FindOptimumWith(SolveFunction solve, const ShopModel &model,
                          double timeLimitSeconds, Optimum &result) {
  std::vector<ScheduledOperation> rule = ScheduleRows(model);
  const SolverInput input{
      RouteOperations(model.SourceTables), LatestFinish(rule),
      ComputeLowerBound(model.SourceTables).Value, timeLimitSeconds};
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
  return ClaimFault(result, input.Floor, input.Horizon);
}

LoadError ClaimFault(const Optimum &optimum, std::int32_t lowerBound,
                     std::int32_t ruleMakespan,
                     std::optional<std::int32_t> plan) {
  const std::int32_t most =
      optimum.Proven && plan ? std::min(ruleMakespan, *plan) : ruleMakespan;
  if (optimum.Makespan >= lowerBound && optimum.Makespan <= most) {
    return std::nullopt;
  }
  return DataError{
      messages::SolverFailed, 0,
      messages::SolverClaimImpossible(optimum.Makespan, lowerBound, most)};
}

LoadError FindOptimum(const ShopModel &model, double timeLimitSeconds,
                      Optimum &result) {
  std::string error;
  const SolverModule *solver =
      LoadProgramModule(SolverModuleStamp, SolverInterface, error);
  if (!solver) {
    return DataError{messages::SolverUnavailable, 0, error};
  }
  return FindOptimumWith(solver->Solve, model, timeLimitSeconds, result);
}

} // namespace shop
