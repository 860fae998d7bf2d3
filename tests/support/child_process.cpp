/*
 * Starts programs with fork and exec, waits for them against deadlines and collects what they
 * write. A ChildProcess holds the child's pid and a pidfd: WaitForExit polls that descriptor,
 * reaps the child and stores its status, which tells the destructor whether anything is left to
 * kill. RunToEnd joins the pieces: it hands the write ends of two pipes to a child, closes its own
 * copies, drains both read ends and then waits for the exit. Each timeout becomes a fixed deadline
 * on entry, so interrupted or repeated polls do not stretch it.
 */
#include "child_process.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
// This glibc's header declares pidfd_open without C linkage.
extern "C" {
#include <sys/pidfd.h>
}

extern char **environ;

namespace support {

namespace {

using Clock = std::chrono::steady_clock;

// Reads errno, so it must be called before any other call can change it.
std::runtime_error SystemError(const std::string &what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

// Never negative, because poll takes a negative timeout as "wait for ever". Parts of a millisecond
// are cut off: 0.9 ms left gives 0.
milliseconds Left(Clock::time_point deadline) {
  return std::max(milliseconds{0}, std::chrono::duration_cast<milliseconds>(
                                       deadline - Clock::now()));
}

std::string FindProgram(const std::string &name) {
  if (name.find('/') != std::string::npos) {
    return name;
  }
  const char *path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::string candidate = dir + '/' + name;
    if (access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  throw std::runtime_error(name + " is not installed");
}

} // namespace

Pipe::Pipe() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    throw SystemError("pipe2");
  }
  ReadEnd = fds[0];
  WriteEnd = fds[1];
}

Pipe::~Pipe() {
  CloseRead();
  CloseWrite();
}

void Pipe::CloseRead() {
  if (ReadEnd >= 0) {
    close(ReadEnd);
  }
  // -1 marks the end as closed, so a second call, or the destructor after an early close, does not
  // close a number that may since belong to another file.
  ReadEnd = -1;
}

void Pipe::CloseWrite() {
  if (WriteEnd >= 0) {
    close(WriteEnd);
  }
  WriteEnd = -1;
}

std::optional<std::string> ReadToEnd(int fd, milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  std::string text;
  std::array<char, 65536> chunk;
  for (;;) {
    pollfd readable{fd, POLLIN, 0};
    const int ready =
        poll(&readable, 1, static_cast<int>(Left(deadline).count()));
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    // On a timeout the text read so far is dropped, so a caller never takes a part for the whole.
    if (ready <= 0) {
      return std::nullopt;
    }
    const ssize_t got = read(fd, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      return text;
    }
    text.append(chunk.data(), static_cast<std::size_t>(got));
  }
}

ChildProcess::ChildProcess(const std::vector<std::string> &argv,
                           const Options &options) {
  // Everything the child needs is prepared here: after fork() only calls
  // that are safe in a copy of a possibly threaded process are made.
  const std::string program = FindProgram(argv.at(0));
  // These pointers lead into argv's own strings, which must stay unchanged until execve; the
  // const_cast is there only because execve takes char *const[].
  std::vector<char *> args;
  for (const std::string &arg : argv) {
    args.push_back(const_cast<char *>(arg.c_str()));
  }
  args.push_back(nullptr);
  std::vector<char *> env;
  for (const std::string &entry : options.Environment) {
    env.push_back(const_cast<char *>(entry.c_str()));
  }
  env.push_back(nullptr);
  const pid_t parent = getpid();

  Id = fork();
  if (Id < 0) {
    throw SystemError("fork");
  }
  if (Id == 0) {
    // Dies with its starter, however that ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have ended between fork and prctl, and then the death signal would never
    // come. A changed parent pid shows that.
    if (getppid() != parent) {
      _exit(127);
    }
    // dup2 leaves its copy without close-on-exec, so a Pipe's end survives execve under its new
    // number while the original closes.
    if ((options.Stdin >= 0 && dup2(options.Stdin, 0) < 0) ||
        (options.Stdout >= 0 && dup2(options.Stdout, 1) < 0) ||
        (options.Stderr >= 0 && dup2(options.Stderr, 2) < 0) ||
        (options.Fd3 >= 0 && dup2(options.Fd3, 3) < 0) ||
        (!options.WorkDir.empty() && chdir(options.WorkDir.c_str()) != 0)) {
      _exit(127);
    }
    const int wanted[] = {options.Stdin, options.Stdout, options.Stderr};
    // Closing waits until the copies are made, since a descriptor to be closed may be the source
    // of one, as with Stdout = 2 and Stderr = Closed.
    for (int fd = 0; fd < 3; ++fd) {
      if (wanted[fd] == Closed) {
        close(fd);
      }
    }
    execve(program.c_str(), args.data(), env.data());
    // Reached only when execve fails. _exit skips the exit handlers and stream buffers copied from
    // the parent, which would otherwise run or be written twice.
    _exit(127);
  }
  ExitFd = pidfd_open(Id, 0);
  if (ExitFd < 0) {
    // The message is built first because kill and waitpid may change errno. The child must be
    // reaped here: a constructor that throws gets no destructor call.
    const std::runtime_error error = SystemError("pidfd_open");
    kill(Id, SIGKILL);
    waitpid(Id, nullptr, 0);
    throw error;
  }
}

ChildProcess::~ChildProcess() {
  // A set Status means the child is gone and its pid may already name another process, so no
  // signal is sent.
  if (!Status) {
    kill(Id, SIGTERM);
    if (!WaitForExit(milliseconds{5000})) {
      kill(Id, SIGKILL);
      WaitForExit(milliseconds{60'000});
    }
  }
  close(ExitFd);
}

std::optional<int> ChildProcess::WaitForExit(milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!Status) {
    pollfd ended{ExitFd, POLLIN, 0};
    const int ready = poll(&ended, 1, static_cast<int>(Left(deadline).count()));
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    if (ready <= 0) {
      break;
    }
    int status = 0;
    rusage usage{};
    if (wait4(Id, &status, 0, &usage) != Id) {
      if (errno == EINTR) {
        continue;
      }
      Status = -1; // not ours to wait for: nothing left to wait on
      break;
    }
    // Exit code 3 gives 3; death by SIGKILL, signal 9, gives 128 + 9 = 137.
    Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Linux reports ru_maxrss in kilobytes: 2048 becomes 2097152 bytes.
    PeakBytes = static_cast<double>(usage.ru_maxrss) * 1024.0;
  }
  return Status;
}

int RunAsNobody(const std::function<int()> &body) {
  const pid_t child = fork();
  if (child == 0) {
    constexpr uid_t Nobody = 65534;
    // Groups go before the user id, because the process may no longer change them once it has
    // stopped being root.
    if (setgroups(0, nullptr) != 0 || setresgid(Nobody, Nobody, Nobody) != 0 ||
        setresuid(Nobody, Nobody, Nobody) != 0) {
      _exit(255);
    }
    // The body works on a copy of the caller's memory, so its exit code is all that comes back;
    // 255 is taken by the failure above.
    _exit(body());
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) == 255) {
    return -1;
  }
  return WEXITSTATUS(status);
}

std::vector<std::string> InheritedEnvironment() {
  std::vector<std::string> entries;
  for (char **entry = environ; *entry; ++entry) {
    entries.emplace_back(*entry);
  }
  return entries;
}

Outcome RunToEnd(const std::vector<std::string> &argv,
                 ChildProcess::Options options, milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  Pipe out;
  Pipe err;
  options.Stdout = out.Write();
  options.Stderr = err.Write();
  ChildProcess child(argv, options);
  // While this process holds a write end open, its read end never reports end of file and the loop
  // below would run to the deadline.
  out.CloseWrite();
  err.CloseWrite();

  Outcome outcome;
  // Both at once: a program that fills one pipe while we wait on the other
  // would never end.
  std::array<pollfd, 2> open{pollfd{out.Read(), POLLIN, 0},
                             pollfd{err.Read(), POLLIN, 0}};
  std::string *texts[] = {&outcome.Stdout, &outcome.Stderr};
  while (open[0].fd >= 0 || open[1].fd >= 0) {
    const int ready = poll(open.data(), open.size(),
                           static_cast<int>(Left(deadline).count()));
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    if (ready <= 0) {
      return outcome; // the child is killed on the way out
    }
    for (std::size_t i = 0; i < open.size(); ++i) {
      // Any event counts, not just POLLIN: a pipe closed without data may report only a hang-up,
      // and the read then returns 0.
      if (open[i].fd < 0 || open[i].revents == 0) {
        continue;
      }
      std::array<char, 65536> chunk;
      const ssize_t got = read(open[i].fd, chunk.data(), chunk.size());
      if (got < 0 && errno == EINTR) {
        continue;
      }
      if (got <= 0) {
        open[i].fd = -1; // poll passes over negative descriptors
      } else {
        texts[i]->append(chunk.data(), static_cast<std::size_t>(got));
      }
    }
  }
  // A program can close its output before it ends, so the exit gets whatever time is left.
  outcome.Status = child.WaitForExit(Left(deadline));
  return outcome;
}

} // namespace support
