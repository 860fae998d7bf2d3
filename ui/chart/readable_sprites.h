// The readable chart's texts, each drawn once into an image of its own and
// then copied wherever it stands again: laying out and rasterising a text
// is most of its cost, and a chart of thousands of bars repeats its
// numbers from frame to frame.
#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QHashFunctions>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstddef>

class QPainter;
class QPoint;

class ReadableSprites {
public:
  // text in colour and font, in a box of size at the painter's device pixel
  // ratio, top left at at: as drawText at the box's top left would.
  void Draw(QPainter &painter, QPoint at, QSize size, const QString &text,
            const QColor &colour, const QFont &font);

private:
  struct Key {
    QString Text;
    QRgb Colour;
    QSize Size;
    qreal Ratio;
    bool operator==(const Key &) const = default;
    friend size_t qHash(const Key &key, size_t seed = 0) {
      return qHashMulti(seed, key.Text, key.Colour, key.Size.width(),
                        key.Size.height(), key.Ratio);
    }
  };
  QHash<Key, QImage> Images;
  QFont Font; // the images' font: another clears them
};
