// How good the rule's schedule is, without the window: an optimal schedule
// (--optimal), the figures (--summary) and the check of a plan (--check),
// each with the solver's search bounded in time.
#pragma once

#include "optimum.h"
#include "percent.h"
#include "printout.h"
#include "shop_model.h"

#include <cstdint>
#include <string>
#include <vector>

namespace shop {

// The optimum as known after a search: "55" when proven, else the range
// from the lower bound to the best schedule found, "52..55" (the bound the
// search proved, Optimum::Floor, where there was a search).
std::string OptimumText(const Optimum &optimum, Time lowerBound);
// The rule's makespan over the optimum's, in percent beyond 100: "9.1";
// a range as OptimumText's when not proven, "0.0" without operations.
std::string GapText(Time makespan, const Optimum &optimum, Time lowerBound);

// makespan over the lower bound, in percent beyond 100: "9.1"; "0.0" for a
// bound of 0.
std::string GapToBound(Time makespan, Time lowerBound);

// An optimal schedule as ScheduleCsv writes one; StatusNotProven with the
// best found when the time limit ended the search, StatusNoOptimum and no
// output when the solver could not be run. The search's progress goes to
// standard error as it runs (search_progress.h), in form, on threads
// threads (0, the machine's cores).
Printout OptimumReport(const ShopModel &model, double timeLimitSeconds,
                       unsigned threads = 0,
                       ProgressForm form = ProgressForm::People);

// "figure,value" and a line per figure: makespan, lower_bound,
// lower_bound_witness, optimum, optimum_proven, gap_percent, operations,
// total_work, known_optimum, known_lower_bound and known_upper_bound where
// the file carries them, and busy_M, idle_M, utilisation_M for each machine M
// with work. Without the solver the optimum is the range up to the rule's
// makespan, and standard error says why. The progress as OptimumReport's.
Printout SummaryReport(const ShopModel &model, double timeLimitSeconds,
                       unsigned threads = 0,
                       ProgressForm form = ProgressForm::People);

// The CSV of --compare-rules: "rule,makespan,gap_to_bound_percent,
// gap_to_optimum_percent" and a line per rule of AllRules in its order
// (RuleName), the gap to the optimum a range as GapText's while it is not
// proven. The optimum is searched for at most timeLimitSeconds from the best
// rule's schedule; without the solver, that schedule is the best known and
// standard error says why.
Printout CompareRulesReport(const ShopModel &model, double timeLimitSeconds,
                            unsigned threads);

// The most faults --check writes out, the first by line: enough to mend a
// plan by, and what a plan of millions of faulty lines costs stays small.
inline constexpr std::size_t ShownPlanProblems = 100;

// The plan at planPath (plan_check.h) against the data: a line per fault,
// up to ShownPlanProblems and then how many more, the count of them all,
// then the plan's makespan beside the rule's, the lower bound and the
// optimum. StatusFailed for an infeasible plan or one that cannot be read.
Printout CheckReport(const ShopModel &model, const std::string &planPath,
                     double timeLimitSeconds, unsigned threads = 0);

} // namespace shop
