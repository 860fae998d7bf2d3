// The optimum: the shortest schedule of the tables and whether it is proven
// so, from the constraint solver in its own module (solver/), loaded the
// first time it is wanted; its answer is checked here before anyone sees it.
#pragma once

#include "route.h"
#include "schedule_table.h"
#include "shop_model.h"
#include "sys/program_module.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace shop {

// The latest time the module's integers hold (Gecode's IntVar bound): an
// instance whose rule's makespan lies beyond is refused as too large for
// it, never solved wrong.
inline constexpr std::int32_t MaxSolverTime = 2'147'483'646;

// How long the optimum is searched for unless the caller says otherwise
// (--time-limit).
inline constexpr double DefaultTimeLimitSeconds = 60;

// How a search stands while it runs: the best schedule found so far (its
// makespan and its starts, in the input's order) and the bound proven so
// far, which no schedule beats.
struct SolverProgress {
  double Seconds = 0;
  Time Best = 0;
  Time Bound = 0;
  std::vector<Time> Starts;
};
using ProgressFunction = std::function<void(const SolverProgress &)>;
// Whom a search's progress on standard error is for (search_progress.h).
enum class ProgressForm : std::uint8_t { People, Programs };

// What the module is asked: the operations, part by part in route order
// (each a RouteOperation, 1-based, its time within MaxSolverTime), the rule's
// makespan, which a schedule is known to reach and so bounds every start,
// and a bound no schedule beats, the makespan's floor; the rule's starts,
// in the order of the operations, where the search begins (none: a plan of
// its own). Pins, when given (a start or -1 for each operation, in their
// order), keep those operations at their starts: the rule's starts then
// must keep them, and only the local search runs, from there, to the time
// limit, proving nothing. Threads at least 1; Progress, when set, is told from
// the calling thread whenever the best or the bound moves, and now and then
// besides.
struct SolverInput {
  std::vector<RouteOperation> Operations;
  std::int32_t Horizon = 0;
  std::int32_t Floor = 0;
  double TimeLimitSeconds = DefaultTimeLimitSeconds;
  std::vector<std::int32_t> RuleStarts;
  std::vector<std::int32_t> Pins;
  unsigned Threads = 1;
  ProgressFunction Progress;
};

// What it answers: a start for each operation of the input, in its order,
// of the best schedule found (none when the time ran out before the first),
// and the bound it proved, at least the floor.
struct SolverOutput {
  std::vector<std::int32_t> Starts;
  bool Proven = false; // the search ended: nothing shorter exists
  std::uint64_t Nodes = 0;
  std::int64_t Floor = 0;
};

// The solver itself: messages::SolverFailed with the reason when it failed.
using SolveFunction = LoadError (*)(const SolverInput &input,
                                    SolverOutput &output);
// What the module's entry gives as the object of its ModuleEntry
// (sys/program_module.h).
struct SolverModule {
  SolveFunction Solve;
};
// The entry, declared at the end of this header, and its interface.
inline constexpr ModuleInterface<SolverModule> SolverInterface{
    "algorithm5_solver", 4};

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

// The solver module's one entry (solver/solver_module.cpp), by the name
// SolverInterface gives.
extern "C" const shop::ModuleEntry *algorithm5_solver();
