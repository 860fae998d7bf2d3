// The event loop run by hand, for the watch and what follows it, and what
// the program writes on standard error meanwhile.
#pragma once

#include "files.h"
#include "temp_dir.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>
#include <thread>
#include <unistd.h>

// Runs the event loop until done() or the time is up.
inline bool RunUntil(const std::function<bool()> &done,
                     std::chrono::milliseconds limit) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < limit.count()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return done();
}

inline void RunFor(std::chrono::milliseconds time) {
  RunUntil([] { return false; }, time);
}

// Room for a slow machine (a sanitized build) to look at a change.
inline constexpr std::chrono::seconds Soon{10};

// What the program writes on standard error while it lives.
class StderrCatcher {
public:
  StderrCatcher() {
    std::fflush(stderr);
    Saved = ::dup(STDERR_FILENO);
    const int file = ::open(File.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
  }
  ~StderrCatcher() {
    std::fflush(stderr);
    ::dup2(Saved, STDERR_FILENO);
    ::close(Saved);
  }
  StderrCatcher(const StderrCatcher &) = delete;
  StderrCatcher &operator=(const StderrCatcher &) = delete;

  [[nodiscard]] std::string Text() const {
    std::fflush(stderr);
    return ReadFile(File);
  }
  // How often text comes in what was written.
  [[nodiscard]] int Count(const std::string &text) const {
    const std::string all = Text();
    int count = 0;
    for (std::size_t at = all.find(text); at != std::string::npos;
         at = all.find(text, at + 1)) {
      ++count;
    }
    return count;
  }

private:
  TempDir Dir;
  std::filesystem::path File = Dir / "stderr";
  int Saved = -1;
};

// Does something every tenth of a second on a thread of its own while it
// lives.
class EveryTenth {
public:
  explicit EveryTenth(std::function<void(int)> act)
      : Thread([act = std::move(act)](const std::stop_token &stop) {
          for (int i = 0; !stop.stop_requested(); ++i) {
            act(i);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
          }
        }) {}

private:
  std::jthread Thread;
};
