/*
 * Loads the paper module and keeps its pointer; after a failed load the pointer stays null, so the
 * next call tries again.
 */
#include "chart_paper.h"

#include "paper_module_stamp.h"
#include "sys/program_module.h"

ChartPaper *LoadChartPaper(QString &error) {
  static ChartPaper *paper = nullptr;
  if (paper) {
    return paper;
  }
  std::string reason;
  paper =
      shop::LoadProgramModule(PaperModuleStamp, ChartPaperInterface, reason);
  if (!paper) {
    error = QString::fromStdString(reason);
  }
  return paper;
}
