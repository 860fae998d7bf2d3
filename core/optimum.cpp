#include "optimum.h"

#include "lower_bound.h"
#include "messages.h"
#include "plan_check.h"
#include "solver_child.h"
#include "solver_module_stamp.h"
#include "sys/program_module.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <poll.h>
#include <thread>

namespace shop {

namespace {

// solve in a child process of its own, which the time limit binds: the
// solver's own limit is trusted with a grace second, then the child is
// killed. Its progress is told here, from this thread, as it comes.
LoadError SolveInChild(SolveFunction solve, const SolverInput &input,
                       SolverOutput &output) {
  SolverChild child;
  if (LoadError failed = child.Start(solve, input)) {
    return failed;
  }
  const auto deadline =
      std::chrono::steady_clock::now() +
      std::chrono::duration<double>(input.TimeLimitSeconds + 1);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      child.Kill();
      return DataError{messages::SolverFailed, 0, messages::SolverOverTime};
    }
    pollfd ready{child.Descriptor(), POLLIN, 0};
    const int polled =
        ::poll(&ready, 1,
               static_cast<int>(std::min<long long>(left.count(), INT_MAX)));
    if (polled <= 0) {
      continue; // interrupted or timed out: the deadline is looked at again
    }
    if (!child.Read()) {
      return child.Finish(output);
    }
  }
}

} // namespace

LoadError SolverInputOf(const ShopModel &model, double timeLimitSeconds,
                        SolverInput &input) {
  const Instance &shop = model.Shop;
  const Time makespan = LatestFinish(ScheduleRows(model));
  if (makespan > MaxSolverTime) {
    return DataError{messages::TooLargeForSolver};
  }
  // Every time fits: none is above the makespan.
  input = {{},
           static_cast<std::int32_t>(makespan),
           static_cast<std::int32_t>(ComputeLowerBound(shop).Value),
           timeLimitSeconds};
  input.Operations.reserve(shop.Operations.size());
  for (std::int32_t p = 0; p < shop.PartCount(); ++p) {
    for (const Operation &op : shop.Route(p)) {
      input.Operations.push_back({p + 1, op.Step, op.Machine + 1,
                                  static_cast<std::int32_t>(op.Duration)});
    }
  }
  // The search begins at the rule's schedule, whose starts are all within
  // its makespan.
  for (const Time start : model.Schedule.Starts) {
    input.RuleStarts.push_back(static_cast<std::int32_t>(start));
  }
  return std::nullopt;
}

LoadError FindOptimumWith(SolveFunction solve, const ShopModel &model,
                          double timeLimitSeconds, Optimum &result,
                          const SearchSettings &settings) {
  std::vector<ScheduledOperation> rule = ScheduleRows(model);
  const Instance &shop = model.Shop;
  SolverInput input;
  if (LoadError tooLarge = SolverInputOf(model, timeLimitSeconds, input)) {
    return tooLarge;
  }
  input.Threads = settings.Threads != 0
                      ? settings.Threads
                      : std::max(1U, std::thread::hardware_concurrency());
  input.Progress = settings.Progress;
  SolverOutput output;
  const auto started = std::chrono::steady_clock::now();
  LoadError failed = SolveInChild(solve, input, output);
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
    result.Rows = RowsOfStarts(
        shop, std::vector<Time>(output.Starts.begin(), output.Starts.end()));
  }
  const std::vector<PlanRow> plan = PlanOf(result.Rows);
  if (const std::vector<PlanProblem> problems = CheckPlan(shop, plan);
      !problems.empty()) {
    return DataError{messages::SolverScheduleInfeasible, 0,
                     messages::PlanProblemLine(problems.front())};
  }
  result.Makespan = LatestFinish(result.Rows);
  // The solver's bound within what is known for certain: the preemptive
  // bound below, the schedule checked above.
  result.Floor = result.Proven ? result.Makespan
                               : std::clamp<Time>(output.Floor, input.Floor,
                                                  result.Makespan);
  return ClaimFault(result, input.Floor, input.Horizon);
}

LoadError ClaimFault(const Optimum &optimum, Time lowerBound, Time ruleMakespan,
                     std::optional<Time> plan) {
  const Time most =
      optimum.Proven && plan ? std::min(ruleMakespan, *plan) : ruleMakespan;
  if (optimum.Makespan >= lowerBound && optimum.Makespan <= most) {
    return std::nullopt;
  }
  return DataError{
      messages::SolverFailed, 0,
      messages::SolverClaimImpossible(optimum.Makespan, lowerBound, most)};
}

LoadError LoadSolver(SolveFunction &solve) {
  std::string error;
  const SolverModule *solver =
      LoadProgramModule(SolverModuleStamp, SolverInterface, error);
  if (!solver) {
    return DataError{messages::SolverUnavailable, 0, error};
  }
  solve = solver->Solve;
  return std::nullopt;
}

LoadError FindOptimum(const ShopModel &model, double timeLimitSeconds,
                      Optimum &result, const SearchSettings &settings) {
  SolveFunction solve = nullptr;
  if (LoadError unavailable = LoadSolver(solve)) {
    return unavailable;
  }
  return FindOptimumWith(solve, model, timeLimitSeconds, result, settings);
}

} // namespace shop
