// A drawing surface in the manner of the old platform's canvas: a current
// position, a brush, a pen and a font colour, and "line to" that stops one
// pixel short of its target. The chart is written against this.
#pragma once

#include <QColor>
#include <QPaintDevice>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class TCanvas {
public:
  // Any surface: the window's bitmap, or a file or printer page.
  explicit TCanvas(QPaintDevice &device);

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
  void TextOut(int x, int y, const QString &text);
  // The size of the box TextOut fills for this text, on any canvas.
  [[nodiscard]] static QSize TextExtent(const QString &text);
  void FillRect(const QRect &rect);

private:
  QPainter Painter;
  qreal Ratio; // the device's pixels per logical pixel
  QPoint PenPos;
};
