// A private X display for tests that run real programs: Xvfb on a display
// number of its own choosing, with openbox as the window manager, and the
// X tools (wmctrl, xwd, xdotool, xwininfo, xprop) to find, photograph and
// close windows. Every wait is bounded; everything started is killed when
// its object goes, and with the test process if that dies first.
#pragma once

#include "child_process.h"
#include "temp_dir.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace x11 {

using std::chrono::milliseconds;
using support::ChildProcess;

struct Window {
  std::string Id; // as the X tools write it, "0x01200003"
  std::string Caption;
};

class X11Session {
public:
  // A screen of screenSize pixels ("1280x1024"). Throws
  // std::runtime_error when the display or the window manager does not come
  // up.
  explicit X11Session(const std::string &screenSize = "1280x1024");
  ~X11Session();
  X11Session(const X11Session &) = delete;
  X11Session &operator=(const X11Session &) = delete;

  [[nodiscard]] const std::string &Display() const { return DisplayName; }

  // What programs started on this display get: ours, with the display's
  // DISPLAY and a runtime folder of its own.
  [[nodiscard]] std::vector<std::string> Environment() const;

  // Starts a program on this display, in workDir, with the extra
  // environment entries ("NAME=value") given. Its output goes to ours, its
  // errors to stderrFd where one is given.
  [[nodiscard]] std::unique_ptr<ChildProcess>
  Start(const std::vector<std::string> &argv, const std::string &workDir,
        const std::vector<std::string> &extraEnvironment = {},
        int stderrFd = -1) const;

  // The top-level windows the window manager manages now.
  [[nodiscard]] std::vector<Window> Windows() const;
  // The id of the window with exactly this caption, once it is managed.
  [[nodiscard]] std::optional<std::string>
  WaitForWindow(std::string_view caption, milliseconds timeout) const;

  // The window's client area as it is on screen.
  [[nodiscard]] QImage Screenshot(const std::string &windowId) const;
  // Screenshots until ready() accepts one or the time is up; the last one.
  [[nodiscard]] QImage
  ScreenshotWhen(const std::string &windowId,
                 const std::function<bool(const QImage &)> &ready,
                 milliseconds timeout) const;
  // The window with the window manager's frame around it.
  [[nodiscard]] QImage FramedScreenshot(const std::string &windowId) const;
  // The id of the tooltip window, once one is shown.
  [[nodiscard]] std::optional<std::string>
  WaitForTooltip(milliseconds timeout) const;

  // Where the window's client area is on the screen, and its frame.
  [[nodiscard]] QRect Geometry(const std::string &windowId) const;
  [[nodiscard]] QRect FrameGeometry(const std::string &windowId) const;

  // A property of the window as xprop writes it: "NAME = value\n".
  [[nodiscard]] std::string Property(const std::string &windowId,
                                     const std::string &name) const;

  // The window manager's close request, as the title bar's close button.
  void Close(const std::string &windowId) const;
  // Activates the window and types the key (an X keysym name) into it.
  void PressKey(const std::string &windowId, const std::string &key) const;
  // Activates the window and types the text into it, as from a keyboard.
  void Type(const std::string &windowId, const std::string &text) const;
  // Moves the pointer to point of the window's client area.
  void MovePointer(const std::string &windowId, QPoint point) const;
  // A click of the left button at point of the window's client area.
  void Click(const std::string &windowId, QPoint point) const;
  // Turns the wheel by notches (up when positive) at point, with the
  // modifier key (an X keysym name, as "ctrl") held if one is given.
  void Wheel(const std::string &windowId, QPoint point, int notches,
             const std::string &modifier = {}) const;
  // The left button pressed at from, the pointer moved to to in a few
  // steps, and the button let go there.
  void Drag(const std::string &windowId, QPoint from, QPoint to) const;

private:
  // Runs an X tool to its end and returns what it wrote; throws when it
  // fails or hangs.
  [[nodiscard]] std::string Tool(const std::vector<std::string> &argv) const;
  // The window manager's frame window around the window.
  [[nodiscard]] std::string Frame(const std::string &windowId) const;

  [[nodiscard]] std::string Log(const char *name) const {
    return (Logs / name).string();
  }

  // The server's, the window manager's and the tools' output; also the
  // programs' runtime directory.
  TempDir Logs;
  std::string DisplayName;
  std::unique_ptr<ChildProcess> Server;
  std::unique_ptr<ChildProcess> WindowManager;
};

// Decodes an X window dump (xwd's output) of a true-colour window.
QImage ParseXwd(std::string_view dump);

} // namespace x11
