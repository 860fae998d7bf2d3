/*
 * Loads a data file, schedules it and turns the report asked for into output, error text and an
 * exit status. PrintProgramReport finds the file that belongs to the running program and goes on
 * through PrintReport, which loads the model and leaves the choice of report to Print. When the
 * file cannot be found or loaded, the Printout has empty output and StatusFailed.
 */
#include "print_schedule.h"

#include "critical_path.h"
#include "dispatch.h"
#include "dispatch_trace.h"
#include "messages.h"
#include "quality_report.h"
#include "schedule_table.h"
#include "shop_model.h"
#include "source_loader.h"

namespace shop {

namespace {

// Schedules the loaded model and prints the report of it.
Printout Print(const Report &report, ShopModel &model) {
  // Ahead of the call to Schedule, so TraceSchedule is given the model as it was loaded.
  if (report.What == Report::Trace) {
    return {TraceCsv(TraceSchedule(model)), {}, 0};
  }
  Schedule(model);
  switch (report.What) {
  case Report::CriticalPath:
    return {CriticalPathCsv(model), {}, 0};
  case Report::Optimum:
    return OptimumReport(model, report.TimeLimitSeconds);
  case Report::Summary:
    return SummaryReport(model, report.TimeLimitSeconds);
  case Report::Check:
    return CheckReport(model, report.PlanPath, report.TimeLimitSeconds);
  case Report::Schedule:
  case Report::Trace:
    // Trace has returned above, so only Schedule comes here.
    break;
  }
  return {ScheduleCsv(model), {}, 0};
}

} // namespace

Printout PrintReport(const Report &report, const std::string &sourcePath) {
  ShopModel model;
  const LoadError error = LoadSourceData(model, sourcePath);
  // Before an error too: a note may tell why a number is missing.
  std::string notes = messages::NoteLines(model.Notes);
  if (error) {
    return {{}, notes + messages::ErrorLines(sourcePath, *error), StatusFailed};
  }
  Printout printout = Print(report, model);
  // In front, so the reading notes precede whatever the report itself wrote to Errors.
  printout.Errors.insert(0, notes);
  return printout;
}

Printout PrintProgramReport(const Report &report,
                            const std::string &executablePath) {
  const ProgramSource source = FindProgramSource(executablePath);
  if (source.Error) {
    return {{},
            messages::ErrorLines(messages::NoProgramLocation, *source.Error),
            StatusFailed};
  }
  return PrintReport(report, source.Path);
}

} // namespace shop
