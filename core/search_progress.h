// How the search for the optimum goes, on standard error while it runs
// (--optimal, --summary): for people, where that is a terminal, a bar
// redrawn in place, elsewhere a line whenever the best schedule or the
// bound moves, and every few seconds besides; for programs
// (--machine-progress), a record a line as each report comes, with the best
// schedule whenever it changed.
#pragma once

#include "optimum.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace shop {

// The figures in words: elapsed time, best makespan, bound, gap.
std::string ProgressText(const SolverProgress &progress);
// The bar of the time used out of timeLimitSeconds, width cells, and the
// figures after it.
std::string ProgressBar(const SolverProgress &progress, double timeLimitSeconds,
                        int width);

// The record for programs: "progress SECONDS BEST BOUND", the seconds with
// a point and three decimals, then with starts the best schedule's start of
// every operation in the instance's order; a line end.
std::string ProgressRecord(const SolverProgress &progress, bool withStarts);
// A record back, of a search of operations operations: its figures, and its
// starts or none; nothing when line (without its end) is not one.
std::optional<SolverProgress> ReadProgressRecord(std::string_view line,
                                                 std::size_t operations);

class ProgressLines {
public:
  // On the descriptor fd, for a search of at most timeLimitSeconds.
  ProgressLines(int fd, double timeLimitSeconds,
                ProgressForm form = ProgressForm::People);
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
  ProgressForm Form;
  bool Terminal;
  bool Drawn = false;
  SolverProgress Last{-1, -1, -1, {}};
};

} // namespace shop
