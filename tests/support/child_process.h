// Programs started by tests and benchmarks: with an environment, working
// directory and descriptors of the caller's choosing, waited for with a
// bound, and killed with the caller however it ends.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace support {

using std::chrono::milliseconds;

// For a standard descriptor of ChildProcess::Options: closed in the child.
inline constexpr int Closed = -2;

// A started program; killed (if still running) and reaped on destruction.
class ChildProcess {
public:
  struct Options {
    std::vector<std::string> Environment; // NAME=value entries, all it gets
    std::string WorkDir;                  // empty: the caller's own
    int Stdin = -1;                       // a descriptor to use, or ours;
    int Stdout = -1;                      // Closed: none at all
    int Stderr = -1;
    int Fd3 = -1; // becomes descriptor 3 in the child
  };

  ChildProcess(const std::vector<std::string> &argv, const Options &options);
  ~ChildProcess();
  ChildProcess(const ChildProcess &) = delete;
  ChildProcess &operator=(const ChildProcess &) = delete;

  [[nodiscard]] pid_t Pid() const { return Id; }

  // The exit status, or 128 + the signal's number for a program killed by a
  // signal; nothing when it is still running after the timeout. Returns the
  // moment the program ends, not at the next tick of a poll.
  std::optional<int> WaitForExit(milliseconds timeout);

  // The child's peak resident memory in bytes, once it has ended.
  [[nodiscard]] double PeakResidentBytes() const { return PeakBytes; }

private:
  pid_t Id = -1;
  int ExitFd = -1; // readable once the child has ended
  std::optional<int> Status;
  double PeakBytes = 0;
};

// A pipe whose ends close in every program started later.
class Pipe {
public:
  Pipe();
  ~Pipe();
  Pipe(const Pipe &) = delete;
  Pipe &operator=(const Pipe &) = delete;
  [[nodiscard]] int Read() const { return ReadEnd; }
  [[nodiscard]] int Write() const { return WriteEnd; }
  void CloseRead();
  void CloseWrite();

private:
  int ReadEnd = -1;
  int WriteEnd = -1;
};

// What comes through fd until its writers close it; nothing when that takes
// longer than the timeout.
std::optional<std::string> ReadToEnd(int fd, milliseconds timeout);

// Runs body in a forked child as the unprivileged user 65534 and returns
// what it returned (0 to 254), or -1 when the system refuses to drop
// privileges (not root).
int RunAsNobody(const std::function<int()> &body);

// This process's own environment, as entries for Options::Environment.
std::vector<std::string> InheritedEnvironment();

// A program run to its end, its output and errors caught whole.
struct Outcome {
  std::optional<int> Status; // nothing: still running at the timeout
  std::string Stdout;
  std::string Stderr;
};

// Runs argv with options (whose Stdout and Stderr are replaced) to its end,
// or kills it at the timeout.
Outcome RunToEnd(const std::vector<std::string> &argv,
                 ChildProcess::Options options, milliseconds timeout);

} // namespace support
