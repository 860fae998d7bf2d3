#include "print_schedule.h"

#include "critical_path.h"
#include "dispatch.h"
#include "dispatch_trace.h"
#include "messages.h"
#include "schedule_table.h"
#include "shop_model.h"
#include "source_loader.h"

#include <utility>

namespace shop {

namespace {

// Schedules the loaded model and gives the table of it.
std::string TableOf(ShopModel &model, Table table) {
  if (table == Table::Trace) {
    return TraceCsv(TraceSchedule(model));
  }
  Schedule(model);
  return table == Table::Schedule ? ScheduleCsv(model) : CriticalPathCsv(model);
}

} // namespace

Printout PrintSchedule(const std::string &sourcePath, Table table) {
  ShopModel model;
  const LoadError error = LoadSourceData(model, sourcePath);
  // Before an error too: a note may tell why a number is missing.
  std::string notes = messages::NoteLines(model.Notes);
  if (error) {
    return {{}, notes + messages::ErrorLines(sourcePath, *error), true};
  }
  return {TableOf(model, table), std::move(notes), false};
}

Printout PrintProgramSchedule(const std::string &executablePath, Table table) {
  const ProgramSource source = FindProgramSource(executablePath);
  if (source.Error) {
    return {{},
            messages::ErrorLines(messages::NoProgramLocation, *source.Error),
            true};
  }
  return PrintSchedule(source.Path, table);
}

} // namespace shop
