#include "desktop/screen_fit.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// Where a frame lies along one direction: [Start, Start + Length).
struct Span {
  int Start;
  int Length;
};

// span moved into area as little as it takes, and cut to area's length
// where it is longer.
Span FitSpan(Span span, Span area) {
  const int length = std::min(span.Length, area.Length);
  const int start =
      std::clamp(span.Start, area.Start, area.Start + area.Length - length);
  return {start, length};
}

} // namespace

QRect FitFrame(const QRect &frame, const QRect &area) {
  const Span x = FitSpan({frame.x(), frame.width()}, {area.x(), area.width()});
  const Span y =
      FitSpan({frame.y(), frame.height()}, {area.y(), area.height()});
  return {x.Start, y.Start, x.Length, y.Length};
}

ScreenFit::ScreenFit(QWidget *window) : Window(window) {}

void ScreenFit::Place(QPoint position, QSize size) {
  Window->move(position);
  Window->resize(size);
  // Before the window is on the screen its frame is not known: the client
  // area alone must fit at least, and the first chart is drawn at the size
  // it opens at.
  Fit();
  Window->installEventFilter(this);
}

bool ScreenFit::eventFilter(QObject *watched, QEvent *event) {
  if (watched == Window && event->type() == QEvent::Show) {
    // The native window is there from now on.
    Window->removeEventFilter(this);
    if (QWindow *native = Window->windowHandle()) {
      native->installEventFilter(this);
    }
  } else if (event->type() == QEvent::Expose &&
             Window->windowHandle()->isExposed()) {
    // Framed and shown: the frame counts too, unless the window has been
    // moved or resized meanwhile, by the program or the window manager.
    watched->removeEventFilter(this);
    if (QRect(Window->pos(), Window->size()) == Placed) {
      Fit();
    }
  }
  return false;
}

void ScreenFit::Fit() {
  const QRect frame = Window->frameGeometry();
  const QRect fitted = FitFrame(frame, Window->screen()->availableGeometry());
  if (fitted != frame) {
    // A window's position is its frame's.
    Window->move(fitted.topLeft());
    Window->resize(Window->size() - (frame.size() - fitted.size()));
  }
  Placed = QRect(Window->pos(), Window->size());
}
