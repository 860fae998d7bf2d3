// The search's progress on standard error: plain lines on a pipe, only when
// something moved or a while passed; a bar redrawn in place on a terminal,
// its line ended at the close.
#include "search_progress.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace shop {
namespace {

std::string Drain(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

const SolverProgress Reports[] = {{0.04, 900, 800, {}},
                                  {0.5, 900, 800, {}}, // nothing moved
                                  {1.25, 880, 800, {}},
                                  {6.3, 880, 800, {}}, // a while passed
                                  {7, 880, 880, {}}};

TEST(SearchProgress, OnAPipeALineWhenSomethingMoved) {
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
  {
    ProgressLines lines(ends[1], 60);
    const ProgressFunction tell = lines.Function();
    for (const SolverProgress &report : Reports) {
      tell(report);
    }
  }
  EXPECT_EQ(Drain(ends[0]),
            "Поиск оптимума: 0.0 с, лучшее расписание 900, нижняя граница 800, "
            "разрыв 12.5 %\n"
            "Поиск оптимума: 1.2 с, лучшее расписание 880, нижняя граница 800, "
            "разрыв 10.0 %\n"
            "Поиск оптимума: 6.3 с, лучшее расписание 880, нижняя граница 800, "
            "разрыв 10.0 %\n"
            "Поиск оптимума: 7.0 с, лучшее расписание 880, нижняя граница 880, "
            "разрыв 0.0 %\n");
  close(ends[0]);
  close(ends[1]);
}

TEST(SearchProgress, OnATerminalABarRedrawnInPlace) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0) << std::strerror(errno);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(terminal, 0) << std::strerror(errno);
  {
    ProgressLines lines(terminal, 10);
    lines.Function()(Reports[2]);
    lines.Function()(Reports[4]);
  }
  ASSERT_EQ(fcntl(master, F_SETFL, O_NONBLOCK), 0);
  // The terminal turns the last line's end into "\r\n".
  EXPECT_EQ(Drain(master),
            "\r[███░░░░░░░░░░░░░░░░░] Поиск оптимума: 1.2 с, лучшее "
            "расписание 880, нижняя граница 800, разрыв 10.0 %\033[K"
            "\r[██████████████░░░░░░] Поиск оптимума: 7.0 с, лучшее "
            "расписание 880, нижняя граница 880, разрыв 0.0 %\033[K\r\n");
  close(terminal);
  close(master);
}

} // namespace
} // namespace shop
