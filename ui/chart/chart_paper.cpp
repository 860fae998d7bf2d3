#include "chart_paper.h"

#include "paper_module_stamp.h"
#include "sys/program_module.h"

ChartPaper *LoadChartPaper(QString &error) {
  static ChartPaper *paper = nullptr;
  if (paper) {
    return paper;
  }
  std::string reason;
  void *object = shop::LoadProgramModule(
      PaperModuleStamp, "algorithm5_chart_paper", ChartPaperInterface, reason);
  if (!object) {
    error = QString::fromStdString(reason);
    return nullptr;
  }
  paper = static_cast<ChartPaper *>(object);
  return paper;
}
