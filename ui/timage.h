// The image control: keeps a bitmap and shows it between redraws.
#pragma once

#include <QImage>
#include <QWidget>

class TImage : public QWidget {
public:
  explicit TImage(QWidget *parent);

  // The bitmap as last drawn.
  [[nodiscard]] const QImage &Picture() const { return Bitmap; }
  // The bitmap at the control's current size, for drawing on; a size change
  // leaves its content undefined.
  QImage &SizedPicture();

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QImage Bitmap;
};
