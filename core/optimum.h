// The optimum: the shortest schedule of the tables and whether it is proven
// so, from the constraint solver in its own module (solver/), loaded the
// first time it is wanted; its answer is checked here before anyone sees it.
#pragma once

#include "schedule_table.h"
#include "shop_model.h"
#include "solver_interface.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace shop {

struct Optimum {
  std::vector<ScheduledOperation> Rows; // as ScheduleRows orders them
  Time Makespan = 0;
  // Makespan is the optimum. Otherwise the time limit ended the search and
  // the optimum lies between the lower bound and Makespan.
  bool Proven = false;
  std::uint64_t Nodes = 0;
  double Seconds = 0; // the search's wall time
  // No schedule is shorter: the bound the solver proved, at least the
  // preemptive one (ComputeLowerBound); the makespan itself when proven.
  Time Floor = 0;
};

// How a search runs beyond its time: on how many threads (0, the machine's
// cores) and whom to tell of its progress.
struct SearchSettings {
  unsigned Threads = 0;
  ProgressFunction Progress;
};

// Whether a search's answer agrees with what is known without it: no
// schedule is shorter than the lower bound, the rule's schedule (of
// ruleMakespan) was the search's to beat, and an optimum proven is no
// longer than any feasible plan at hand (of plan's makespan). The fault,
// SolverFailed with messages::SolverClaimImpossible for the reason, when it
// does not: the search then failed, whatever it claims.
[[nodiscard]] LoadError ClaimFault(const Optimum &optimum, Time lowerBound,
                                   Time ruleMakespan,
                                   std::optional<Time> plan = std::nullopt);

// What the module is asked of a scheduled model, on one thread and telling
// nobody: TooLargeForSolver where its times do not fit.
[[nodiscard]] LoadError SolverInputOf(const ShopModel &model,
                                      double timeLimitSeconds,
                                      SolverInput &input);

// The solver module's search, the module loaded the first time:
// messages::SolverUnavailable, with the reason, where it cannot be.
[[nodiscard]] LoadError LoadSolver(SolveFunction &solve);

// The optimum of a scheduled model, searched for at most timeLimitSeconds.
// When the search finds nothing better in time, the rule's own schedule is
// the best there is. The solver's schedule is checked with CheckPlan; the
// error is set when the module cannot be loaded, fails, or answers with a
// schedule that does not hold or contradicts what is known (ClaimFault;
// messages::SolverFailed and its kin, with the reason).
[[nodiscard]] LoadError FindOptimum(const ShopModel &model,
                                    double timeLimitSeconds, Optimum &result,
                                    const SearchSettings &settings = {});

// The search itself, through solve, for tests and benchmarks that link the
// solver rather than load it.
[[nodiscard]] LoadError FindOptimumWith(SolveFunction solve,
                                        const ShopModel &model,
                                        double timeLimitSeconds,
                                        Optimum &result,
                                        const SearchSettings &settings = {});

} // namespace shop
