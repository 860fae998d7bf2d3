// The chart on a bitmap of more than one device pixel per logical pixel, as
// the window draws it at a scale factor: the same logical picture with every
// line a whole number of device pixels wide, and text drawn at the device's
// resolution.
#include "chart/chart.h"
#include "chart/chart_canvas.h"
#include "dispatch.h"
#include "example_data.h"
#include "source_loader.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

namespace {

const QColor Purple(128, 0, 128);
const QColor Blue(0, 0, 255);

// The example's chart for 858 x 464 logical pixels at ratio.
QImage ExampleAt(qreal ratio) {
  shop::ShopModel model;
  EXPECT_EQ(shop::LoadSourceText(model, ExampleData), std::nullopt);
  EXPECT_EQ(shop::Schedule(model), std::nullopt);
  QImage image(qRound(858 * ratio), qRound(464 * ratio), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  ChartCanvas canvas(image);
  PaintChart(canvas, model, 858, 464);
  return image;
}

struct DevicePixel {
  const char *What;
  int X;
  int Y;
  bool IsBlue;
};

TEST(ChartAtScaleTwo, LinesAreTwoDevicePixelsWhereOneLogicalPixelWas) {
  const QImage image = ExampleAt(2);
  ASSERT_EQ(image.size(), QSize(1716, 928));
  // Logical (25, 10) to (25, 443) is the axis, (100, 370) the first bar's
  // top, (248, 400) its right edge, (843, 147) the last bar's right edge.
  const DevicePixel pixels[] = {
      {"axis top", 50, 20, true},
      {"axis top, second column", 51, 21, true},
      {"left of the axis", 49, 20, false},
      {"above the axis", 50, 19, false},
      {"axis bottom", 51, 887, true},
      {"bottom row line", 1000, 888, true},
      {"bottom row line, second row", 1000, 889, true},
      {"below the bottom row line", 1000, 890, false},
      {"bottom row line's end", 1685, 889, true},
      {"past the bottom row line", 1686, 888, false},
      {"first bar's top", 200, 740, true},
      {"first bar's top, second row", 200, 741, true},
      {"inside the first bar", 200, 742, false},
      {"first bar's right edge", 497, 800, true},
      {"right of the first bar", 498, 800, false},
      {"last bar's right edge", 1687, 295, true},
      {"last bar's corner on its row line", 1686, 296, false},
  };
  for (const DevicePixel &pixel : pixels) {
    EXPECT_EQ(image.pixelColor(pixel.X, pixel.Y), pixel.IsBlue ? Blue : Purple)
        << pixel.What << " (" << pixel.X << ", " << pixel.Y << ")";
  }
}

TEST(ChartAtScaleTwo, TextIsDrawnAtTheDevicesResolution) {
  // The makespan "11" under the last bar's right edge, logical (837, 150):
  // not the 1x text made twice as large, which would be all 2 x 2 blocks.
  const QImage sharp = ExampleAt(2).copy(1674, 300, 30, 26);
  const QImage blocky = ExampleAt(1).copy(837, 150, 15, 13).scaled(30, 26);
  EXPECT_NE(sharp, blocky);
  int white = 0;
  for (int y = 0; y < sharp.height(); ++y) {
    for (int x = 0; x < sharp.width(); ++x) {
      white += sharp.pixelColor(x, y) == Qt::white;
    }
  }
  EXPECT_GT(white, 20); // the digits are there
}

TEST(ChartAtFractionalScale, EveryLineIsTwoDevicePixelsWide) {
  // At 1.5 a logical pixel spans one or two device pixels; lines take two
  // always. The axis at logical x 25 (device 37.5) and the first bar's
  // right edge at 248 (device 372), its top at 370 (device 555).
  const QImage image = ExampleAt(1.5);
  ASSERT_EQ(image.size(), QSize(1287, 696));
  const auto blueRun = [&image](int x, int y, int dx, int dy) {
    int run = 0;
    while (image.pixelColor(x + run * dx, y + run * dy) == Blue) {
      ++run;
    }
    return run;
  };
  EXPECT_EQ(image.pixelColor(37, 300), Purple);
  EXPECT_EQ(blueRun(38, 300, 1, 0), 2);  // the axis
  EXPECT_EQ(blueRun(372, 600, 1, 0), 2); // a bar's right edge
  EXPECT_EQ(image.pixelColor(371, 600), Purple);
  EXPECT_EQ(blueRun(200, 555, 0, 1), 2); // a bar's top
  EXPECT_EQ(image.pixelColor(200, 554), Purple);
  // No device pixel is left out where lines meet: machine 2's second bar
  // (logical x 396, y 222 to its base line at 296) is one line from its top
  // left corner down through the row line, device y 333 to 445.
  EXPECT_EQ(blueRun(594, 333, 0, 1), 113);
  EXPECT_EQ(blueRun(595, 333, 0, 1), 113);
  EXPECT_EQ(image.pixelColor(594, 332), Purple);
}

} // namespace
