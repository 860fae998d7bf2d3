#include "chart_canvas.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPointF>
#include <QRectF>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

QFont CanvasFont() {
  // The chart's own font; where it is missing (everywhere but the old
  // platform) DejaVu Sans stands in at the same pixel height. Asked for
  // once by name: a family list that starts with a missing family costs a
  // fallback search at the first text of every start.
  static const QString family =
      QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"))
          ? QStringLiteral("MS Sans Serif")
          : QStringLiteral("DejaVu Sans");
  QFont font(family);
  font.setPixelSize(11);
  return font;
}

} // namespace

ChartCanvas::ChartCanvas(QPaintDevice &device, ChartCanvasTexts *texts)
    : Painter(&device), Ratio(device.devicePixelRatioF()),
      Texts(texts ? *texts : OwnTexts) {
  Painter.setFont(CanvasFont());
  // A text's box is as high as the font's ascent and descent rounded, and
  // its base line stands the ascent rounded below the box's top.
  TextTop =
      Painter.fontMetrics().ascent() - QFontMetricsF(Painter.font()).ascent();
}

void ChartCanvas::MoveTo(int x, int y) { PenPos = QPoint(x, y); }

void ChartCanvas::LineTo(int x, int y) {
  Q_ASSERT(x == PenPos.x() || y == PenPos.y());
  const QPoint target(x, y);
  if (target != PenPos) {
    // Exact pixels: a painter's line would also cover the end point.
    const QPoint last(x - Sign(x - PenPos.x()), y - Sign(y - PenPos.y()));
    const QPoint first(std::min(PenPos.x(), last.x()),
                       std::min(PenPos.y(), last.y()));
    const QPoint end(std::max(PenPos.x(), last.x()) + 1,
                     std::max(PenPos.y(), last.y()) + 1);
    // In device pixels: along the line, from the first pixel's edge to the
    // end's; across it, a whole number of device pixels from the first
    // pixel's edge, each edge where the painter would round it. At a
    // ratio of 1 or 2 these are the logical pixels exactly; at 1.5 a
    // logical pixel is one or two device pixels, and a line is always two,
    // so that it keeps one width and meets the lines across it.
    const auto device = [this](int logical) {
      return static_cast<qreal>(qRound(logical * Ratio));
    };
    const qreal width = std::ceil(Ratio);
    const bool horizontal = y == PenPos.y();
    const qreal left = device(first.x());
    const qreal top = device(first.y());
    const qreal right = horizontal ? device(end.x()) : left + width;
    const qreal bottom = horizontal ? top + width : device(end.y());
    Painter.fillRect(
        QRectF(QPointF(left, top) / Ratio, QPointF(right, bottom) / Ratio),
        PenColor);
  }
  PenPos = target;
}

void ChartCanvas::TextOut(int x, int y, const QString &text) {
  // Texts of charts drawn before are kept; a chart's are a few hundred.
  constexpr qsizetype MostTexts = 4096;
  if (Texts.size() >= MostTexts) {
    Texts.clear();
  }
  auto shaped = Texts.find(text);
  if (shaped == Texts.end()) {
    QStaticText prepared(text);
    prepared.setTextFormat(Qt::PlainText);
    prepared.prepare(Painter.worldTransform(), Painter.font());
    shaped = Texts.insert(text, {prepared, TextExtent(text)});
  }
  Painter.fillRect(QRect(QPoint(x, y), shaped->Extent), BrushColor);
  if (Painter.pen().color() != FontColor) {
    Painter.setPen(FontColor);
  }
  Painter.drawStaticText(QPointF(x, y + TextTop), shaped->Text);
}

QSize ChartCanvas::TextExtent(const QString &text) {
  // The font has a pixel size: its metrics are those of every device.
  const QFontMetrics metrics(CanvasFont());
  return {metrics.horizontalAdvance(text), metrics.height()};
}

void ChartCanvas::FillRect(const QRect &rect) {
  Painter.fillRect(rect, BrushColor);
}

void ChartCanvas::DrawText(const QRectF &box, const QString &text,
                           const QFont &font) {
  Painter.save();
  Painter.setViewTransformEnabled(false);
  Painter.setFont(font);
  Painter.setPen(FontColor);
  const QString shown = QFontMetricsF(font, Painter.device())
                            .elidedText(text, Qt::ElideRight, box.width());
  Painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   shown);
  Painter.restore();
}

void ChartCanvas::MapWindow(const QRect &window, const QRect &viewport) {
  Painter.setWindow(window);
  Painter.setViewport(viewport);
}
