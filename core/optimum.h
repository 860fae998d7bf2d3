// The optimum: the shortest schedule of the tables and whether it is proven
// so, from the constraint solver in its own module (solver/), loaded the
// first time it is wanted; its answer is checked here before anyone sees it.
#pragma once

#include "schedule_table.h"
#include "shop_model.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace shop {

// One operation as the module is given it, all 1-based as the user counts:
// the part, its step, its machine and its time.
struct RouteOperation {
  std::int32_t Part = 0;
  std::int32_t Step = 0;
  std::int32_t Machine = 0;
  std::int32_t Time = 0;
  bool operator==(const RouteOperation &) const = default;
};

// The latest time the module's integers hold (Gecode's IntVar bound):
// an instance whose rule's makespan lies beyond is refused as too large
// for it, never solved wrong.
inline constexpr std::int32_t MaxSolverTime = 2'147'483'646;

// What the module is asked: the operations, part by part in route order,
// the rule's makespan, which a schedule is known to reach and so bounds
// every start, and a bound no schedule beats.
struct SolverInput {
  std::vector<RouteOperation> Operations;
  std::int32_t Horizon = 0;
  std::int32_t LowerBound = 0;
  double TimeLimitSeconds = 60;
};

// What it answers: a start for each operation of the input, in its order,
// of the best schedule found (none when the time ran out before the first).
struct SolverOutput {
  std::vector<std::int32_t> Starts;
  bool Proven = false; // the search ended: nothing shorter exists
  std::uint64_t Nodes = 0;
};

// The solver itself: false with the reason in error when it failed.
using SolveFunction = bool (*)(const SolverInput &input, SolverOutput &output,
                               std::string &error);
// What the module's entry, by the name SolverEntry, gives as the object of
// its ModuleEntry (program_module.h), of the interface SolverInterface.
struct SolverModule {
  SolveFunction Solve;
};
inline constexpr const char *SolverEntry = "algorithm5_solver";
inline constexpr std::uint32_t SolverInterface = 1;

struct Optimum {
  std::vector<ScheduledOperation> Rows; // as ScheduleRows orders them
  Time Makespan = 0;
  // Makespan is the optimum. Otherwise the time limit ended the search and
  // the optimum lies between the lower bound and Makespan.
  bool Proven = false;
  std::uint64_t Nodes = 0;
  double Seconds = 0; // the search's wall time
};

// The optimum of a scheduled model, searched for at most timeLimitSeconds.
// When the search finds nothing better in time, the rule's own schedule is
// the best there is. The solver's schedule is checked with CheckPlan; the
// error is set when the module cannot be loaded, fails, or answers with a
// schedule that does not hold (messages::SolverFailed and its kin), and
// for an instance beyond MaxSolverTime (messages::TooLargeForSolver).
[[nodiscard]] std::optional<std::string>
FindOptimum(const ShopModel &model, double timeLimitSeconds, Optimum &result);

// The search itself, through solve, for tests and benchmarks that link the
// solver rather than load it.
[[nodiscard]] std::optional<std::string>
FindOptimumWith(SolveFunction solve, const ShopModel &model,
                double timeLimitSeconds, Optimum &result);

} // namespace shop
