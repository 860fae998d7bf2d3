#include "timage.h"

#include <QPaintEvent>
#include <QPainter>

TImage::TImage(QWidget *parent) : QWidget(parent) {
  // The bitmap covers every pixel: no background to erase first.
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
  painter.drawImage(event->rect(), Bitmap, event->rect());
}
