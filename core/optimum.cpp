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
  const Instance &shop = model.Shop;
  if (LatestFinish(rule) > MaxSolverTime) {
    return DataError{messages::TooLargeForSolver};
  }
  // Every time fits: none is above the makespan.
  SolverInput input{{},
                    static_cast<std::int32_t>(LatestFinish(rule)),
                    static_cast<std::int32_t>(ComputeLowerBound(shop).Value),
                    timeLimitSeconds};
  input.Operations.reserve(shop.Operations.size());
  for (std::int32_t p = 0; p < shop.PartCount(); ++p) {
    for (const Operation &op : shop.Route(p)) {
      input.Operations.push_back({p + 1, op.Step, op.Machine + 1,
                                  static_cast<std::int32_t>(op.Duration)});
    }
  }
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
      const Time start = output.Starts[i];
      result.Rows.push_back(
          {op.Part, op.Step, op.Machine, start, start + op.Time});
    }
    std::sort(result.Rows.begin(), result.Rows.end(),
              [](const ScheduledOperation &a, const ScheduledOperation &b) {
                return a.Machine != b.Machine ? a.Machine < b.Machine
                                              : a.Start < b.Start;
              });
  }
  const std::vector<PlanRow> plan = PlanOf(result.Rows);
  if (const std::vector<PlanProblem> problems = CheckPlan(shop, plan);
      !problems.empty()) {
    return DataError{messages::SolverScheduleInfeasible, 0,
                     messages::PlanProblemLine(problems.front())};
  }
  result.Makespan = LatestFinish(result.Rows);
  return std::nullopt;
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
