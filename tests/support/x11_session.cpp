/*
 * Brings up a private X server and window manager and drives windows on them through command-line
 * X tools. The constructor must learn the display number first, since Environment hands it to the
 * window manager, the tools and the programs under test. The tools run through Tool, which returns
 * their output or throws; the other methods parse that text or send input to a window by its id.
 * Methods that wait look again at fixed intervals until a deadline, while Windows and Screenshot
 * repeat a failed look a limited number of times. ParseXwd turns a raw window dump into an image.
 */
#include "x11_session.h"

#include "files.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace x11 {

namespace {

using Clock = std::chrono::steady_clock;

// Given to the server and then to the window manager in turn, not shared between them.
constexpr milliseconds StartTimeout{30'000};
constexpr milliseconds ToolTimeout{30'000};
// Also the pause between raced attempts: ten tries have nine pauses, 450 ms in all, besides the
// tool's own time.
constexpr milliseconds PollInterval{50};
// Tries of a tool that fails when a window goes while it looks (wmctrl,
// xwd).
constexpr int RacedAttempts = 10;

// The caller owns the descriptor and closes it. O_TRUNC makes each log start empty.
int OpenLog(const std::string &path) {
  const int fd =
      open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    throw std::runtime_error("open " + path + ": " + std::strerror(errno));
  }
  return fd;
}

} // namespace

// If this throws, the destructor does not run, but members already built are destroyed, so a
// server that was started is still released through its unique_ptr.
X11Session::X11Session(const std::string &screenSize) {
  // Xvfb picks a free display itself and writes its number to descriptor 3
  // once it accepts clients: no guessing, no clash with parallel tests.
  {
    support::Pipe displayNumber;
    const int log = OpenLog(Log("Xvfb.log"));
    // DisplayName is still empty here, so this environment carries no DISPLAY.
    const ChildProcess::Options options{.Environment = Environment(),
                                        .Stdout = log,
                                        .Stderr = log,
                                        .Fd3 = displayNumber.Write()};
    Server = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0",
                                 screenSize + "x24", "-nolisten", "tcp",
                                 "-noreset"},
        options);
    close(log);
    // A pipe reports its end only when no write end is open. Our copy has to go first, or the read
    // below would wait on it even after Xvfb was done.
    displayNumber.CloseWrite();
    std::string number =
        support::ReadToEnd(displayNumber.Read(), StartTimeout).value_or("");
    // Xvfb ends the number with a newline; "99\n" becomes "99" and then the display name ":99".
    number.erase(std::remove(number.begin(), number.end(), '\n'), number.end());
    if (number.empty()) {
      throw std::runtime_error("Xvfb did not start:\n" +
                               ReadFile(Log("Xvfb.log")));
    }
    DisplayName = ':' + number;
  }

  const int log = OpenLog(Log("openbox.log"));
  WindowManager = std::make_unique<ChildProcess>(
      std::vector<std::string>{"openbox", "--sm-disable"},
      ChildProcess::Options{
          .Environment = Environment(), .Stdout = log, .Stderr = log});
  close(log);
  // wmctrl lists windows once the window manager keeps the list.
  const auto deadline = Clock::now() + StartTimeout;
  for (;;) {
    try {
      (void)Tool({"wmctrl", "-l"});
      break;
    } catch (const std::runtime_error &) {
      // Tested only after a failed look, so wmctrl is tried at least once. An openbox that has
      // already exited ends the wait early.
      if (Clock::now() >= deadline || WindowManager->WaitForExit({})) {
        throw std::runtime_error("openbox did not start:\n" +
                                 ReadFile(Log("openbox.log")));
      }
      std::this_thread::sleep_for(PollInterval);
    }
  }
}

X11Session::~X11Session() {
  // The window manager first: it is a client of the server.
  WindowManager.reset();
  // Logs is declared first and so destroyed last: the directory outlives both process objects.
  Server.reset();
}

std::vector<std::string> X11Session::Environment() const {
  std::vector<std::string> env = support::InheritedEnvironment();
  // Another display, or a platform chosen for in-process tests, would take
  // the program away from this one.
  std::erase_if(env, [](const std::string &entry) {
    // Old entries go before new ones are added, so that the inherited DISPLAY and runtime folder
    // cannot stand beside ours.
    return entry.starts_with("DISPLAY=") ||
           entry.starts_with("WAYLAND_DISPLAY=") ||
           entry.starts_with("QT_QPA_PLATFORM=") ||
           entry.starts_with("XDG_RUNTIME_DIR=");
  });
  // A private one, as a login session would give.
  env.push_back("XDG_RUNTIME_DIR=" + Logs.Path().string());
  if (!DisplayName.empty()) {
    env.push_back("DISPLAY=" + DisplayName);
  }
  return env;
}

std::unique_ptr<ChildProcess> X11Session::Start(
    const std::vector<std::string> &argv, const std::string &workDir,
    const std::vector<std::string> &extraEnvironment, int stderrFd) const {
  std::vector<std::string> env = Environment();
  env.insert(env.end(), extraEnvironment.begin(), extraEnvironment.end());
  return std::make_unique<ChildProcess>(
      argv, ChildProcess::Options{
                .Environment = env, .WorkDir = workDir, .Stderr = stderrFd});
}

std::string X11Session::Tool(const std::vector<std::string> &argv) const {
  std::vector<std::string> env = Environment();
  // Captions are UTF-8 on the display; have the tools pass them on as such.
  std::erase_if(env, [](const std::string &entry) {
    return entry.starts_with("LC_ALL=");
  });
  // LC_ALL overrides LANG and the other LC_ variables, so this one entry is enough.
  env.emplace_back("LC_ALL=C.UTF-8");
  const support::Outcome run =
      support::RunToEnd(argv, {.Environment = env}, ToolTimeout);
  // A hang and a failure throw the same type, so the retry loops treat both like a window that
  // went away.
  if (!run.Status) {
    throw std::runtime_error(argv[0] + " did not finish");
  }
  if (*run.Status != 0) {
    throw std::runtime_error(argv[0] + " failed with status " +
                             std::to_string(*run.Status) + ":\n" + run.Stderr);
  }
  return run.Stdout;
}

std::vector<Window> X11Session::Windows() const {
  // wmctrl fails as xwd does when a window it lists goes meanwhile (a box
  // just closed): look again.
  std::string listed;
  for (int attempt = 1;; ++attempt) {
    try {
      listed = Tool({"wmctrl", "-l"});
      break;
    } catch (const std::runtime_error &) {
      // The last attempt passes on the tool's own error, with its status and error text.
      if (attempt == RacedAttempts) {
        throw;
      }
      std::this_thread::sleep_for(PollInterval);
    }
  }
  // "<id> <desktop> <host> <caption>", one window a line.
  std::vector<Window> windows;
  std::istringstream lines(listed);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string id;
    std::string desktop;
    std::string host;
    fields >> id >> desktop >> host;
    std::string caption;
    // Takes the rest of the line, so a caption keeps its inner blanks: "0x01200003 0 host Save
    // file" gives "Save file". A window without a caption is still listed, with an empty one.
    std::getline(fields >> std::ws, caption);
    windows.push_back({id, caption});
  }
  return windows;
}

std::optional<std::string>
X11Session::WaitForWindow(std::string_view caption,
                          milliseconds timeout) const {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    for (const Window &window : Windows()) {
      if (window.Caption == caption) {
        return window.Id;
      }
    }
    // Checked after the look, so even a timeout of 0 looks once, and a window that came during the
    // last pause is still found.
    if (Clock::now() >= deadline) {
      return std::nullopt;
    }
    std::this_thread::sleep_for(PollInterval);
  }
}

QImage X11Session::Screenshot(const std::string &windowId) const {
  // xwd looks at every window on the screen for their visuals, and fails
  // when one of them goes meanwhile (a box just closed): that is no fault of
  // the window photographed, so try again.
  for (int attempt = 1;; ++attempt) {
    try {
      // Decoding is inside the try as well, so a dump that ParseXwd rejects is taken again.
      return ParseXwd(Tool({"xwd", "-silent", "-id", windowId}));
    } catch (const std::runtime_error &) {
      if (attempt == RacedAttempts) {
        throw;
      }
      std::this_thread::sleep_for(PollInterval);
    }
  }
}

QImage
X11Session::ScreenshotWhen(const std::string &windowId,
                           const std::function<bool(const QImage &)> &ready,
                           milliseconds timeout) const {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    QImage shot = Screenshot(windowId);
    // The image is returned whether ready accepted it or the time ran out, so the caller has to
    // check it again to know which.
    if (ready(shot) || Clock::now() >= deadline) {
      return shot;
    }
    std::this_thread::sleep_for(PollInterval);
  }
}

std::string X11Session::Frame(const std::string &windowId) const {
  // The window manager puts the client into a frame window of its own.
  std::istringstream tree(Tool({"xwininfo", "-tree", "-id", windowId}));
  for (std::string line; std::getline(tree, line);) {
    std::istringstream fields(line);
    std::string parent;
    std::string window;
    std::string id;
    std::string frame;
    // Picks the line "Parent window id: 0x..." by its first two words; the root window's line has
    // the same shape but starts with "Root". Lines of fewer than four words fail the read.
    if (fields >> parent >> window >> id >> frame && parent == "Parent" &&
        window == "window") {
      return frame;
    }
  }
  throw std::runtime_error("no frame around window " + windowId);
}

QImage X11Session::FramedScreenshot(const std::string &windowId) const {
  return Screenshot(Frame(windowId));
}

std::optional<std::string>
X11Session::WaitForTooltip(milliseconds timeout) const {
  // Tooltips are top-level windows that no window manager lists: among the
  // root's children, "     0x400012 "name": ...", the mapped one of that
  // type.
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    std::istringstream children(Tool({"xwininfo", "-root", "-children"}));
    for (std::string line; std::getline(children, line);) {
      std::istringstream fields(line);
      std::string id;
      // Skips the heading lines, whose first word is not an id.
      if (!(fields >> id) || !id.starts_with("0x")) {
        continue;
      }
      // Caught for each window separately, so that one which goes meanwhile does not end the
      // search among the rest.
      try {
        // xprop writes the property's name too, but that does not contain "_TOOLTIP", so a match
        // comes from the value. The second query leaves out tooltips that exist but are hidden.
        if (Property(id, "_NET_WM_WINDOW_TYPE").find("_TOOLTIP") !=
                std::string::npos &&
            Tool({"xwininfo", "-id", id}).find("IsViewable") !=
                std::string::npos) {
          return id;
        }
      } catch (const std::runtime_error &) {
        // Gone since it was listed.
      }
    }
    if (Clock::now() >= deadline) {
      return std::nullopt;
    }
    std::this_thread::sleep_for(PollInterval);
  }
}

QRect X11Session::Geometry(const std::string &windowId) const {
  // "  Absolute upper-left X:  254", ..., "  Width: 858", "  Height: 464".
  std::istringstream info(Tool({"xwininfo", "-id", windowId}));
  int values[4] = {};
  const std::string labels[4] = {
      "Absolute upper-left X:", "Absolute upper-left Y:", "Width:", "Height:"};
  for (std::string line; std::getline(info, line);) {
    for (int i = 0; i < 4; ++i) {
      if (const auto at = line.find(labels[i]); at != std::string::npos) {
        // stoi skips the blanks after the label, so "  Width: 858" gives 858. The capital letter
        // keeps "Border width:" from matching. A label that is not found leaves 0.
        values[i] = std::stoi(line.substr(at + labels[i].size()));
      }
    }
  }
  return {values[0], values[1], values[2], values[3]};
}

QRect X11Session::FrameGeometry(const std::string &windowId) const {
  return Geometry(Frame(windowId));
}

std::string X11Session::Property(const std::string &windowId,
                                 const std::string &name) const {
  return Tool({"xprop", "-notype", "-id", windowId, name});
}

// With -i, wmctrl takes the argument as an id, not a caption. This only sends the request; a
// caller that needs the window gone has to wait for that itself.
void X11Session::Close(const std::string &windowId) const {
  (void)Tool({"wmctrl", "-i", "-c", windowId});
}

// Activation and key share one xdotool run, and --sync holds the key back until the window is
// active; otherwise it could reach whichever window had the focus.
void X11Session::PressKey(const std::string &windowId,
                          const std::string &key) const {
  (void)Tool({"xdotool", "windowactivate", "--sync", windowId, "key", key});
}

void X11Session::MovePointer(const std::string &windowId, QPoint point) const {
  (void)Tool({"xdotool", "mousemove", "--sync", "--window", windowId,
              std::to_string(point.x()), std::to_string(point.y())});
}

void X11Session::Click(const std::string &windowId, QPoint point) const {
  // The click command carries no position and lands where the pointer is, so the move must come
  // first.
  MovePointer(windowId, point);
  (void)Tool({"xdotool", "click", "1"});
}

void X11Session::Wheel(const std::string &windowId, QPoint point, int notches,
                       const std::string &modifier) const {
  MovePointer(windowId, point);
  std::vector<std::string> argv{"xdotool"};
  // Everything goes into one command: 3 notches with "ctrl" become "keydown ctrl click --repeat 3
  // 4 keyup ctrl", and -2 without a modifier "click --repeat 2 5".
  if (!modifier.empty()) {
    argv.insert(argv.end(), {"keydown", modifier});
  }
  // Buttons 4 and 5 are the wheel's notches up and down.
  argv.insert(argv.end(),
              {"click", "--repeat", std::to_string(std::abs(notches)),
               notches > 0 ? "4" : "5"});
  // A modifier left down would change the input that later calls send.
  if (!modifier.empty()) {
    argv.insert(argv.end(), {"keyup", modifier});
  }
  (void)Tool(argv);
}

void X11Session::Drag(const std::string &windowId, QPoint from,
                      QPoint to) const {
  MovePointer(windowId, from);
  (void)Tool({"xdotool", "mousedown", "1"});
  constexpr int steps = 4;
  // The X server keeps the button down between the separate xdotool runs. From (10,10) to (50,30)
  // the pointer stops at (20,15), (30,20), (40,25) and (50,30), so the program sees motion with
  // the button held before the release.
  for (int step = 1; step <= steps; ++step) {
    MovePointer(windowId, from + (to - from) * step / steps);
  }
  (void)Tool({"xdotool", "mouseup", "1"});
}

void X11Session::Type(const std::string &windowId,
                      const std::string &text) const {
  (void)Tool({"xdotool", "windowactivate", "--sync", windowId, "type", text});
}

QImage ParseXwd(std::string_view dump) {
  // The header is 25 big-endian 32-bit words, then the window's name.
  enum Field {
    // These are word positions, not byte offsets: word 11 begins at byte 44.
    HeaderSize = 0,
    FileVersion = 1,
    PixmapFormat = 2,
    Width = 4,
    Height = 5,
    ByteOrder = 7,
    BitsPerPixel = 11,
    BytesPerLine = 12,
    RedMask = 14,
    GreenMask = 15,
    BlueMask = 16,
    ColorCount = 19,
    FieldCount = 25
  };
  constexpr std::uint32_t ZPixmap = 2;
  constexpr std::size_t ColorSize = 12;
  if (dump.size() < FieldCount * 4) {
    throw std::runtime_error("xwd: short header");
  }
  std::uint32_t h[FieldCount];
  for (int i = 0; i < FieldCount; ++i) {
    h[i] = qFromBigEndian<std::uint32_t>(dump.data() + 4 * i);
  }
  // 24 bits come packed, from a window whose children have other visuals.
  if (h[FileVersion] != 7 || h[PixmapFormat] != ZPixmap ||
      (h[BitsPerPixel] != 24 && h[BitsPerPixel] != 32)) {
    throw std::runtime_error("xwd: not a true-colour dump of 24 or 32 bits");
  }
  // The header size includes the window's name, and the colour table follows it: a header of 112
  // bytes and 256 colours put the first pixel at byte 3184.
  const std::size_t start = h[HeaderSize] + h[ColorCount] * ColorSize;
  const std::size_t width = h[Width];
  const std::size_t height = h[Height];
  const std::size_t stride = h[BytesPerLine];
  const std::size_t pixelSize = h[BitsPerPixel] / 8;
  // Keeps the reads below inside the dump. Rows may be padded: 5 pixels of 3 bytes need 15, and a
  // stride of 16 is accepted.
  if (width == 0 || height == 0 || stride < width * pixelSize ||
      dump.size() < start + stride * height) {
    throw std::runtime_error("xwd: short pixel data");
  }
  const auto channel = [](std::uint32_t pixel, std::uint32_t mask) {
    // Shifts by the mask's trailing zeros: pixel 0x123456 with mask 0xff00 gives 0x3400, then
    // 0x34. Nothing is scaled, so a mask of eight bits yields 0 to 255.
    return static_cast<int>((pixel & mask) >> std::countr_zero(mask));
  };
  QImage image(static_cast<int>(width), static_cast<int>(height),
               QImage::Format_RGB32);
  for (std::size_t row = 0; row < height; ++row) {
    for (std::size_t column = 0; column < width; ++column) {
      const auto *bytes = reinterpret_cast<const unsigned char *>(
          dump.data() + start + row * stride + column * pixelSize);
      std::uint32_t pixel = 0;
      for (std::size_t i = 0; i < pixelSize; ++i) {
        // Order 0 means the least significant byte comes first: 56 34 12 gives 0x123456. Otherwise
        // the positions are mirrored, and 12 34 56 gives the same pixel.
        const std::size_t byte = h[ByteOrder] == 0 ? i : pixelSize - 1 - i;
        pixel |= static_cast<std::uint32_t>(bytes[i]) << (8 * byte);
      }
      image.setPixel(static_cast<int>(column), static_cast<int>(row),
                     qRgb(channel(pixel, h[RedMask]),
                          channel(pixel, h[GreenMask]),
                          channel(pixel, h[BlueMask])));
    }
  }
  return image;
}

} // namespace x11
