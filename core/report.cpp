#include "report.h"

#include "critical_path.h"
#include "dispatch.h"
#include "dispatch_trace.h"
#include "messages.h"
#include "quality_report.h"
#include "schedule_table.h"
#include "shop_model.h"

#include <string_view>

namespace shop {

namespace {

// Schedules the loaded model and prints the report of it, or writes it in
// another format unscheduled; a schedule that cannot be made, or an
// instance the format cannot say, is a data error of the data at where.
Printout ScheduledReport(const Report &report, ShopModel &model,
                         std::string_view where) {
  if (report.What == Report::Convert) {
    std::string text;
    if (const LoadError refused =
            WriteInstance(model.Shop, report.ConvertTo, text)) {
      return {{}, messages::ErrorLines(where, *refused), StatusFailed};
    }
    return {text, {}, 0};
  }
  DispatchTrace trace;
  if (const LoadError error = report.What == Report::Trace
                                  ? TraceSchedule(model, trace, report.Rule)
                                  : Schedule(model, report.Rule)) {
    return {{}, messages::ErrorLines(where, *error), StatusFailed};
  }
  switch (report.What) {
  case Report::Trace:
    return {TraceCsv(trace), {}, 0};
  case Report::CriticalPath:
    return {CriticalPathCsv(model), {}, 0};
  case Report::Optimum:
    return OptimumReport(model, report.TimeLimitSeconds, report.Threads,
                         report.Progress);
  case Report::Summary:
    return SummaryReport(model, report.TimeLimitSeconds, report.Threads,
                         report.Progress);
  case Report::Check:
    return CheckReport(model, report.PlanPath, report.TimeLimitSeconds,
                       report.Threads);
  case Report::CompareRules:
    return CompareRulesReport(model, report.TimeLimitSeconds, report.Threads);
  case Report::Schedule:
  case Report::Convert:
    break;
  }
  return {ScheduleCsv(model), {}, 0};
}

} // namespace

Printout RunReport(const Report &report, const ProgramSource &source) {
  if (source.Error) {
    return {
        {}, messages::ErrorLines(source.Where(), *source.Error), StatusFailed};
  }
  ShopModel model;
  const LoadError error = LoadInstanceFile(model, report.Source, source.Path,
                                           source.Kind, report.Options);
  // Before an error too: a note may tell why a number is missing.
  std::string notes = messages::NoteLines(model.Notes);
  if (error) {
    return {
        {}, notes + messages::ErrorLines(source.Where(), *error), StatusFailed};
  }
  Printout printout = ScheduledReport(report, model, source.Where());
  printout.Errors.insert(0, notes);
  return printout;
}

} // namespace shop
