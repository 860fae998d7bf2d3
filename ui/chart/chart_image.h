// The image control: keeps a bitmap and shows it between redraws.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

class ChartImage : public QWidget {
  Q_OBJECT

public:
  // background shows where the control is larger than its bitmap.
  ChartImage(QWidget *parent, QColor background);

  // The bitmap as last drawn, in device pixels.
  [[nodiscard]] const QImage &Picture() const { return Bitmap; }
  // The bitmap at the control's current size and device pixel ratio, for
  // drawing on in logical coordinates; a change leaves its content
  // undefined.
  QImage &SizedPicture();
  // A bitmap of logical size at ratio: as many pixels as a screen of that
  // ratio shows, drawn on in logical coordinates.
  static QImage DeviceBitmap(QSize logical, qreal ratio);

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QImage Bitmap;
  QColor Background;
};
