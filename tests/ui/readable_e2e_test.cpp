// The readable view in the real program under Xvfb: opened for data of
// another format, zoomed by keys and the wheel, panned by a drag, fitted
// again, the view switched by its key, each as the user does it.
#include "files.h"
#include "temp_dir.h"
#include "ui_texts.h"
#include "x11_session.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto Timeout = 120s;

class ReadableOnScreen : public testing::Test {
protected:
  ReadableOnScreen() {
    fs::copy_file(ALGORITHM5_PROGRAM, Dir / "algorithm5");
    fs::copy_file(std::string(ALGORITHM5_INSTANCES) + "/ft06.txt",
                  Dir / "ft06.txt");
    Program = Display.Start({(Dir / "algorithm5").string(), "--format", "orlib",
                             (Dir / "ft06.txt").string()},
                            Dir.Path().string(),
                            {"XDG_CONFIG_HOME=" + (Dir / "config").string()});
    Window =
        Display.WaitForWindow(ui::texts::MainCaption, Timeout).value_or("");
  }
  ~ReadableOnScreen() override {
    if (!Window.empty()) {
      Display.Close(Window);
      (void)Program->WaitForExit(Timeout);
    }
  }

  // The chart once it has settled after the last command: two shots
  // alike, the pointer away from it so that no hover or tooltip shows. A
  // point of its own each time: a move to where the pointer already is
  // never ends for the tool.
  QImage Settled() {
    Away = !Away;
    Display.MovePointer(
        Window, {Display.Geometry(Window).width() + (Away ? 60 : 70), 10});
    QImage last;
    return Display.ScreenshotWhen(
        Window,
        [&last](const QImage &image) {
          const bool same = image == last;
          last = image;
          return same;
        },
        Timeout);
  }

  TempDir Dir;
  x11::X11Session Display;
  std::unique_ptr<support::ChildProcess> Program;
  std::string Window;
  bool Away = false;
};

TEST_F(ReadableOnScreen, ZoomsPansAndFitsAgainAsTheUserAsks) {
  ASSERT_FALSE(Window.empty());
  // The readable view: paper white, not the classic purple.
  const QImage fit = Display.ScreenshotWhen(
      Window,
      [](const QImage &image) {
        return image.pixelColor(1, 1) == QColor(Qt::white);
      },
      Timeout);
  ASSERT_EQ(fit.pixelColor(1, 1), QColor(Qt::white));
  ASSERT_EQ(Settled(), fit);

  // Ctrl+wheel in, then Ctrl+0: the whole span as before.
  Display.Wheel(Window, {300, 200}, 3, "ctrl");
  const QImage zoomed = Settled();
  EXPECT_NE(zoomed, fit);
  Display.PressKey(Window, "ctrl+0");
  EXPECT_EQ(Settled(), fit);

  // "+" and "−" about the middle: in and back out to the whole span.
  Display.PressKey(Window, "plus");
  const QImage closer = Settled();
  EXPECT_NE(closer, fit);
  // Dragged from the axis strip and back: where it was.
  const int axis = 6;
  Display.Drag(Window, {400, axis}, {300, axis});
  const QImage panned = Settled();
  EXPECT_NE(panned, closer);
  Display.Drag(Window, {300, axis}, {400, axis});
  EXPECT_EQ(Settled(), closer);
  Display.PressKey(Window, "minus");
  EXPECT_EQ(Settled(), fit);

  // Its key: the classic picture, and back.
  Display.PressKey(Window, "ctrl+g");
  const QImage classic = Settled();
  EXPECT_EQ(classic.pixelColor(1, 1), QColor(128, 0, 128));
  Display.PressKey(Window, "ctrl+g");
  EXPECT_EQ(Settled(), fit);
}

} // namespace
