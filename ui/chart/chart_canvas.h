// A drawing surface in the manner of the old platform's canvas: a current
// position, a brush, a pen and a font colour, and "line to" that stops one
// pixel short of its target. The chart is written against this.
#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QStaticText>
#include <QString>

// A text laid out once, to be drawn again as it is.
struct ChartCanvasText {
  QStaticText Text;
  QSize Extent; // ChartCanvas::TextExtent's
};
// Texts by what they say, kept from one canvas to the next.
using ChartCanvasTexts = QHash<QString, ChartCanvasText>;

class ChartCanvas {
public:
  // Any surface: the window's bitmap, or a file or printer page. The texts
  // drawn are laid out into texts for later canvases to draw again, or
  // without it for this one alone: laying out is most of a text's cost.
  explicit ChartCanvas(QPaintDevice &device, ChartCanvasTexts *texts = nullptr);

  QColor BrushColor = Qt::white; // fills, and the box behind every text
  QColor PenColor = Qt::black;   // lines
  QColor FontColor = Qt::black;  // texts

  void MoveTo(int x, int y);
  // Draws from the current position up to but not including (x, y) and makes
  // (x, y) current. Lines are horizontal or vertical, one pixel wide, and
  // sharp at any device pixel ratio: one logical pixel is a whole number of
  // device pixels, the ratio rounded up.
  void LineTo(int x, int y);
  // (x, y) is the top left corner of the text's box, filled with the brush.
  // The same pixels as a painter's opaque text at the box's base line.
  void TextOut(int x, int y, const QString &text);
  // The size of the box TextOut fills for this text, on any canvas.
  [[nodiscard]] static QSize TextExtent(const QString &text);
  void FillRect(const QRect &rect);
  // text in font in box, in the device's own coordinates whatever
  // MapWindow set, with the font colour and nothing behind it; cut short
  // with an ellipsis where it is wider than box: a page's own line beside
  // the chart, not one of the chart's texts.
  void DrawText(const QRectF &box, const QString &text, const QFont &font);
  // From here on, what is drawn inside window lands on viewport of the
  // device: a chart laid out for one size on a page of another.
  void MapWindow(const QRect &window, const QRect &viewport);

private:
  QPainter Painter;
  qreal Ratio;   // the device's pixels per logical pixel
  qreal TextTop; // from a text box's top to its laid out text's
  ChartCanvasTexts OwnTexts;
  ChartCanvasTexts &Texts;
  QPoint PenPos;
};
