#include "print_schedule.h"

#include "dispatch.h"
#include "messages.h"
#include "schedule_table.h"
#include "shop_model.h"
#include "source_loader.h"

#include <utility>

namespace shop {

Printout PrintSchedule(const std::string &sourcePath) {
  ShopModel model;
  const LoadError error = LoadSourceData(model, sourcePath);
  // Before an error too: a note may tell why a number is missing.
  std::string notes = messages::NoteLines(model.Notes);
  if (error) {
    return {{}, notes + messages::ErrorLines(sourcePath, *error), true};
  }
  Schedule(model);
  return {ScheduleCsv(model), std::move(notes), false};
}

Printout PrintProgramSchedule(const std::string &executablePath) {
  const ProgramSource source = FindProgramSource(executablePath);
  if (source.Error) {
    return {{},
            messages::ErrorLines(messages::NoProgramLocation, *source.Error),
            true};
  }
  return PrintSchedule(source.Path);
}

} // namespace shop
