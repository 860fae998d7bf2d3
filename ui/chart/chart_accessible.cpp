/*
 * Answers accessibility queries from the chart view's present state: Factory wraps a ChartView,
 * and role and text both test Described on each call before departing from QAccessibleWidget's
 * answers.
 */
#include "chart_accessible.h"

#include "chart_tooltips.h"
#include "chart_view.h"
#include "ui_texts.h"

ChartAccessible::ChartAccessible(ChartView *chart)
    : QAccessibleWidget(chart), Chart(*chart) {}

QAccessible::Role ChartAccessible::role() const {
  return Chart.Described() ? QAccessible::Chart : QAccessibleWidget::role();
}

QString ChartAccessible::text(QAccessible::Text kind) const {
  if (!Chart.Described()) {
    return QAccessibleWidget::text(kind);
  }
  switch (kind) {
  case QAccessible::Name:
    return ui::Text(ui::texts::ChartName);
  case QAccessible::Description:
    return ChartDescription(Chart.Model());
  default:
    return QAccessibleWidget::text(kind);
  }
}

QAccessibleInterface *ChartAccessible::Factory(const QString & /*className*/,
                                               QObject *object) {
  auto *chart = qobject_cast<ChartView *>(object);
  // Null lets Qt try its other factories, so objects of other classes keep their usual interfaces.
  return chart ? new ChartAccessible(chart) : nullptr;
}
