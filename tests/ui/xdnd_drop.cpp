// algorithm5_xdnd_drop WINDOW FILE: drops FILE on the middle of the X
// window WINDOW (an id as the X tools write it) as a file manager would,
// by the XDND protocol, with no pointer and no drag: enter, position, then
// drop once the window accepts, and the file's address as text/uri-list
// when the window asks for it. Exits 0 once the window has finished with
// an accepted drop, 1 when it refuses the drop, 2 on a usage error or when
// it does not answer within Timeout.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <string>

namespace {

constexpr std::chrono::seconds Timeout{60};
// Qt speaks version 5; so do we.
constexpr long Version = 5;

// The file's address, each byte that is not plain ASCII percent-encoded.
std::string FileUri(const std::string &path) {
  std::string uri = "file://";
  for (const char byte : path) {
    const auto c = static_cast<unsigned char>(byte);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                       (c >= '0' && c <= '9') || c == '/' || c == '-' ||
                       c == '_' || c == '.' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    }
  }
  return uri + "\r\n";
}

struct Session {
  Display *X;
  Window Source;
  Window Target;
  Atom Type;

  Atom Intern(const char *name) const { return XInternAtom(X, name, False); }

  void Send(const char *message, long l1 = 0, long l2 = 0, long l3 = 0,
            long l4 = 0) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = X;
    event.xclient.window = Target;
    event.xclient.message_type = Intern(message);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(Source);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(X, Target, False, NoEventMask, &event);
    XFlush(X);
  }

  // Hands the address to the window that asks for the drop's data.
  void Answer(const XSelectionRequestEvent &request,
              const std::string &uri) const {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = X;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;
    if (request.target == Type && request.property != None) {
      XChangeProperty(X, request.requestor, request.property, Type, 8,
                      PropModeReplace,
                      reinterpret_cast<const unsigned char *>(uri.data()),
                      static_cast<int>(uri.size()));
      reply.xselection.property = request.property;
    }
    XSendEvent(X, request.requestor, False, NoEventMask, &reply);
    XFlush(X);
  }

  // The next event, or false when none comes in time.
  bool Next(XEvent &event,
            std::chrono::steady_clock::time_point deadline) const {
    while (XPending(X) == 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        return false;
      }
      pollfd connection{ConnectionNumber(X), POLLIN, 0};
      poll(&connection, 1, static_cast<int>(left.count()));
    }
    XNextEvent(X, &event);
    return true;
  }
};

} // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s WINDOW FILE\n", argv[0]);
    return 2;
  }
  // Closed on every way out, so that the leak checker of a sanitized
  // build finds nothing of Xlib's left.
  const std::unique_ptr<Display, int (*)(Display *)> display(
      XOpenDisplay(nullptr), XCloseDisplay);
  Display *x = display.get();
  if (!x) {
    std::fprintf(stderr, "%s: no display\n", argv[0]);
    return 2;
  }
  const Window root = DefaultRootWindow(x);
  const Window target = std::strtoul(argv[1], nullptr, 0);
  Session session{x, XCreateSimpleWindow(x, root, 0, 0, 1, 1, 0, 0, 0), target,
                  XInternAtom(x, "text/uri-list", False)};
  const std::string uri = FileUri(argv[2]);
  XSetSelectionOwner(x, session.Intern("XdndSelection"), session.Source,
                     CurrentTime);

  // The middle of the window, in the screen's coordinates.
  XWindowAttributes window{};
  Window child = 0;
  int left = 0;
  int top = 0;
  if (!XGetWindowAttributes(x, target, &window) ||
      !XTranslateCoordinates(x, target, root, 0, 0, &left, &top, &child)) {
    std::fprintf(stderr, "%s: no window %s\n", argv[0], argv[1]);
    return 2;
  }
  const long where = (static_cast<long>(left + window.width / 2) << 16) |
                     (top + window.height / 2);

  session.Send("XdndEnter", Version << 24, static_cast<long>(session.Type));
  session.Send("XdndPosition", 0, where, CurrentTime,
               static_cast<long>(session.Intern("XdndActionCopy")));
  const auto deadline = std::chrono::steady_clock::now() + Timeout;
  bool dropped = false;
  for (XEvent event; session.Next(event, deadline);) {
    if (event.type == SelectionRequest) {
      session.Answer(event.xselectionrequest, uri);
      continue;
    }
    if (event.type != ClientMessage) {
      continue;
    }
    const XClientMessageEvent &message = event.xclient;
    if (message.message_type == session.Intern("XdndStatus")) {
      if ((message.data.l[1] & 1) == 0) {
        session.Send("XdndLeave");
        std::fprintf(stderr, "%s: the window refused the drop\n", argv[0]);
        return 1;
      }
      if (!dropped) {
        session.Send("XdndDrop", 0, CurrentTime);
        dropped = true;
      }
    } else if (message.message_type == session.Intern("XdndFinished")) {
      return (message.data.l[1] & 1) != 0 ? 0 : 1;
    }
  }
  std::fprintf(stderr, "%s: no answer from the window\n", argv[0]);
  return 2;
}
