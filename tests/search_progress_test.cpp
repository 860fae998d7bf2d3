// The search's progress on standard error: plain lines on a pipe, only when
// something moved or a while passed; a bar redrawn in place on a terminal,
// its line ended at the close; for programs, a record per report, read back
// as written and nothing else read as one.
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

// For programs even on a terminal: every report a record, the schedule's
// starts whenever the best changed, read back as they were.
TEST(SearchProgress, ForProgramsARecordPerReportReadBack) {
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
  const SolverProgress reports[] = {{0.04, 900, 800, {0, 450, 900}},
                                    {0.5, 900, 810, {0, 450, 900}},
                                    {1.25, 880, 810, {0, 430, 880}}};
  {
    ProgressLines lines(ends[1], 60, ProgressForm::Programs);
    for (const SolverProgress &report : reports) {
      lines.Function()(report);
    }
  }
  const std::string text = Drain(ends[0]);
  EXPECT_EQ(text, "progress 0.040 900 800 0 450 900\n"
                  "progress 0.500 900 810\n"
                  "progress 1.250 880 810 0 430 880\n");
  std::size_t begin = 0;
  for (const SolverProgress &report : reports) {
    const std::size_t end = text.find('\n', begin);
    const std::optional<SolverProgress> read = ReadProgressRecord(
        std::string_view(text).substr(begin, end - begin), 3);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Seconds, report.Seconds);
    EXPECT_EQ(read->Best, report.Best);
    EXPECT_EQ(read->Bound, report.Bound);
    EXPECT_EQ(read->Starts.empty(), &report == &reports[1]);
    begin = end + 1;
  }
  close(ends[0]);
  close(ends[1]);
}

TEST(SearchProgress, OnlyWholeRecordsReadAsRecords) {
  for (const char *line :
       {"", "progress", "progress ", "progress 1 2", "Progress 1 2 3",
        "progress 1 2 3 ", "progress 1 2 3 4", "progress 1 2 3 4 5",
        "progress 1 2 3 4 5 6 7", "progress 1 2 x", "progress 1  2 3",
        "progress 1 2 3 4 5 9999999999999999999",
        "Поиск оптимума: 0.0 с, лучшее расписание 900"}) {
    EXPECT_EQ(ReadProgressRecord(line, 3), std::nullopt) << line;
  }
  EXPECT_TRUE(ReadProgressRecord("progress 1 2 3", 3));
  EXPECT_TRUE(ReadProgressRecord("progress 1.5 2 3 4 5 6", 3));
}

} // namespace
} // namespace shop
