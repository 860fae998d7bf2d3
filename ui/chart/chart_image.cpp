#include "chart_image.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

ChartImage::ChartImage(QWidget *parent, QColor background)
    : QWidget(parent), Background(background) {
  // The bitmap and the background cover every pixel: nothing to erase
  // first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage &ChartImage::SizedPicture() {
  // Device pixels, as many as the window has: the chart is drawn sharp at
  // any scale, in logical coordinates all the same.
  const qreal ratio = devicePixelRatioF();
  const QSize pixels(qRound(width() * ratio), qRound(height() * ratio));
  if (Bitmap.size() != pixels || Bitmap.devicePixelRatio() != ratio) {
    Bitmap = DeviceBitmap(size(), ratio);
  }
  return Bitmap;
}

QImage ChartImage::DeviceBitmap(QSize logical, qreal ratio) {
  QImage bitmap(qRound(logical.width() * ratio),
                qRound(logical.height() * ratio), QImage::Format_RGB32);
  bitmap.setDevicePixelRatio(ratio);
  return bitmap;
}

void ChartImage::paintEvent(QPaintEvent *event) {
  QPainter painter(this);
  // At the bitmap's own ratio its pixels are the screen's, one to one; the
  // painter keeps to the area to be painted.
  painter.drawImage(QPoint(), Bitmap);
  const QRect drawn(QPoint(), Bitmap.deviceIndependentSize().toSize());
  for (const QRect &uncovered :
       QRegion(event->rect()).subtracted(QRegion(drawn))) {
    painter.fillRect(uncovered, Background);
  }
}
