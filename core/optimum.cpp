#include "optimum.h"

#include "lower_bound.h"
#include "messages.h"
#include "plan_check.h"
#include "program_module.h"
#include "solver_module_stamp.h"

#include <algorithm>
#include <chrono>

namespace shop {

std::optional<std::string> FindOptimumWith(SolveFunction solve,
                                           const ShopModel &model,
                                           double timeLimitSeconds,
                                           Optimum &result) {
  std::vector<ScheduledOperation> rule = ScheduleRows(model);
  const Instance &shop = model.Shop;
  if (LatestFinish(rule) > MaxSolverTime) {
    return std::string(messages::TooLargeForSolver);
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
    return messages::SolverScheduleInfeasible +
           ('\n' + messages::PlanProblemLine(problems.front()));
  }
  result.Makespan = LatestFinish(result.Rows);
  return std::nullopt;
}

std::optional<std::string>
FindOptimum(const ShopModel &model, double timeLimitSeconds, Optimum &result) {
  std::string error;
  void *object =
      LoadProgramModule(SolverModuleStamp, SolverEntry, SolverInterface, error);
  if (!object) {
    return messages::SolverUnavailable + ('\n' + error);
  }
  return FindOptimumWith(static_cast<const SolverModule *>(object)->Solve,
                         model, timeLimitSeconds, result);
}

} // namespace shop
