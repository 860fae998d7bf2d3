#include "optimum.h"

#include "lower_bound.h"
#include "messages.h"
#include "plan_check.h"
#include "solver_module_stamp.h"
#include "sys/file_writer.h"
#include "sys/parent_death.h"
#include "sys/program_module.h"
#include "sys/terminal_text.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace shop {

namespace {

// What the search's child tells its parent: whether it solved, proven,
// the nodes, the starts' count and the starts; then, when it failed, its
// error's text (of TextSize bytes) and reason.
struct Answer {
  bool Solved;
  bool Proven;
  std::uint64_t Nodes;
  std::uint64_t Starts;
  std::uint64_t TextSize;
};

// The search failed for reason.
DataError Failed(std::string reason) {
  return DataError{messages::SolverFailed, 0, std::move(reason)};
}

// solve in a child process of its own, which the time limit binds: the
// solver's own limit is trusted with a grace second, then the child is
// killed. A crash or a hang costs nothing but the answer. solve's error, or
// SolverFailed with the reason the child gave none.
LoadError SolveInChild(SolveFunction solve, const SolverInput &input,
                       SolverOutput &output) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    return Failed(SystemText(std::strerror(errno)));
  }
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child < 0) {
    const int error = errno;
    ::close(fds[0]);
    ::close(fds[1]);
    return Failed(SystemText(std::strerror(error)));
  }
  if (child == 0) {
    ::close(fds[0]);
    EndWithParent(parent);
    SolverOutput solved;
    const LoadError failed = solve(input, solved);
    const DataError error = failed.value_or(DataError{});
    const Answer answer{!failed, solved.Proven, solved.Nodes,
                        solved.Starts.size(), error.Text.size()};
    std::string bytes(reinterpret_cast<const char *>(&answer), sizeof answer);
    for (const std::int32_t start : solved.Starts) {
      bytes.append(reinterpret_cast<const char *>(&start), sizeof start);
    }
    bytes += error.Text + error.Reason;
    // Nothing to say when the parent is gone: it wanted the answer.
    ::_exit(WriteAll(fds[1], bytes) ? 1 : 0);
  }
  ::close(fds[1]);
  const auto deadline =
      std::chrono::steady_clock::now() +
      std::chrono::duration<double>(input.TimeLimitSeconds + 1);
  std::string bytes;
  bool overTime = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      overTime = true;
      break;
    }
    pollfd readable{fds[0], POLLIN, 0};
    const int ready =
        ::poll(&readable, 1,
               static_cast<int>(std::min<long long>(left.count(), INT_MAX)));
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    if (ready <= 0) {
      continue; // the deadline is looked at again
    }
    char chunk[4096];
    const ssize_t got = ::read(fds[0], chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      break;
    }
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(fds[0]);
  if (overTime) {
    ::kill(child, SIGKILL);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (overTime) {
    return Failed(messages::SolverOverTime);
  }
  if (WIFSIGNALED(status)) {
    return Failed(messages::SolverKilledBy(WTERMSIG(status)));
  }
  Answer answer{};
  if (bytes.size() >= sizeof answer) {
    std::memcpy(&answer, bytes.data(), sizeof answer);
  }
  const std::size_t starts =
      answer.Starts <= input.Operations.size()
          ? static_cast<std::size_t>(answer.Starts) * sizeof(std::int32_t)
          : bytes.size();
  const std::size_t end = sizeof answer + starts;
  if (bytes.size() < end || bytes.size() - end < answer.TextSize) {
    return Failed(messages::SolverNoAnswer);
  }
  if (!answer.Solved) {
    const auto text = static_cast<std::size_t>(answer.TextSize);
    return DataError{bytes.substr(end, text), 0, bytes.substr(end + text)};
  }
  output.Proven = answer.Proven;
  output.Nodes = answer.Nodes;
  output.Starts.resize(answer.Starts);
  if (starts != 0) { // no memcpy of nothing: the empty vector's data is null
    std::memcpy(output.Starts.data(), bytes.data() + sizeof answer, starts);
  }
  return std::nullopt;
}

} // namespace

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
