#include "chart_paper.h"

#include <dlfcn.h>

ChartPaper *LoadChartPaper(QString &error) {
  static ChartPaper *paper = nullptr;
  if (paper) {
    return paper;
  }
  // By name, from the program's own code: the search takes the run path of
  // the program (the folder it lies in), not that of a Qt library.
  void *module = ::dlopen("libalgorithm5_paper.so", RTLD_NOW | RTLD_LOCAL);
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
