#include "optimum.h"

#include "lower_bound.h"
#include "messages.h"
#include "plan_check.h"
#include "solver_module_stamp.h"
#include "sys/program_module.h"

#include <algorithm>
#include <chrono>

namespace shop {

std::optional<std::string> FindOptimumWith(SolveFunction solve,
                                           const ShopModel &model,
                                           double timeLimitSeconds,
                                           Optimum &result) {
  std::vector<ScheduledOperation> rule = ScheduleRows(model);
  const SolverInput input{
      RouteOperations(model.SourceTables), LatestFinish(rule),
      ComputeLowerBound(model.SourceTables).Value, timeLimitSeconds};
  SolverOutput output;
  std::string error;
  const auto started = std::chrono::steady_clock::now();
  const bool solved = solve(input, output, error);
  result.Seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started)
          .count();
  if (!solved) {
    return messages::SolverFailed + ('\n' + error);
  }
  result.Nodes = output.Nodes;
  result.Proven = output.Proven;
  if (output.Starts.empty() && !input.Operations.empty()) {
    // Nothing better than the rule found in time: the rule's is the best.
    result.Rows = std::move(rule);
  } else {
    if (output.Starts.size() != input.Operations.size()) {
      return std::string(messages::SolverFailed);
    }
    result.Rows.clear();
    for (std::size_t i = 0; i < input.Operations.size(); ++i) {
      const RouteOperation &op = input.Operations[i];
      const std::int64_t finish = std::int64_t{output.Starts[i]} + op.Time;
      if (finish >= FarFuture) {
        return std::string(messages::SolverFailed);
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
    return messages::SolverScheduleInfeasible +
           ('\n' + messages::PlanProblemLine(problems.front()));
  }
  result.Makespan = LatestFinish(result.Rows);
  return std::nullopt;
}

std::optional<std::string>
FindOptimum(const ShopModel &model, double timeLimitSeconds, Optimum &result) {
  std::string error;
  const SolverModule *solver =
      LoadProgramModule(SolverModuleStamp, SolverInterface, error);
  if (!solver) {
    return messages::SolverUnavailable + ('\n' + error);
  }
  return FindOptimumWith(solver->Solve, model, timeLimitSeconds, result);
}

} // namespace shop
