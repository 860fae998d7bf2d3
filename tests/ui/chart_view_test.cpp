// The chart view on its own: what it draws at its size and by its options,
// kept across resizes until frozen, and what its tooltips and its screen
// reader's text tell of the model as it is at the time.
#include "chart/chart.h"
#include "chart/chart_canvas.h"
#include "chart/chart_layout.h"
#include "chart/chart_view.h"
#include "dispatch.h"
#include "example_data.h"
#include "shop_model.h"
#include "source_loader.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>

#include <optional>
#include <string>

namespace {

// text up to its count-th line's end.
std::string FirstLines(const std::string &text, int count) {
  std::size_t end = 0;
  for (int line = 0; line < count && end != std::string::npos; ++line) {
    end = text.find('\n', end + (line > 0 ? 1 : 0));
  }
  return text.substr(0, end);
}

class View : public testing::Test {
protected:
  View() {
    Load(ExampleData);
    Chart.resize(600, 300);
    Chart.show();
  }
  // The model holds data's schedule from now on, as a reload leaves it.
  void Load(const char *data) {
    Model = shop::ShopModel();
    ASSERT_EQ(shop::LoadSourceText(Model, data), std::nullopt);
    ASSERT_EQ(shop::Schedule(Model), std::nullopt);
  }
  // The model's chart as the painter draws it on a bitmap of its own.
  [[nodiscard]] QImage Painted(QSize size,
                               const ChartOptions &options = {}) const {
    QImage image = ChartImage::DeviceBitmap(size, Chart.devicePixelRatioF());
    ChartCanvas canvas(image);
    PaintChart(canvas, Model, size.width(), size.height(), options);
    return image;
  }
  // The tooltip after the pointer rests at point, empty for none.
  std::string TooltipAt(QPoint point) {
    QToolTip::hideText();
    QHelpEvent rest(QEvent::ToolTip, point, Chart.mapToGlobal(point));
    QApplication::sendEvent(&Chart, &rest);
    std::string text =
        QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
    QToolTip::hideText();
    return text;
  }

  shop::ShopModel Model;
  ChartView Chart{Model, nullptr};
};

TEST_F(View, DrawsAtItsSizeAndKeepsItsOptionsAcrossResizes) {
  EXPECT_EQ(Chart.Picture(), Painted({600, 300}));
  ChartOptions critical;
  critical.Emphasised = CriticalOperations(Model);
  critical.Now = 7;
  Chart.SetOptions(critical);
  EXPECT_EQ(Chart.Picture(), Painted({600, 300}, critical));
  Chart.resize(420, 250);
  EXPECT_EQ(Chart.Picture(), Painted({420, 250}, critical));
  // A model changed in place shows once redrawn.
  Load(TwoRowsData);
  Chart.SetOptions({});
  EXPECT_EQ(Chart.Picture(), Painted({420, 250}));
}

TEST_F(View, FrozenKeepsTheLastChartWhateverComes) {
  const QImage last = Chart.Picture().copy();
  Chart.Freeze();
  Model.Schedule = {};
  Chart.resize(420, 250);
  Chart.Redraw();
  EXPECT_EQ(Chart.Picture(), last);
}

// Undescribed, as the steps window's chart is: no tooltip, and for a
// screen reader a widget like any other.
TEST_F(View, TellsNothingUntilDescribed) {
  EXPECT_EQ(TooltipAt({300, 150}), "");
  QAccessibleInterface *plain = QAccessible::queryAccessibleInterface(&Chart);
  ASSERT_NE(plain, nullptr);
  EXPECT_NE(plain->role(), QAccessible::Chart);
}

TEST_F(View, TellsOfTheModelAsItIsNow) {
  Chart.Describe(nullptr, nullptr);
  QAccessibleInterface *chart = QAccessible::queryAccessibleInterface(&Chart);
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->role(), QAccessible::Chart);

  Load(TwoRowsData);
  Chart.Redraw();
  // Part 2 on machine 3 over 0-2, in the upper row: no bar of the example's
  // stands there as wide.
  const ChartLayout layout = LayOutChart(Model, 600, 300);
  const ChartBar &bar = layout.Bars.back();
  const QPoint inside((bar.Left + bar.Right) / 2, (bar.Top + bar.Base) / 2);
  EXPECT_EQ(FirstLines(TooltipAt(inside), 4),
            "Деталь 2, станок 3\nШаг маршрута: 1\nНачало: 0\nОкончание: 2");
  EXPECT_EQ(FirstLines(chart->text(QAccessible::Description).toStdString(), 2),
            "Длительность расписания: 4\nОпераций: 2");
}

} // namespace
