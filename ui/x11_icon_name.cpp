/*
 * Sets a widget's X11 icon name over Qt's own display connection, and does nothing when Qt runs on
 * another platform.
 */
#include "x11_icon_name.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QWidget>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

void SetX11IconName(QWidget &window, const QString &text) {
  const auto *x11 =
      qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  Display *display = x11 ? x11->display() : nullptr;
  if (!display) {
    return;
  }
  // Kept in a named variable because list points into its buffer.
  QByteArray utf8 = text.toUtf8();
  char *list[] = {utf8.data()};
  XTextProperty name{};
  // From UTF-8 whatever the locale, in the ICCCM's encodings.
  if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &name) !=
      Success) {
    return;
  }
  // winId() creates the native window if none exists yet.
  XSetWMIconName(display, static_cast<::Window>(window.winId()), &name);
  XFree(name.value);
  // Xlib buffers requests, so push this one out now.
  XFlush(display);
}
