/*
 * Watches the events of the whole application for the first paint, compares the title of the
 * painted widget's window with the caption and queues the exit with the matching status. It has to
 * be installed before the window is shown, or that paint could pass unnoticed.
 */
#include "first_paint.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

#include <cstdlib>

namespace {

class FirstPaintFilter : public QObject {
public:
  FirstPaintFilter(QApplication &application, const QString &caption)
      : QObject(&application), Caption(caption) {}

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Paint && !Seen) {
      Seen = true;
      const auto *widget = qobject_cast<QWidget *>(watched);
      const int status =
          widget && widget->window()->windowTitle() == Caption ? 0 : 2;
      // Queued: the paint and the flush of the whole window come first.
      QMetaObject::invokeMethod(
          this, [status] { std::_Exit(status); }, Qt::QueuedConnection);
    }
    // Lets the event go on to its receiver, so the window really paints.
    return false;
  }

private:
  QString Caption;
  bool Seen = false;
};

} // namespace

void EndAtFirstPaint(QApplication &application, const QString &caption) {
  application.installEventFilter(new FirstPaintFilter(application, caption));
}
