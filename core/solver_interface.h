// What the solver module is asked and answers, and its entry: the one
// interface of the module (solver/), of the child that runs it
// (solver_child.h) and of the optimum's search (optimum.h).
#pragma once

#include "route.h"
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

} // namespace shop

// The solver module's one entry (solver/solver_module.cpp), by the name
// SolverInterface gives.
extern "C" const shop::ModuleEntry *algorithm5_solver();
