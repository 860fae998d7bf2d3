#include "print_schedule.h"

#include "dispatch.h"
#include "messages.h"
#include "schedule_table.h"
#include "shop_model.h"
#include "source_loader.h"

#include <string_view>
#include <utility>

namespace shop {

namespace {

std::string ErrorWords(std::string_view where, const DataError &error) {
  return error.Text + '\n' + messages::ErrorDetail(where, error) + '\n';
}

} // namespace

Printout PrintSchedule(const std::string &sourcePath) {
  ShopModel model;
  const LoadError error = LoadSourceData(model, sourcePath);
  // Before an error too: a note may tell why a number is missing.
  std::string notes = messages::NoteLines(model.Notes);
  if (error) {
    return {{}, notes + ErrorWords(sourcePath, *error), true};
  }
  Schedule(model);
  return {ScheduleCsv(model), std::move(notes), false};
}

Printout PrintProgramSchedule(const std::string &executablePath) {
  const ProgramSource source = FindProgramSource(executablePath);
  if (source.Error) {
    return {{}, ErrorWords(messages::NoProgramLocation, *source.Error), true};
  }
  return PrintSchedule(source.Path);
}

} // namespace shop
