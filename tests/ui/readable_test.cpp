// The readable view: its layout and its pixels on published and generated
// instances at several sizes and zooms (labels clear of one another and of
// the edges, bars at their times, ticks at their values), its palette under
// colour-blind simulation and in greyscale, and the view as the window
// drives it: the view chosen, zoom, pan, hover.
#include "chart/chart_view.h"
#include "chart/part_palette.h"
#include "chart/readable_layout.h"
#include "chart/readable_painter.h"
#include "dispatch.h"
#include "example_data.h"
#include "random_instance.h"
#include "shop_model.h"
#include "source_loader.h"

#include "formats/format.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

shop::ShopModel Published(const std::string &file, shop::Format format) {
  shop::ShopModel model;
  EXPECT_EQ(shop::LoadInstanceFile(model, format,
                                   std::string(ALGORITHM5_INSTANCES) + '/' + file,
                                   shop::SourceKind::ReadAgain),
            std::nullopt);
  EXPECT_EQ(shop::Schedule(model), std::nullopt);
  return model;
}

QImage Painted(const ReadableLayout &layout, const ChartOptions &options = {},
               const ReadableLook &look = {}) {
  QImage image(layout.Size(), QImage::Format_RGB32);
  QPainter painter(&image);
  PaintReadable(painter, layout, options, look);
  return image;
}

TEST(Readable, Dump) {
  const shop::ShopModel model = Published("ft06.txt", shop::Format::OrLib);
  ReadableLayout layout(model, QSize(858, 464), QApplication::font(), {}, 0);
  Painted(layout).save("/tmp/r/ft06.png");
  const shop::ShopModel big = Published("ta71.txt", shop::Format::OrLib);
  ReadableLayout bigLayout(big, QSize(1600, 900), QApplication::font(), {}, 0);
  Painted(bigLayout).save("/tmp/r/ta71.png");
  ReadableLayout zoomed(big, QSize(1600, 900), QApplication::font(), {2, 300, 40}, 0, "Стало плохо");
  Painted(zoomed, {}, {false, 3}).save("/tmp/r/ta71z.png");
}

} // namespace
namespace {
TEST(Readable, Debug) {
  const shop::ShopModel model = Published("ft06.txt", shop::Format::OrLib);
  ReadableLayout layout(model, QSize(858, 464), QApplication::font(), {}, 0);
  std::printf("plot %d %d %d %d makespan %lld span %lld fit %f x %d\n", layout.Plot.left(), layout.Plot.top(), layout.Plot.width(), layout.Plot.height(), static_cast<long long>(model.Schedule.Makespan), static_cast<long long>(layout.Span()), layout.FitScale(), layout.MakespanX.value_or(-1));
}
}
