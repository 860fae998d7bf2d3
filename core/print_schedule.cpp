#include "print_schedule.h"

#include "dispatch.h"
#include "messages.h"
#include "result_file.h"
#include "shop_model.h"
#include "source_loader.h"

#include <string_view>

namespace shop {

namespace {

Printout Failure(std::string_view where, const DataError &error) {
  return {
      {}, error.Text + '\n' + messages::ErrorDetail(where, error) + '\n', true};
}

} // namespace

Printout PrintSchedule(const std::string &sourcePath) {
  ShopModel model;
  if (const LoadResult error = LoadSourceData(model, sourcePath)) {
    return Failure(sourcePath, *error);
  }
  Schedule(model);
  return {ScheduleCsv(model), {}, false};
}

Printout PrintProgramSchedule(const std::string &executablePath) {
  const ProgramSource source = FindProgramSource(executablePath);
  if (source.Error) {
    return Failure(messages::NoProgramLocation, *source.Error);
  }
  return PrintSchedule(source.Path);
}

} // namespace shop
