#include "chart_paper.h"

#include "program_module.h"

ChartPaper *LoadChartPaper(QString &error) {
  static ChartPaper *paper = nullptr;
  if (paper) {
    return paper;
  }
  std::string reason;
  void *entry = shop::LoadProgramModule("libalgorithm5_paper.so",
                                        "algorithm5_chart_paper", reason);
  if (!entry) {
    error = QString::fromLocal8Bit(reason);
    return nullptr;
  }
  // POSIX guarantees that a function's address survives the round trip.
  paper = reinterpret_cast<ChartPaper *(*)()>(entry)();
  return paper;
}
