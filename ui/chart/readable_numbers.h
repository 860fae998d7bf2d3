// The readable chart's numbers, gathered and then drawn a colour at a
// time as one run of glyphs: a chart of thousands of bars writes thousands
// of numbers a frame, and drawing each as a text of its own is most of the
// frame's cost.
#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRawFont>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class QPainter;

class ReadableNumbers {
public:
  // Numbers in font, as the screen shows it.
  explicit ReadableNumbers(const QFont &font);

  // Whether the font has every digit: else numbers are drawn as texts.
  [[nodiscard]] bool Usable() const { return Ready; }
  // text, digits only, with its box's top left corner at box's, as
  // drawText with the box aligned top left would place it.
  void Add(const QRect &box, const QString &text, const QColor &colour);
  // All added, in their colours; none left added after.
  void Draw(QPainter &painter);

private:
  struct Run {
    QRgb Colour;
    std::vector<quint32> Glyphs;
    std::vector<QPointF> Positions;
  };
  QRawFont Raw;
  std::array<quint32, 10> Digits{};
  std::array<qreal, 10> Advances{};
  qreal Ascent = 0;
  bool Ready = false;
  std::vector<Run> Runs;
};
