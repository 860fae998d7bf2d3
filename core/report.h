// Runs without the window: `algorithm5 --print`, `--trace` and
// `--critical-path` (a table of a data file's schedule as CSV) and the
// options of the schedule's quality; what each gives on standard output,
// and what to say on standard error.
#pragma once

#include "dispatch.h"
#include "optimum.h"
#include "printout.h"
#include "source_loader.h"

#include <string>

namespace shop {

// What a run prints: the rule's schedule (--print, ScheduleCsv), its trace
// (--trace, TraceCsv), its critical path (--critical-path,
// CriticalPathCsv), an optimal schedule (--optimal), the figures
// (--summary), the check of a plan (--check) or every rule side by side
// (--compare-rules), the last four with the solver searching for at most
// TimeLimitSeconds on Threads threads (0, the machine's cores); or the
// instance in another format (--convert), unscheduled. The schedule is
// Rule's (--rule).
struct Report {
  enum Kind {
    Schedule,
    Trace,
    CriticalPath,
    Optimum,
    Summary,
    Check,
    Convert,
    CompareRules
  };
  Kind What = Schedule;
  RuleKind Rule = RuleKind::Program;
  double TimeLimitSeconds = DefaultTimeLimitSeconds;
  unsigned Threads = 0;
  ProgressForm Progress = ProgressForm::People; // of Optimum and Summary
  std::string PlanPath;                         // Check's plan
  // The source's format, and what Convert writes it in (WriteInstance).
  Format Source = Format::Native;
  ReadOptions Options;
  Format ConvertTo = Format::Native;
};

// Loads and schedules source and prints the report (quality_report.h for
// the last three). Errors starts with the reading notes
// (messages::NoteLines). After a data error, or the error of not finding
// the program's own data file, Output is empty, the status is StatusFailed
// and the notes are followed by the error in the words of its box: the
// text, then the detail (messages::ErrorDetail on source.Where()).
Printout RunReport(const Report &report, const ProgramSource &source);

} // namespace shop
