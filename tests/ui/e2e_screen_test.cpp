// The real window on screens of other sizes and scales, and its tooltips:
// Xvfb screens of the size each case needs, openbox's frames around the
// window.
#include "example_data.h"
#include "files.h"
#include "form_design.h"
#include "temp_dir.h"
#include "ui_texts.h"
#include "x11_session.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto WindowTimeout = 120s;

const QColor Purple(128, 0, 128);
const QColor Blue(0, 0, 255);

// The program over the example on a screen of screenSize, with env added.
class OnScreen {
public:
  explicit OnScreen(const std::string &screenSize,
                    const std::vector<std::string> &env = {})
      : Display(screenSize) {
    fs::copy_file(ALGORITHM5_PROGRAM, Dir / "algorithm5");
    WriteFile(Dir / "algorithm5.txt", ExampleData);
    Program = Display.Start({(Dir / "algorithm5").string()},
                            Dir.Path().string(), env);
    Window = Display.WaitForWindow(ui::texts::MainCaption, WindowTimeout)
                 .value_or("");
  }

  // The frame once it stands inside screen, or where it is at the timeout.
  QRect FrameInside(const QRect &screen) const {
    const auto deadline = std::chrono::steady_clock::now() + WindowTimeout;
    QRect frame = Display.FrameGeometry(Window);
    while (!screen.contains(frame) &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(50ms);
      frame = Display.FrameGeometry(Window);
    }
    return frame;
  }

  // The client area once the chart is drawn on it at its size.
  QImage Chart() const {
    return Display.ScreenshotWhen(
        Window,
        [](const QImage &image) {
          return image.pixelColor(0, 0) == Purple &&
                 image.pixelColor(image.width() - 1, image.height() - 1) ==
                     Purple;
        },
        WindowTimeout);
  }

  void CloseAndExpectResult() {
    Display.Close(Window);
    EXPECT_EQ(Program->WaitForExit(WindowTimeout), 0);
    EXPECT_EQ(ReadFile(Dir / "Optim_5.txt"), ExampleResult);
  }

  TempDir Dir;
  x11::X11Session Display;
  std::unique_ptr<x11::ChildProcess> Program;
  std::string Window;
};

TEST(ScreenPlacement, OpensAtItsDesignedPlaceWhereItFits) {
  OnScreen screen("1280x1024");
  ASSERT_FALSE(screen.Window.empty());
  const QRect frame = screen.FrameInside({0, 0, 1280, 1024});
  EXPECT_EQ(frame.topLeft(), ui::design::Position);
  EXPECT_EQ(screen.Display.Geometry(screen.Window).size(),
            ui::design::ClientSize);
  screen.CloseAndExpectResult();
}

TEST(ScreenPlacement, MovedInAndShrunkOnlyAsFarAsTheScreenIsSmaller) {
  // 858 + the frame's sides is wider than 800: moved to the left edge and
  // narrowed; the height fits once moved up.
  const QRect small(0, 0, 800, 600);
  OnScreen screen("800x600");
  ASSERT_FALSE(screen.Window.empty());
  const QRect frame = screen.FrameInside(small);
  EXPECT_TRUE(small.contains(frame))
      << frame.x() << ", " << frame.y() << " " << frame.width() << " x "
      << frame.height();
  EXPECT_EQ(frame.x(), 0);
  EXPECT_EQ(frame.width(), 800);
  const QRect client = screen.Display.Geometry(screen.Window);
  EXPECT_EQ(client.height(), ui::design::ClientSize.height());
  EXPECT_LT(client.width(), ui::design::ClientSize.width());

  // Drawn at the new width: the bottom row line's last pixel is 16 short of
  // it, as x 842 is of 858.
  const QImage chart = screen.Chart();
  ASSERT_EQ(chart.size(), client.size());
  EXPECT_EQ(chart.pixelColor(client.width() - 16, 444), Blue);
  EXPECT_EQ(chart.pixelColor(client.width() - 15, 444), Purple);
  screen.CloseAndExpectResult();
}

TEST(ScreenPlacement, ScaleTwoDrawsSharpDevicePixelsAndKeepsMachineOneInView) {
  // 960 x 600 logical: the designed place would hide the bottom row.
  const QRect full(0, 0, 1920, 1200);
  OnScreen screen("1920x1200", {"QT_SCALE_FACTOR=2"});
  ASSERT_FALSE(screen.Window.empty());
  const QRect frame = screen.FrameInside(full);
  EXPECT_TRUE(full.contains(frame));

  // Not shrunk: the designed client area in device pixels.
  const QImage chart = screen.Chart();
  ASSERT_EQ(chart.size(), ui::design::ClientSize * 2);
  struct DevicePixel {
    int X;
    int Y;
    bool IsBlue;
  };
  // Logical (25, 10) is the axis's top, y 444 the bottom row line, x 248
  // the first bar's right edge: each two device pixels wide.
  for (const DevicePixel &pixel : {DevicePixel{50, 20, true},
                                   {51, 21, true},
                                   {49, 20, false},
                                   {50, 19, false},
                                   {1000, 888, true},
                                   {1000, 889, true},
                                   {1000, 890, false},
                                   {497, 800, true},
                                   {498, 800, false}}) {
    EXPECT_EQ(chart.pixelColor(pixel.X, pixel.Y), pixel.IsBlue ? Blue : Purple)
        << pixel.X << ", " << pixel.Y;
  }
  // The makespan "11" under the last bar, logical (837, 150): drawn at the
  // device's resolution, not a 1x bitmap doubled into 2 x 2 blocks.
  bool finerThanBlocks = false;
  for (int y = 300; y < 326; y += 2) {
    for (int x = 1674; x < 1704; x += 2) {
      const QColor corner = chart.pixelColor(x, y);
      finerThanBlocks = finerThanBlocks ||
                        chart.pixelColor(x + 1, y) != corner ||
                        chart.pixelColor(x, y + 1) != corner ||
                        chart.pixelColor(x + 1, y + 1) != corner;
    }
  }
  EXPECT_TRUE(finerThanBlocks);
  screen.CloseAndExpectResult();
}

TEST(Hover, ATooltipComesUpWhereThePointerRests) {
  OnScreen screen("1280x1024");
  ASSERT_FALSE(screen.Window.empty());
  (void)screen.Chart();
  const QRect client = screen.Display.Geometry(screen.Window);

  // In the first bar, away from its number.
  const QPoint bar(60, 420);
  screen.Display.MovePointer(screen.Window, bar);
  const std::optional<std::string> tooltip =
      screen.Display.WaitForTooltip(WindowTimeout);
  ASSERT_TRUE(tooltip) << "no tooltip came up";
  // Just below the pointer, and with five lines of text in it.
  const QRect tip = screen.Display.Geometry(*tooltip);
  const QPoint pointer = client.topLeft() + bar;
  EXPECT_LE(std::abs(tip.left() - pointer.x()), 40) << tip.left();
  EXPECT_LE(std::abs(tip.top() - pointer.y()), 40) << tip.top();
  EXPECT_GT(tip.height(), 5 * 13);
  screen.CloseAndExpectResult();
}

} // namespace
