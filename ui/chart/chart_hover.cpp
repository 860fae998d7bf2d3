#include "chart_hover.h"

#include "chart_accessible.h"
#include "chart_layout.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

ChartHover::ChartHover(QWidget *chart, const shop::ShopModel &model,
                       const std::optional<UnreadSource> &unread,
                       const ChartRemarks *remarks)
    : Chart(chart), ShopModel(model), Unread(unread), Remarks(remarks) {
  ChartAccessible::Describe(chart, model);
  chart->installEventFilter(this);
}

ChartHover::~ChartHover() { ChartAccessible::Forget(Chart); }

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
  QToolTip::showText(help->globalPos(),
                     ChartTooltip(ShopModel, hit, Unread, Remarks), Chart,
                     hit.Area.isNull() ? Chart->rect() : hit.Area);
  return true;
}
