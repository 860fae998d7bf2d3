// How the search for the optimum goes, on standard error while it runs
// (--optimal, --summary): where that is a terminal, a bar redrawn in place;
// elsewhere a line whenever the best schedule or the bound moves, and every
// few seconds besides.
#pragma once

#include "optimum.h"

#include <string>

namespace shop {

// The figures in words: elapsed time, best makespan, bound, gap.
std::string ProgressText(const SolverProgress &progress);
// The bar of the time used out of timeLimitSeconds, width cells, and the
// figures after it.
std::string ProgressBar(const SolverProgress &progress, double timeLimitSeconds,
                        int width);

class ProgressLines {
public:
  // On the descriptor fd, for a search of at most timeLimitSeconds.
  ProgressLines(int fd, double timeLimitSeconds);
  ProgressLines(const ProgressLines &) = delete;
  ProgressLines &operator=(const ProgressLines &) = delete;
  // The bar's line ended, so that what follows starts on a line of its own.
  ~ProgressLines();

  // For SearchSettings::Progress; lives no longer than this object.
  [[nodiscard]] ProgressFunction Function();

private:
  void Tell(const SolverProgress &progress);

  int Fd;
  double TimeLimitSeconds;
  bool Terminal;
  bool Drawn = false;
  SolverProgress Last{-1, -1, -1, {}};
};

} // namespace shop
