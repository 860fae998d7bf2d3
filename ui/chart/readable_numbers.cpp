/*
 * Looks up the ten digits' glyphs and advances once, so that placing a number is only table reads
 * and additions. Add appends to its colour's run, and Draw paints the runs and empties them. Add
 * reads the table unchecked, so Usable must hold first.
 */
#include "readable_numbers.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>

#include <algorithm>

ReadableNumbers::ReadableNumbers(const QFont &font)
    : Raw(QRawFont::fromFont(font)), Ascent(QFontMetricsF(font).ascent()) {
  const QList<quint32> glyphs =
      Raw.glyphIndexesForString(QStringLiteral("0123456789"));
  // Glyph 0 is a font's missing glyph; returning here leaves Ready false.
  if (!Raw.isValid() || glyphs.size() != 10 ||
      std::find(glyphs.begin(), glyphs.end(), 0U) != glyphs.end()) {
    return;
  }
  const QList<QPointF> advances = Raw.advancesForGlyphIndexes(glyphs);
  for (std::size_t digit = 0; digit < Digits.size(); ++digit) {
    Digits[digit] = glyphs[static_cast<qsizetype>(digit)];
    Advances[digit] = advances[static_cast<qsizetype>(digit)].x();
  }
  Ready = true;
}

void ReadableNumbers::Add(const QRect &box, const QString &text,
                          const QColor &colour) {
  const QRgb rgb = colour.rgba();
  auto run = std::find_if(Runs.begin(), Runs.end(), [rgb](const Run &each) {
    return each.Colour == rgb;
  });
  if (run == Runs.end()) {
    Runs.push_back({rgb, {}, {}});
    // push_back may move the runs, so the iterator is taken afresh.
    run = Runs.end() - 1;
  }
  // Glyphs are positioned by their baseline, hence the ascent below the box's top.
  QPointF at(box.left(), box.top() + Ascent);
  for (const QChar c : text) {
    const auto digit = static_cast<std::size_t>(c.unicode() - u'0');
    run->Glyphs.push_back(Digits[digit]);
    run->Positions.push_back(at);
    // With advances of 6, "12" at left 100 puts its glyphs at 100 and 106.
    at.rx() += Advances[digit];
  }
}

void ReadableNumbers::Draw(QPainter &painter) {
  for (Run &run : Runs) {
    QGlyphRun glyphs;
    glyphs.setRawFont(Raw);
    glyphs.setGlyphIndexes(
        QList<quint32>(run.Glyphs.begin(), run.Glyphs.end()));
    glyphs.setPositions(
        QList<QPointF>(run.Positions.begin(), run.Positions.end()));
    painter.setPen(QColor::fromRgba(run.Colour));
    painter.drawGlyphRun(QPointF(), glyphs);
  }
  Runs.clear();
}
