/*
 * Words the solver's progress reports and writes them to a descriptor as they come in. Each report
 * reaches Tell through the callback from Function; Tell chooses a record, a redrawn bar or a plain
 * line, and keeps the last figures written to see what has moved. ReadProgressRecord parses what
 * ProgressRecord writes, so the two must change together.
 */
#include "search_progress.h"

#include "messages.h"
#include "percent.h"
#include "sys/file_writer.h"
#include "sys/terminal_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <unistd.h>

namespace shop {

namespace {

// Plain lines at most this far apart while nothing moves.
constexpr double QuietSeconds = 5;

} // namespace

std::string ProgressText(const SolverProgress &progress) {
  return messages::SearchProgress(
      progress.Seconds, progress.Best, progress.Bound,
      progress.Bound > 0
          ? Percent(progress.Best - progress.Bound, progress.Bound)
          : "0.0");
}

std::string ProgressBar(const SolverProgress &progress, double timeLimitSeconds,
                        int width) {
  // Held between 0 and 1, so a search running past its limit shows a full bar, as does one with no
  // time to spend. At 15 of 60 seconds and width 20, 5 cells are full.
  const double share =
      timeLimitSeconds > 0
          ? std::clamp(progress.Seconds / timeLimitSeconds, 0.0, 1.0)
          : 1.0;
  const int full = static_cast<int>(std::lround(share * width));
  std::string bar = "[";
  for (int cell = 0; cell < width; ++cell) {
    bar += cell < full ? "█" : "░";
  }
  return bar + "] " + ProgressText(progress);
}

std::string ProgressRecord(const SolverProgress &progress, bool withStarts) {
  char seconds[32];
  // std::to_chars ignores the locale, so the decimal mark is a point wherever this runs, as
  // std::from_chars needs when reading it back.
  const auto end = std::to_chars(seconds, seconds + sizeof seconds,
                                 std::max(0.0, progress.Seconds),
                                 std::chars_format::fixed, 3)
                       .ptr;
  std::string line = "progress " + std::string(seconds, end) + ' ' +
                     std::to_string(progress.Best) + ' ' +
                     std::to_string(progress.Bound);
  if (withStarts) {
    for (const Time start : progress.Starts) {
      line += ' ' + std::to_string(start);
    }
  }
  return line + '\n';
}

std::optional<SolverProgress> ReadProgressRecord(std::string_view line,
                                                 std::size_t operations) {
  constexpr std::string_view Lead = "progress ";
  if (!line.starts_with(Lead)) {
    return std::nullopt;
  }
  const char *at = line.data() + Lead.size();
  const char *const end = line.data() + line.size();
  // Each value after one space, the first right after the lead.
  auto next = [&at, end, first = true](auto &value) mutable {
    if (!first) {
      if (at == end || *at != ' ') {
        return false;
      }
      ++at;
    }
    first = false;
    // std::from_chars skips no leading spaces, so a doubled space between values makes the record
    // invalid.
    const auto [stop, error] = std::from_chars(at, end, value);
    at = stop;
    return error == std::errc{};
  };
  SolverProgress progress;
  if (!next(progress.Seconds) || !next(progress.Best) ||
      !next(progress.Bound)) {
    return std::nullopt;
  }
  // Stops at the expected number of starts, so an overlong line cannot grow the list; what is left
  // over is refused below.
  while (at != end && progress.Starts.size() < operations) {
    Time start = 0;
    if (!next(start)) {
      return std::nullopt;
    }
    progress.Starts.push_back(start);
  }
  // Starts come all or not at all: for 3 operations, a record with 2 is refused by the count and
  // one with 4 by the text left over.
  if (at != end ||
      (!progress.Starts.empty() && progress.Starts.size() != operations)) {
    return std::nullopt;
  }
  return progress;
}

ProgressLines::ProgressLines(int fd, double timeLimitSeconds, ProgressForm form)
    : Fd(fd), TimeLimitSeconds(timeLimitSeconds), Form(form),
      Terminal(form == ProgressForm::People && isatty(fd) == 1) {}

ProgressLines::~ProgressLines() {
  if (Drawn) {
    // Standard error is the user's to close: nothing to do when it fails.
    (void)WriteAll(Fd, "\n");
  }
}

ProgressFunction ProgressLines::Function() {
  // Holds a bare pointer to this object, which therefore must neither move nor end while the
  // solver can still call.
  return [this](const SolverProgress &progress) { Tell(progress); };
}

void ProgressLines::Tell(const SolverProgress &progress) {
  std::string text;
  if (Form == ProgressForm::Programs) {
    // Last.Best begins at -1, so the first schedule found counts as a change and its starts are
    // sent.
    text = ProgressRecord(progress, progress.Best != Last.Best);
  } else if (Terminal) {
    // Back to the line's start, the bar, and the rest of the old one gone.
    text = '\r' + ProgressBar(progress, TimeLimitSeconds, 20) + "\033[K";
    // Tells the destructor that the cursor stands on an unfinished line.
    Drawn = true;
  } else if (progress.Best != Last.Best || progress.Bound != Last.Bound ||
             progress.Seconds - Last.Seconds >= QuietSeconds) {
    text = ProgressText(progress) + '\n';
  } else {
    return;
  }
  // Not reached after a silent report, so the quiet time runs from the last line written: after
  // one at 10 seconds, an unchanged report at 14 is dropped and one at 15 is written. Starts stay
  // empty because they are not compared.
  Last = {progress.Seconds, progress.Best, progress.Bound, {}};
  // As the reports' own lines: a failure to write ends nothing.
  (void)WriteAll(Fd, Form == ProgressForm::Programs ? text : ForTerminal(text));
}

} // namespace shop
