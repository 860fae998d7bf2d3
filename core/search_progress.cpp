#include "search_progress.h"

#include "messages.h"
#include "quality_report.h"
#include "sys/file_writer.h"
#include "sys/terminal_text.h"

#include <algorithm>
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

ProgressLines::ProgressLines(int fd, double timeLimitSeconds)
    : Fd(fd), TimeLimitSeconds(timeLimitSeconds), Terminal(isatty(fd) == 1) {}

ProgressLines::~ProgressLines() {
  if (Drawn) {
    // Standard error is the user's to close: nothing to do when it fails.
    (void)WriteAll(Fd, "\n");
  }
}

ProgressFunction ProgressLines::Function() {
  return [this](const SolverProgress &progress) { Tell(progress); };
}

void ProgressLines::Tell(const SolverProgress &progress) {
  std::string text;
  if (Terminal) {
    // Back to the line's start, the bar, and the rest of the old one gone.
    text = '\r' + ProgressBar(progress, TimeLimitSeconds, 20) + "\033[K";
    Drawn = true;
  } else if (progress.Best != Last.Best || progress.Bound != Last.Bound ||
             progress.Seconds - Last.Seconds >= QuietSeconds) {
    text = ProgressText(progress) + '\n';
  } else {
    return;
  }
  Last = {progress.Seconds, progress.Best, progress.Bound, {}};
  // As the reports' own lines: a failure to write ends nothing.
  (void)WriteAll(Fd, ForTerminal(text));
}

} // namespace shop
