// A window with the chart of an optimal schedule, drawn by the same painter
// in the same look as the main window's, with the same tooltips, copy and
// save; the operations that start otherwise than by the rule are named in
// its tooltips. It writes no result file.
#pragma once

#include "chart/chart_remarks.h"
#include "chart/chart_view.h"
#include "optimum.h"
#include "schedule_table.h"
#include "shop_model.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class OptimalChart : public QWidget, public ChartRemarks {
  Q_OBJECT

public:
  // optimum, checked against rule's tables, beside rule's own schedule;
  // nothing is saved onto the data file of both.
  OptimalChart(const shop::ShopModel &rule, const shop::Optimum &optimum,
               QWidget *parent);
  // Another schedule's rows (another rule's), under caption.
  OptimalChart(const shop::ShopModel &rule,
               const std::vector<shop::ScheduledOperation> &rows,
               const QString &caption, QWidget *parent);

  // A better schedule of the same data, checked as the first: shown in
  // its place, as a search finds it.
  void Show(const shop::Optimum &optimum);

  [[nodiscard]] const shop::ShopModel &Model() const { return Optimal; }
  [[nodiscard]] ChartView *Chart() const { return View; }

  [[nodiscard]] bool OfTheRule() const override { return false; }
  [[nodiscard]] QStringList Summary() const override;
  [[nodiscard]] QStringList
  Bar(const shop::ScheduledOperation &operation) const override;

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  // Where the rule starts the operation of part at step.
  [[nodiscard]] shop::Time RuleStart(std::int32_t part,
                                     std::int32_t step) const;

  shop::ShopModel Optimal;
  std::vector<shop::Time> Rule; // the rule's start of each operation
  ChartView *View;
};
