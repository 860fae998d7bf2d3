/*
 * Draws a text by copying a cached image, rendering it only when no image has the same text,
 * colour, box size and pixel ratio.
 */
#include "readable_sprites.h"

#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace {

// Past this many images, a change of zoom or data has left them behind.
constexpr qsizetype MostImages = 20'000;

} // namespace

void ReadableSprites::Draw(QPainter &painter, QPoint at, QSize size,
                           const QString &text, const QColor &colour,
                           const QFont &font) {
  // The key holds no font, so images in another font must go before the lookup.
  if (font != Font || Images.size() > MostImages) {
    Images.clear();
    Font = font;
  }
  const qreal ratio = painter.device()->devicePixelRatioF();
  const Key key{text, colour.rgba(), size, ratio};
  auto found = Images.find(key);
  if (found == Images.end()) {
    QImage image(qRound(size.width() * ratio), qRound(size.height() * ratio),
                 QImage::Format_ARGB32_Premultiplied);
    // Keeps the drawing in logical units: a 20 by 10 box at ratio 1.5 has 30 by 15 pixels.
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter drawing(&image);
    drawing.setFont(font);
    drawing.setPen(colour);
    drawing.drawText(QRect(QPoint(), size), Qt::AlignLeft | Qt::AlignTop, text);
    drawing.end();
    found = Images.insert(key, image);
  }
  painter.drawImage(at, *found);
}
