#include "desktop/x11_icon_name.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QWidget>

#include <dlfcn.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

template <class Function> Function *Symbol(void *library, const char *name) {
  return reinterpret_cast<Function *>(::dlsym(library, name));
}

} // namespace

void SetX11IconName(QWidget &window, const QString &text) {
  const auto *x11 =
      qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  Display *display = x11 ? x11->display() : nullptr;
  // Xlib as Qt's X11 platform has loaded it: linked into the program, it
  // would be one more library to look symbols up in at every start, the
  // offscreen platform's too.
  void *xlib =
      display ? ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD) : nullptr;
  if (!xlib) {
    return;
  }
  auto *toProperty = Symbol<decltype(Xutf8TextListToTextProperty)>(
      xlib, "Xutf8TextListToTextProperty");
  auto *setIconName = Symbol<decltype(XSetWMIconName)>(xlib, "XSetWMIconName");
  auto *release = Symbol<decltype(XFree)>(xlib, "XFree");
  auto *flush = Symbol<decltype(XFlush)>(xlib, "XFlush");
  QByteArray utf8 = text.toUtf8();
  char *list[] = {utf8.data()};
  XTextProperty name{};
  // From UTF-8 whatever the locale, in the ICCCM's encodings.
  if (toProperty && setIconName && release && flush &&
      toProperty(display, list, 1, XStdICCTextStyle, &name) == Success) {
    setIconName(display, static_cast<::Window>(window.winId()), &name);
    release(name.value);
    flush(display);
  }
  ::dlclose(xlib); // Qt's own stays
}
