#include "solver_child.h"

#include "messages.h"
#include "sys/file_writer.h"
#include "sys/parent_death.h"
#include "sys/terminal_text.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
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

} // namespace

SolverChild::~SolverChild() { Kill(); }

LoadError SolverChild::Start(SolveFunction solve, const SolverInput &input) {
  Kill();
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
  Child = child;
  Pipe = fds[0];
  Operations = input.Operations.size();
  Progress = input.Progress;
  Bytes.clear();
  BestStarts.clear();
  Readable = true;
  return std::nullopt;
}

bool SolverChild::Read() {
  char chunk[4096];
  ssize_t got = 0;
  do {
    got = ::read(Pipe, chunk, sizeof chunk);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) {
    return false;
  }
  Bytes.append(chunk, static_cast<std::size_t>(got));
  if (Readable) {
    Readable = TakeReports(Bytes, Operations, Progress, BestStarts);
  }
  return true;
}

int SolverChild::Close() {
  ::close(Pipe);
  Pipe = -1;
  int status = 0;
  while (::waitpid(Child, &status, 0) < 0 && errno == EINTR) {
  }
  Child = 0;
  return status;
}

void SolverChild::Kill() {
  if (Running()) {
    ::kill(Child, SIGKILL);
    (void)Close();
  }
}

LoadError SolverChild::Finish(SolverOutput &output) {
  const int status = Close();
  if (WIFSIGNALED(status)) {
    return Failed(messages::SolverKilledBy(WTERMSIG(status)));
  }
  Answer answer{};
  if (!Readable || Bytes.size() < 1 + sizeof answer ||
      Bytes.front() != static_cast<char>(Kind::Answer)) {
    return Failed(messages::SolverNoAnswer);
  }
  std::memcpy(&answer, Bytes.data() + 1, sizeof answer);
  const std::size_t starts =
      answer.Starts <= Operations
          ? static_cast<std::size_t>(answer.Starts) * sizeof(std::int32_t)
          : Bytes.size();
  const std::size_t end = 1 + sizeof answer + starts;
  if (Bytes.size() < end || Bytes.size() - end < answer.TextSize) {
    return Failed(messages::SolverNoAnswer);
  }
  if (!answer.Solved) {
    const auto text = static_cast<std::size_t>(answer.TextSize);
    return DataError{Bytes.substr(end, text), 0, Bytes.substr(end + text)};
  }
  output.Proven = answer.Proven;
  output.Nodes = answer.Nodes;
  output.Floor = answer.Floor;
  output.Starts.resize(answer.Starts);
  if (starts != 0) { // no memcpy of nothing: the empty vector's data is null
    std::memcpy(output.Starts.data(), Bytes.data() + 1 + sizeof answer, starts);
  }
  return std::nullopt;
}

} // namespace shop
