// Keeps the main window inside the screen's available area when it opens:
// where its designed place and size fit, nothing changes; where they do not,
// the window is moved in, and shrunk only if it is larger than the area.
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

class ScreenFit : public QObject {
  Q_OBJECT

public:
  explicit ScreenFit(QWidget *window);

  // Puts the window at position with a client area of size, fitted, and
  // fits it again once it is shown in its frame if it is still as fitted
  // then.
  void Place(QPoint position, QSize size);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void Fit();

  QWidget *Window;
  QRect Placed; // the window's position and size as last fitted
};

// Where a window's frame goes in area: where it is if it fits; moved in as
// little as it takes if it does not; and where it is wider or taller than
// area, shrunk to it in that direction.
QRect FitFrame(const QRect &frame, const QRect &area);
