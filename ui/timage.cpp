#include "timage.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

TImage::TImage(QWidget *parent, QColor background)
    : QWidget(parent), Background(background) {
  // The bitmap and the background cover every pixel: nothing to erase
  // first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage &TImage::SizedPicture() {
  if (Bitmap.size() != size()) {
    Bitmap = QImage(size(), QImage::Format_RGB32);
  }
  return Bitmap;
}

void TImage::paintEvent(QPaintEvent *event) {
  QPainter painter(this);
  // An empty source rectangle would mean the whole bitmap to drawImage().
  if (const QRect shown = event->rect() & Bitmap.rect(); !shown.isEmpty()) {
    painter.drawImage(shown.topLeft(), Bitmap, shown);
  }
  for (const QRect &uncovered :
       QRegion(event->rect()).subtracted(QRegion(Bitmap.rect()))) {
    painter.fillRect(uncovered, Background);
  }
}
