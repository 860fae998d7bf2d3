#include "optimal_chart.h"

#include "chart/chart_commands.h"
#include "chart/chart_menu.h"
#include "chart/chart_tooltips.h"
#include "document/view_choice.h"
#include "form_design.h"
#include "schedule_table.h"
#include "ui_texts.h"

#include <QResizeEvent>

#include <algorithm>

namespace {

// rule's model with another schedule in the place of the rule's.
shop::ShopModel OtherModel(const shop::ShopModel &rule,
                           const std::vector<shop::ScheduledOperation> &rows) {
  shop::ShopModel model = rule;
  shop::TakeSchedule(model, rows);
  return model;
}

} // namespace

OptimalChart::OptimalChart(const shop::ShopModel &rule,
                           const shop::Optimum &optimum, QWidget *parent)
    : OptimalChart(rule, optimum.Rows,
                   ui::Text(ui::texts::OptimalCaption).arg(optimum.Makespan),
                   parent) {}

OptimalChart::OptimalChart(const shop::ShopModel &rule,
                           const std::vector<shop::ScheduledOperation> &rows,
                           const QString &caption, QWidget *parent)
    : QWidget(parent, Qt::Window), Optimal(OtherModel(rule, rows)),
      Rule(rule.Schedule.Starts), View(new ChartView(Optimal, this)) {
  // Its data never change: no file on disk to fail.
  View->Describe(nullptr, this);
  // Both the chart's children.
  auto *menu = new ChartMenu(ChartKind::Optimal, View);
  (new ChartCommands(View))->Serve(*menu);
  const bool readable = ViewChoice::Readable(Optimal);
  View->SetReadable(readable);
  menu->ShowReadable(readable);
  // «Одна шкала времени», on from the start: the rule's chart runs to its
  // own makespan, never shorter than an optimum's, and this one to the
  // same, so that the shorter schedule looks shorter.
  const shop::Time common =
      std::max(rule.Schedule.Makespan, Optimal.Schedule.Makespan);
  View->SetTimeSpan(common);
  connect(menu, &ChartMenu::CommonScaleAsked, View,
          [this, common](bool on) { View->SetTimeSpan(on ? common : 0); });
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(caption);
  resize(ui::design::ClientSize);
}

void OptimalChart::Show(const shop::Optimum &optimum) {
  shop::TakeSchedule(Optimal, optimum.Rows);
  setWindowTitle(ui::Text(ui::texts::OptimalCaption).arg(optimum.Makespan));
  View->Redraw();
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
