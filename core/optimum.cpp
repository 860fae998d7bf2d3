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
#include <thread>
#include <unistd.h>

namespace shop {

namespace {

// What the search's child tells its parent, record by record, each led by
// its Kind: a Report as the search goes, its best schedule's starts after
// it when they changed (Starts of them, else none); at its end the Answer,
// the starts of its best and, when it failed, its error's text (of TextSize
// bytes) and reason, up to the pipe's end.
enum class Kind : std::uint8_t { Report, Answer };

struct Report {
  double Seconds;
  Time Best;
  Time Bound;
  std::uint64_t Starts;
};

struct Answer {
  bool Solved;
  bool Proven;
  std::uint64_t Nodes;
  std::int64_t Floor;
  std::uint64_t Starts;
  std::uint64_t TextSize;
};

template <typename Value> void Append(std::string &bytes, const Value &value) {
  bytes.append(reinterpret_cast<const char *>(&value), sizeof value);
}

// The search failed for reason.
DataError Failed(std::string reason) {
  return DataError{messages::SolverFailed, 0, std::move(reason)};
}

// The child's side: solve, each progress report written as it comes and
// the answer at the end. Ends the process.
[[noreturn]] void SolveAndTell(SolveFunction solve, SolverInput input, int fd) {
  Time toldBest = -1;
  if (input.Progress) {
    input.Progress = [fd, &toldBest](const SolverProgress &progress) {
      const bool moved = progress.Best != toldBest;
      std::string bytes(1, static_cast<char>(Kind::Report));
      Append(bytes, Report{progress.Seconds, progress.Best, progress.Bound,
                           moved ? progress.Starts.size() : 0});
      if (moved) {
        for (const Time start : progress.Starts) {
          Append(bytes, start);
        }
        toldBest = progress.Best;
      }
      // A parent gone wants nothing more: the answer's write ends the child.
      (void)WriteAll(fd, bytes);
    };
  }
  SolverOutput solved;
  const LoadError failed = solve(input, solved);
  const DataError error = failed.value_or(DataError{});
  std::string bytes(1, static_cast<char>(Kind::Answer));
  Append(bytes, Answer{!failed, solved.Proven, solved.Nodes, solved.Floor,
                       solved.Starts.size(), error.Text.size()});
  for (const std::int32_t start : solved.Starts) {
    Append(bytes, start);
  }
  bytes += error.Text + error.Reason;
  ::_exit(WriteAll(fd, bytes) ? 1 : 0);
}

// The parent's side: takes the records at the front of bytes that are
// whole, telling progress of each report; the answer, once it is there, is
// left at the front. Whether the records read.
bool TakeReports(std::string &bytes, std::size_t operations,
                 const ProgressFunction &progress,
                 std::vector<Time> &bestStarts) {
  std::size_t at = 0;
  while (at < bytes.size() && bytes[at] == static_cast<char>(Kind::Report)) {
    Report report{};
    if (bytes.size() - at - 1 < sizeof report) {
      break;
    }
    std::memcpy(&report, bytes.data() + at + 1, sizeof report);
    if (report.Starts != 0 && report.Starts != operations) {
      return false;
    }
    const std::size_t size =
        1 + sizeof report +
        static_cast<std::size_t>(report.Starts) * sizeof(Time);
    if (bytes.size() - at < size) {
      break;
    }
    if (report.Starts != 0) {
      bestStarts.resize(operations);
      std::memcpy(bestStarts.data(), bytes.data() + at + 1 + sizeof report,
                  operations * sizeof(Time));
    }
    if (progress) {
      progress({report.Seconds, report.Best, report.Bound, bestStarts});
    }
    at += size;
  }
  bytes.erase(0, at);
  return bytes.empty() || bytes.front() == static_cast<char>(Kind::Report) ||
         bytes.front() == static_cast<char>(Kind::Answer);
}

// solve in a child process of its own, which the time limit binds: the
// solver's own limit is trusted with a grace second, then the child is
// killed. A crash or a hang costs nothing but the answer. Its progress is
// told here, from this thread, as it comes. solve's error, or SolverFailed
// with the reason the child gave none.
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
    SolveAndTell(solve, input, fds[1]);
  }
  ::close(fds[1]);
  const auto deadline =
      std::chrono::steady_clock::now() +
      std::chrono::duration<double>(input.TimeLimitSeconds + 1);
  std::string bytes;
  std::vector<Time> bestStarts;
  bool overTime = false;
  bool readable = true;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      overTime = true;
      break;
    }
    pollfd ready{fds[0], POLLIN, 0};
    const int polled =
        ::poll(&ready, 1,
               static_cast<int>(std::min<long long>(left.count(), INT_MAX)));
    if (polled < 0 && errno == EINTR) {
      continue;
    }
    if (polled <= 0) {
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
    if (readable) {
      readable = TakeReports(bytes, input.Operations.size(), input.Progress,
                             bestStarts);
    }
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
  if (!readable || bytes.size() < 1 + sizeof answer ||
      bytes.front() != static_cast<char>(Kind::Answer)) {
    return Failed(messages::SolverNoAnswer);
  }
  std::memcpy(&answer, bytes.data() + 1, sizeof answer);
  const std::size_t starts =
      answer.Starts <= input.Operations.size()
          ? static_cast<std::size_t>(answer.Starts) * sizeof(std::int32_t)
          : bytes.size();
  const std::size_t end = 1 + sizeof answer + starts;
  if (bytes.size() < end || bytes.size() - end < answer.TextSize) {
    return Failed(messages::SolverNoAnswer);
  }
  if (!answer.Solved) {
    const auto text = static_cast<std::size_t>(answer.TextSize);
    return DataError{bytes.substr(end, text), 0, bytes.substr(end + text)};
  }
  output.Proven = answer.Proven;
  output.Nodes = answer.Nodes;
  output.Floor = answer.Floor;
  output.Starts.resize(answer.Starts);
  if (starts != 0) { // no memcpy of nothing: the empty vector's data is null
    std::memcpy(output.Starts.data(), bytes.data() + 1 + sizeof answer, starts);
  }
  return std::nullopt;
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
