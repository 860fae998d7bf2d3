#include "chart_hover.h"

#include "chart_accessible.h"
#include "chart_layout.h"
#include "chart_tooltips.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace {

// The chart's interface for screen readers, for a widget that has a
// ChartHover.
QAccessibleInterface *ChartAccessibility(const QString &, QObject *object) {
  auto *widget = qobject_cast<QWidget *>(object);
  if (!widget) {
    return nullptr;
  }
  for (QObject *child : widget->children()) {
    if (const auto *hover = dynamic_cast<const ChartHover *>(child)) {
      return new ChartAccessible(widget, hover->Model());
    }
  }
  return nullptr;
}

} // namespace

ChartHover::ChartHover(QWidget *chart, const shop::ShopModel &model)
    : QObject(chart), Chart(chart), ShopModel(model) {
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(ChartAccessibility);
    return true;
  }();
  (void)factoryInstalled;
  chart->installEventFilter(this);
}

bool ChartHover::eventFilter(QObject *watched, QEvent *event) {
  if (watched != Chart || event->type() != QEvent::ToolTip) {
    return false;
  }
  const auto *help = static_cast<const QHelpEvent *>(event);
  // The hit points into the layout.
  const ChartLayout layout =
      LayOutChart(ShopModel, Chart->width(), Chart->height());
  const ChartHit hit = HitTest(layout, help->pos());
  // Over a bar or a number the tip goes when the pointer leaves it, so that
  // the next one comes up with its own text.
  QToolTip::showText(help->globalPos(), ChartTooltip(ShopModel, hit), Chart,
                     hit.Area.isNull() ? Chart->rect() : hit.Area);
  return true;
}
