#include "chart_paper.h"

#include "program_path.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>

ChartPaper *LoadChartPaper(QString &error) {
  static ChartPaper *paper = nullptr;
  if (paper) {
    return paper;
  }
  // Beside the program's real file, as its data file is; by its full path,
  // as a search by name would follow the run path of whoever calls dlopen
  // (a sanitizer's runtime, say).
  std::error_code unresolved;
  const std::filesystem::path program =
      shop::RealProgramPath(shop::SelfExecutable, unresolved);
  if (unresolved) {
    error = QString::fromStdString(unresolved.message());
    return nullptr;
  }
  const std::string path =
      (program.parent_path() / "libalgorithm5_paper.so").native();
  void *module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    error = QString::fromLocal8Bit(::dlerror());
    return nullptr;
  }
  using Entry = ChartPaper *(*)();
  // POSIX guarantees that a function's address survives the round trip.
  const auto entry =
      reinterpret_cast<Entry>(::dlsym(module, "algorithm5_chart_paper"));
  if (!entry) {
    error = QString::fromLocal8Bit(::dlerror());
    return nullptr;
  }
  paper = entry();
  return paper;
}
