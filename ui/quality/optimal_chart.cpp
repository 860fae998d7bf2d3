#include "optimal_chart.h"

#include "chart/chart_commands.h"
#include "chart/chart_menu.h"
#include "chart/chart_tooltips.h"
#include "form_design.h"
#include "schedule_table.h"
#include "ui_texts.h"

#include <QResizeEvent>

namespace {

// rule's model with the optimum's schedule in the place of the rule's.
shop::ShopModel OptimalModel(const shop::ShopModel &rule,
                             const shop::Optimum &optimum) {
  shop::ShopModel model = rule;
  shop::TakeSchedule(model, optimum.Rows);
  return model;
}

} // namespace

OptimalChart::OptimalChart(const shop::ShopModel &rule,
                           const shop::Optimum &optimum, QWidget *parent)
    : QWidget(parent, Qt::Window), Optimal(OptimalModel(rule, optimum)),
      Rule(rule.Schedule.Starts), View(new ChartView(Optimal, this)) {
  // Its data never change: no file on disk to fail.
  View->Describe(nullptr, this);
  // Both the chart's children.
  (new ChartCommands(View, Optimal))
      ->Serve(*new ChartMenu(ChartKind::Optimal, View));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(ui::Text(ui::texts::OptimalCaption).arg(optimum.Makespan));
  resize(ui::design::ClientSize);
}

QStringList OptimalChart::Summary() const {
  QStringList moved;
  for (const shop::ScheduledOperation &row : shop::ScheduleRows(Optimal)) {
    const shop::Time ruleStart = RuleStart(row.Part, row.Step);
    if (row.Start != ruleStart) {
      moved << ui::Text(ui::texts::MovedOperation)
                   .arg(Numbered(row.Part, Optimal.Shop.PartNames),
                        QString::number(row.Step), QString::number(row.Start),
                        QString::number(ruleStart));
    }
  }
  if (moved.isEmpty()) {
    return {ui::Text(ui::texts::NoneMoved)};
  }
  moved.prepend(ui::Text(ui::texts::MovedOperations));
  return moved;
}

QStringList OptimalChart::Bar(const shop::ScheduledOperation &operation) const {
  const shop::Time ruleStart = RuleStart(operation.Part, operation.Step);
  if (operation.Start == ruleStart) {
    return {};
  }
  return {ui::Text(ui::texts::RuleStart).arg(ruleStart)};
}

shop::Time OptimalChart::RuleStart(std::int32_t part, std::int32_t step) const {
  // Both schedules hold every operation of the instance once.
  return Rule[*shop::OperationAt(Optimal.Shop, part, step)];
}

void OptimalChart::resizeEvent(QResizeEvent *event) {
  View->setGeometry(rect());
  QWidget::resizeEvent(event);
}
