#include "tcanvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QStringList>

#include <algorithm>

namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

QFont CanvasFont() {
  // The chart's own font; where it is missing (everywhere but the old
  // platform) DejaVu Sans stands in at the same pixel height.
  QFont font;
  font.setFamilies(
      {QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")});
  font.setPixelSize(11);
  return font;
}

} // namespace

TCanvas::TCanvas(QPaintDevice &device) : Painter(&device) {
  Painter.setFont(CanvasFont());
  Painter.setBackgroundMode(Qt::OpaqueMode);
}

void TCanvas::MoveTo(int x, int y) { PenPos = QPoint(x, y); }

void TCanvas::LineTo(int x, int y) {
  Q_ASSERT(x == PenPos.x() || y == PenPos.y());
  const QPoint target(x, y);
  if (target != PenPos) {
    // Exact pixels: a painter's line would also cover the end point.
    const QPoint last(x - Sign(x - PenPos.x()), y - Sign(y - PenPos.y()));
    // Corners by hand: QRect::normalized() shifts a reversed rectangle.
    Painter.fillRect(QRect(QPoint(std::min(PenPos.x(), last.x()),
                                  std::min(PenPos.y(), last.y())),
                           QPoint(std::max(PenPos.x(), last.x()),
                                  std::max(PenPos.y(), last.y()))),
                     PenColor);
  }
  PenPos = target;
}

void TCanvas::TextOut(int x, int y, const QString &text) {
  Painter.setPen(FontColor);
  Painter.setBackground(BrushColor);
  Painter.drawText(QPoint(x, y + Painter.fontMetrics().ascent()), text);
}

QSize TCanvas::TextExtent(const QString &text) {
  // The font has a pixel size: its metrics are those of every device.
  const QFontMetrics metrics(CanvasFont());
  return {metrics.horizontalAdvance(text), metrics.height()};
}

void TCanvas::FillRect(const QRect &rect) {
  Painter.fillRect(rect, BrushColor);
}
