/*
 * Keeps a search's reports in the order they came and redraws the whole picture from them at each
 * paint. Clear and Add only change the list and ask for a repaint, so no drawing state outlives
 * paintEvent. That method first takes the scales from the stored reports, then maps seconds and
 * makespans to pixels, and paints from back to front: shaded gap, axes, labels, curves, legend.
 */
#include "progress_plot.h"

#include "ui_texts.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <utility>

namespace {

const QColor BestColour(0x1f, 0x5f, 0xa8);
const QColor BoundColour(0x2e, 0x8b, 0x3a);

} // namespace

ProgressPlot::ProgressPlot(QWidget *parent) : QWidget(parent) {
  setAccessibleName(ui::Text(ui::texts::PlotName));
}

void ProgressPlot::Clear() {
  Reports.clear();
  update();
}

// A time earlier than the last stored one is raised to it: 1.9 after 2.0 is kept as 2.0. The times
// thus never fall, so the curves never run back to the left and the last report bounds the time
// scale.
void ProgressPlot::Add(double seconds, shop::Time best, shop::Time bound) {
  Reports.push_back(
      {std::max(seconds, Reports.empty() ? 0.0 : Reports.back().Seconds), best,
       bound});
  update();
}

QSize ProgressPlot::sizeHint() const { return {480, 180}; }

QSize ProgressPlot::minimumSizeHint() const { return {240, 120}; }

void ProgressPlot::paintEvent(QPaintEvent * /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), palette().base());
  if (Reports.empty()) {
    return;
  }
  const QFontMetrics metrics = fontMetrics();
  shop::Time low = Reports.front().Bound;
  shop::Time high = Reports.front().Best;
  for (const Report &report : Reports) {
    low = std::min(low, report.Bound);
    high = std::max(high, report.Best);
  }
  // Room above and below the curves, and a span where both are one value.
  const double margin = std::max(1.0, static_cast<double>(high - low) * 0.08);
  // With bounds from 900 and schedules up to 1000 the margin is 8 and the scale runs from 892 to
  // 1008. With both at 55 it is 1, from 54 to 56, which keeps the division in y from being by
  // zero.
  const double bottom = static_cast<double>(low) - margin;
  const double top = static_cast<double>(high) + margin;
  // At least one second, as x divides by it; beyond that, 5% stays free at the right: 20 s give an
  // axis of 21.
  const double seconds = std::max(1.0, Reports.back().Seconds * 1.05);
  const QString lowText = QString::number(low);
  const QString highText = QString::number(high);
  const int left = std::max(metrics.horizontalAdvance(lowText),
                            metrics.horizontalAdvance(highText)) +
                   metrics.averageCharWidth();
  const int line = metrics.height();
  // One and a half text lines stay free above for the legend and as much below for the seconds.
  const QRectF area(left, line * 1.5, width() - left - line,
                    height() - line * 3);
  // A widget too small for its labels shows the background alone.
  if (area.width() <= 0 || area.height() <= 0) {
    return;
  }
  auto x = [&](double at) { return area.left() + area.width() * at / seconds; };
  // Widget coordinates grow downwards, so a value's height is taken off the bottom edge.
  auto y = [&](shop::Time value) {
    return area.bottom() - area.height() *
                               (static_cast<double>(value) - bottom) /
                               (top - bottom);
  };
  // Each curve a step: a value holds until the next report changes it.
  auto steps = [&](auto value) {
    QPolygonF points;
    for (std::size_t i = 0; i < Reports.size(); ++i) {
      // The old value is first carried to the new time: 60 at 1 s and 55 at 3 s give (1, 60), (3,
      // 60), (3, 55). The first report has no value before it and gives one point.
      if (i > 0) {
        points << QPointF(x(Reports[i].Seconds), y(value(Reports[i - 1])));
      }
      points << QPointF(x(Reports[i].Seconds), y(value(Reports[i])));
    }
    return points;
  };
  const QPolygonF best = steps([](const Report &r) { return r.Best; });
  const QPolygonF bound = steps([](const Report &r) { return r.Bound; });
  // Out along the best schedule's curve and back along the bound's: the reversed order makes one
  // outline that does not cross itself.
  QPolygonF gap = best;
  for (auto point = bound.rbegin(); point != bound.rend(); ++point) {
    gap << *point;
  }
  QColor shade = BestColour;
  shade.setAlpha(40);
  painter.setPen(Qt::NoPen);
  painter.setBrush(shade);
  painter.drawPolygon(gap);

  painter.setBrush(Qt::NoBrush);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawLine(area.bottomLeft(), area.bottomRight());
  painter.drawLine(area.bottomLeft(), area.topLeft());
  painter.setPen(palette().color(QPalette::Text));
  painter.drawText(QRectF(0, y(high) - line, left - 2, 2 * line),
                   Qt::AlignRight | Qt::AlignVCenter, highText);
  painter.drawText(QRectF(0, y(low) - line, left - 2, 2 * line),
                   Qt::AlignRight | Qt::AlignVCenter, lowText);
  painter.drawText(QRectF(area.left(), area.bottom(), area.width(), line * 1.5),
                   Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("0"));
  painter.drawText(QRectF(area.left(), area.bottom(), area.width(), line * 1.5),
                   Qt::AlignRight | Qt::AlignVCenter,
                   ui::Text(ui::texts::PlotSeconds)
                       .arg(QLocale(QLocale::Russian)
                                .toString(Reports.back().Seconds, 'f', 1)));

  // Both curves go over the shade and the axes, the best schedule's last, so that it stays visible
  // where the two meet.
  painter.setPen(QPen(BoundColour, 2));
  painter.drawPolyline(bound);
  painter.setPen(QPen(BestColour, 2));
  painter.drawPolyline(best);

  // The legend, above the plot.
  int at = left;
  for (const auto &[colour, words] :
       {std::pair{BestColour, ui::texts::PlotBest},
        std::pair{BoundColour, ui::texts::PlotBound}}) {
    const qreal middle = line * 0.75;
    painter.setPen(QPen(colour, 2));
    painter.drawLine(QPointF(at, middle), QPointF(at + line, middle));
    at += line + metrics.averageCharWidth();
    const QString text = ui::Text(words);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(
        QRectF(at, 0, metrics.horizontalAdvance(text) + 2, line * 1.5),
        Qt::AlignLeft | Qt::AlignVCenter, text);
    at += metrics.horizontalAdvance(text) + 2 * line;
  }
}
