// The chart, pixel by pixel. Lines follow the "line to" rule: a line covers
// its start point and stops one pixel short of its end point. So the axis
// from (25, 10) to (25, H) ends at (25, H - 1), and (25, H) is blue only
// because the bottom row line starts there; a row line to (W + 25, y) ends
// at x = W + 24.
#include "chart/chart_canvas.h"
#include "chart/chart_image.h"
#include "example_data.h"
#include "files.h"
#include "form_design.h"
#include "main_window.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QColor>
#include <QImage>

#include <memory>
#include <string>

namespace {

const QColor Purple(128, 0, 128);
const QColor Blue(0, 0, 255);

// A shown main window over the given data, at its designed size unless
// told otherwise.
class Chart {
public:
  explicit Chart(const char *data, QSize size = ui::design::ClientSize) {
    WriteFile(Dir / "algorithm5.txt", data);
    Form = std::make_unique<MainWindow>((Dir / "algorithm5.txt").string());
    Form->resize(size);
    Form->show();
  }
  [[nodiscard]] const QImage &Image() const { return Form->Chart()->Picture(); }
  [[nodiscard]] QColor At(int x, int y) const {
    return Image().pixelColor(x, y);
  }
  MainWindow &Window() { return *Form; }

private:
  TempDir Dir;
  std::unique_ptr<MainWindow> Form;
};

// True when the text's box, as the canvas draws it, stands with its top
// left corner exactly at (x, y) of the image, as far as the image reaches.
testing::AssertionResult TextAt(const QImage &image, int x, int y,
                                const QString &text) {
  QImage expected(128, 32, QImage::Format_RGB32);
  QSize box;
  {
    ChartCanvas canvas(expected);
    canvas.BrushColor = Purple;
    canvas.FontColor = Qt::white;
    canvas.FillRect(expected.rect());
    canvas.TextOut(0, 0, text);
    box = canvas.TextExtent(text);
  }
  // A text that runs over the image's edge is compared as far as it shows.
  box = box.boundedTo(QSize(image.width() - x, image.height() - y));
  if (image.copy(x, y, box.width(), box.height()) !=
      expected.copy(0, 0, box.width(), box.height())) {
    return testing::AssertionFailure()
           << '"' << text.toStdString() << "\" is not at " << x << ", " << y;
  }
  return testing::AssertionSuccess();
}

struct PixelCase {
  const char *What;
  int X;
  int Y;
  bool IsBlue; // else purple
};

std::ostream &operator<<(std::ostream &out, const PixelCase &pixel) {
  return out << pixel.What << " (" << pixel.X << ", " << pixel.Y << ")";
}

// The example at 858 x 464: W = 818, H = 444, Makespan 11 so SX = 74.36...,
// three rows so SY = 148. Machine 1 runs parts 1, 3, 2 over 0-3, 3-7, 7-9;
// machine 3 ends with part 1 over 7-11, whose right edge lands on x = 843.
class ExampleChart : public testing::TestWithParam<PixelCase> {
protected:
  static void SetUpTestSuite() { Example = new Chart(ExampleData); }
  static void TearDownTestSuite() {
    delete Example;
    Example = nullptr;
  }
  static Chart *Example;
};
Chart *ExampleChart::Example = nullptr;

TEST_P(ExampleChart, Pixel) {
  const PixelCase &pixel = GetParam();
  ASSERT_EQ(Example->Image().size(), ui::design::ClientSize);
  EXPECT_EQ(Example->At(pixel.X, pixel.Y), pixel.IsBlue ? Blue : Purple)
      << pixel;
}

INSTANTIATE_TEST_SUITE_P(
    Pixels, ExampleChart,
    testing::Values(PixelCase{"background", 0, 0, false},
                    PixelCase{"background", 857, 463, false},
                    PixelCase{"above the axis", 25, 9, false},
                    PixelCase{"axis top", 25, 10, true},
                    PixelCase{"axis bottom", 25, 443, true},
                    PixelCase{"left of the axis", 24, 300, false},
                    PixelCase{"bottom row line start", 25, 444, true},
                    PixelCase{"bottom row line end", 842, 444, true},
                    PixelCase{"past the bottom row line", 843, 444, false},
                    PixelCase{"second row line", 700, 296, true},
                    PixelCase{"third row line", 700, 148, true},
                    PixelCase{"no top line", 700, 0, false},
                    PixelCase{"first bar's top", 100, 370, true},
                    PixelCase{"inside the first bar", 100, 371, false},
                    PixelCase{"above the first bar", 100, 369, false},
                    PixelCase{"first bar's top right", 248, 370, true},
                    PixelCase{"first bar's right edge", 248, 443, true},
                    PixelCase{"right of the first bar", 249, 400, false},
                    PixelCase{"second row's bar top", 100, 222, true},
                    PixelCase{"last bar's top right", 843, 74, true},
                    PixelCase{"last bar's right edge", 843, 147, true},
                    PixelCase{"last bar's corner on its row line", 843, 148,
                              false}));

struct LabelCase {
  const char *Text;
  int X;
  int Y;
};

TEST(ExampleLabels, StandAtTheirPlaces) {
  const Chart example(ExampleData);
  const LabelCase labels[] = {
      {"1", 5, 434},    // machine 1, just above its base line
      {"3", 5, 138},    // machine 3
      {"1", 134, 400},  // part 1 in its bar on machine 1
      {"3", 242, 446},  // where part 1 ends and part 3 starts
      {"9", 688, 446},  // the end of machine 1's last operation
      {"11", 837, 150}, // the makespan, under the last bar's right edge
  };
  for (const LabelCase &label : labels) {
    EXPECT_TRUE(TextAt(example.Image(), label.X, label.Y, label.Text));
  }
  // No start time at 0: the place of a "0" under the axis stays empty.
  const QImage zeroPlace = example.Image().copy(19, 446, 6, 13);
  QImage empty(zeroPlace.size(), QImage::Format_RGB32);
  empty.fill(Purple);
  EXPECT_EQ(zeroPlace, empty);
}

TEST(ChartRows, MachineWithoutItemsLeavesNoRow) {
  // Parts on machines 1 and 3 only: machine 3 takes the second row.
  const Chart chart("4 0\n0 0\n0 2\n>\n1 3\n");
  // H = 444, two rows, SY = 222; Makespan 4, so SX = 204.5.
  EXPECT_EQ(chart.At(600, 444), Blue);
  EXPECT_EQ(chart.At(600, 222), Blue);
  EXPECT_EQ(chart.At(600, 111), Purple);
  EXPECT_TRUE(TextAt(chart.Image(), 5, 212, "3"));
  // Part 2's bar over 0-2 rises from the second base line to y 111.
  EXPECT_EQ(chart.At(434, 111), Blue);
  EXPECT_EQ(chart.At(434, 221), Blue);
  EXPECT_EQ(chart.At(434, 110), Purple);
}

TEST(ChartRows, NoOperationsLeaveBackgroundAndAxisOnly) {
  Chart chart("; times only, no routes\n1 2 3\n");
  ASSERT_EQ(chart.Window().Model().Schedule.UsedMachines, 0);
  EXPECT_EQ(chart.At(25, 10), Blue);
  EXPECT_EQ(chart.At(25, 443), Blue);
  EXPECT_EQ(chart.At(25, 444), Purple); // no row line starts here
  int blue = 0;
  int other = 0;
  for (int y = 0; y < chart.Image().height(); ++y) {
    for (int x = 0; x < chart.Image().width(); ++x) {
      const QColor colour = chart.At(x, y);
      blue += colour == Blue;
      other += colour != Blue && colour != Purple;
    }
  }
  EXPECT_EQ(blue, 434); // the axis, y 10 to 443
  EXPECT_EQ(other, 0);  // no text
}

TEST(ChartScale, ScalesAreFloatsAndPositionsAreCut) {
  // Six rows in 100 pixels: SY is the float 16.666666. The fourth row's base
  // line is H - trunc(3 * SY) = 51, its row line trunc(H - 3 * SY) = 50,
  // and its bar, half a row high, rises to trunc(51 - 8.33) = 42. Scales in
  // double would put all three a pixel higher.
  const Chart chart(" 1 0 0 0 0 0\n 0 1 0 0 0 0\n 0 0 1 0 0 0\n"
                    " 0 0 0 10 0 0\n 0 0 0 0 1 0\n 0 0 0 0 0 1\n"
                    ">\n 1 2 3 4 5 6\n",
                    {140, 120});
  ASSERT_EQ(chart.Image().size(), QSize(140, 120));
  EXPECT_EQ(chart.At(120, 50), Blue);
  EXPECT_EQ(chart.At(120, 49), Purple);
  EXPECT_EQ(chart.At(120, 42), Blue);
  EXPECT_EQ(chart.At(120, 41), Purple);
  EXPECT_EQ(chart.At(125, 50), Blue);   // the bar's right edge, up from 51
  EXPECT_EQ(chart.At(125, 51), Purple); // which the row line misses
}

TEST(ChartScale, LargeTimesAreCutExactly) {
  // Part 1 runs on machine 2 over 0-862580827, then on machine 1 up to the
  // makespan 863636614. At 858 x 464 the exact 862580827 * SX is
  // 817 - 2^-43, which double rounds to 817: both edges at that time stand
  // at X = 816, x = 841. The makespan's edge is at X = 817, x = 842.
  Chart chart(" 1055787\n 862580827\n>\n 2\n 1\n");
  ASSERT_EQ(chart.Window().Model().Schedule.Makespan, 863'636'614);
  EXPECT_EQ(chart.At(840, 400), Purple);
  EXPECT_EQ(chart.At(841, 400), Blue); // machine 1's bar, left edge
  EXPECT_EQ(chart.At(842, 400), Blue); // and right edge
  EXPECT_EQ(chart.At(841, 150), Blue); // machine 2's bar, right edge
  EXPECT_EQ(chart.At(842, 150), Purple);
  EXPECT_TRUE(TextAt(chart.Image(), 835, 224, "862580827"));
}

TEST(ChartRedraw, SameBitmapWhenDrawnAgain) {
  Chart example(ExampleData);
  const QImage first = example.Image().copy();
  example.Window().DrawChart();
  EXPECT_EQ(example.Image(), first);
}

TEST(ChartRedraw, ResizeRedrawsAtTheNewSize) {
  Chart example(ExampleData);
  example.Window().resize(600, 300);
  ASSERT_EQ(example.Image().size(), QSize(600, 300));
  EXPECT_EQ(example.At(400, 280), Blue); // bottom row line, H = 280
  EXPECT_EQ(example.At(599, 299), Purple);
}

TEST(CanvasText, BoxOfTheTextStandsAtThePointGiven) {
  QImage image(60, 40, QImage::Format_RGB32);
  image.fill(Qt::black);
  QSize extent;
  {
    ChartCanvas canvas(image);
    canvas.BrushColor = Qt::red;
    canvas.FontColor = Qt::white;
    canvas.TextOut(5, 7, "10");
    extent = canvas.TextExtent("10");
  }
  QRect drawn;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) != Qt::black) {
        drawn |= QRect(x, y, 1, 1);
      }
    }
  }
  EXPECT_EQ(drawn, QRect(QPoint(5, 7), extent));
  EXPECT_EQ(extent.height(), 13); // DejaVu Sans at 11 pixels
}

} // namespace

TEST(CriticalPathShown, ThickensTheChainsBarsAndOffDrawsTheDefaultAgain) {
  Chart example(ExampleData);
  const QImage plain = example.Image().copy();
  QAction *shown = nullptr;
  for (QAction *action : example.Window().actions()) {
    if (action->text() == QStringLiteral("Показать критический путь")) {
      shown = action;
    }
  }
  ASSERT_NE(shown, nullptr);
  ASSERT_TRUE(shown->isCheckable());
  EXPECT_FALSE(shown->isChecked());

  shown->trigger();
  // The chain starts with part 2 on machine 2 over 0-5: x 25-396, its top
  // at y 222. Its lines are three pixels wide, grown into the bar; part 1's
  // bar on machine 1 over 0-3, not on the chain, keeps its one.
  for (const QPoint inside :
       {QPoint(27, 250), QPoint(200, 224), QPoint(394, 250)}) {
    EXPECT_EQ(example.At(inside.x(), inside.y()), Blue) << inside.x();
  }
  EXPECT_EQ(example.At(28, 250), Purple);
  EXPECT_EQ(example.At(26, 400), Purple);
  // The numbers under the bars stay where they were.
  EXPECT_TRUE(TextAt(example.Image(), 390, 298, "5"));

  shown->trigger();
  EXPECT_EQ(example.Image(), plain);
}
