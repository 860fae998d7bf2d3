// The optimum: the shortest schedule of the tables and whether it is proven
// so, from the constraint solver in its own module (solver/), loaded the
// first time it is wanted; its answer is checked here before anyone sees it.
#pragma once

#include "route.h"
#include "schedule_table.h"
#include "shop_model.h"
#include "sys/program_module.h"

#include <cstdint>
#include <vector>

namespace shop {

// The latest time the module's integers hold (Gecode's IntVar bound): an
// instance whose rule's makespan lies beyond is refused as too large for
// it, never solved wrong.
inline constexpr std::int32_t MaxSolverTime = 2'147'483'646;

// What the module is asked: the operations, part by part in route order
// (each a RouteOperation, 1-based, its time within MaxSolverTime), the rule's
// makespan, which a schedule is known to reach and so bounds every start,
// and a bound no schedule beats, the makespan's floor.
// How long the optimum is searched for unless the caller says otherwise
// (--time-limit).
inline constexpr double DefaultTimeLimitSeconds = 60;

struct SolverInput {
  std::vector<RouteOperation> Operations;
  std::int32_t Horizon = 0;
  std::int32_t Floor = 0;
  double TimeLimitSeconds = DefaultTimeLimitSeconds;
};

// What it answers: a start for each operation of the input, in its order,
// of the best schedule found (none when the time ran out before the first).
struct SolverOutput {
  std::vector<std::int32_t> Starts;
  bool Proven = false; // the search ended: nothing shorter exists
  std::uint64_t Nodes = 0;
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
    "algorithm5_solver", 2};

struct Optimum {
  std::vector<ScheduledOperation> Rows; // as ScheduleRows orders them
  Time Makespan = 0;
  // Makespan is the optimum. Otherwise the time limit ended the search and
  // the optimum lies between the lower bound and Makespan.
  bool Proven = false;
  std::uint64_t Nodes = 0;
  double Seconds = 0; // the search's wall time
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

// The optimum of a scheduled model, searched for at most timeLimitSeconds.
// When the search finds nothing better in time, the rule's own schedule is
// the best there is. The solver's schedule is checked with CheckPlan; the
// error is set when the module cannot be loaded, fails, or answers with a
// schedule that does not hold or contradicts what is known (ClaimFault;
// messages::SolverFailed and its kin, with the reason).
[[nodiscard]] LoadError FindOptimum(const ShopModel &model,
                                    double timeLimitSeconds, Optimum &result);

// The search itself, through solve, for tests and benchmarks that link the
// solver rather than load it.
[[nodiscard]] LoadError FindOptimumWith(SolveFunction solve,
                                        const ShopModel &model,
                                        double timeLimitSeconds,
                                        Optimum &result);

} // namespace shop

// The solver module's one entry (solver/solver_module.cpp), by the name
// SolverInterface gives.
extern "C" const shop::ModuleEntry *algorithm5_solver();
