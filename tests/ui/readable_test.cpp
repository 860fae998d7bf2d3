// The readable view: its layout and its pixels on published and generated
// instances at several sizes and zooms (labels clear of one another and of
// the edges, bars at their times, ticks at their values), its palette under
// colour-blind simulation and in greyscale, and the view as its window
// drives it: the view chosen and kept, zoom, pan, hover, the stale state.
#include "chart/chart_export.h"
#include "chart/chart_view.h"
#include "chart/part_palette.h"
#include "chart/readable_layout.h"
#include "chart/readable_painter.h"
#include "chart/readable_paper.h"
#include "child_process.h"
#include "dispatch.h"
#include "example_data.h"
#include "formats/format.h"
#include "main_window.h"
#include "random_instance.h"
#include "shop_model.h"
#include "source_loader.h"
#include "sys/file_writer.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>
#include <QSettings>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Compares the readable chart's layout with arithmetic done here and with the pixels it paints.
// Instance loads and schedules each shop once, the Layout fixture lays it out for each of Cases,
// and the parametrised tests hold the result against the schedule, Painted's image and InkOf's
// measurements. The palette tests need no shop and work on colours alone. The view tests send
// synthetic events to real widgets, and the page tests go through a saved PDF and the
// whole-schedule painting. Tests share two caches and the saved view choice, which the
// ReadableView fixture deletes around each test.
const QColor Ink(0x20, 0x20, 0x20);

// A function that returns a value cannot use ASSERT_, so a failed load or schedule is recorded as
// a failure and the model is still returned as far as it got.
shop::ShopModel Published(const std::string &file, shop::Format format) {
  shop::ShopModel model;
  EXPECT_EQ(shop::LoadInstanceFile(
                model, format, std::string(ALGORITHM5_INSTANCES) + '/' + file,
                shop::SourceKind::ReadAgain),
            std::nullopt);
  EXPECT_EQ(shop::Schedule(model), std::nullopt);
  return model;
}

// 30 parts on 12 machines with times up to a million: long numbers.
shop::ShopModel Generated() {
  // The seed is fixed so that a failure on this shop can be repeated by running the test again.
  std::mt19937 random(27);
  shop::ShopModel model;
  model.Shop = support::RandomShop(random, 30, 12, 1'000'000);
  model.SourceFormat = shop::Format::Json;
  EXPECT_EQ(shop::Schedule(model), std::nullopt);
  return model;
}

// Names other than "example" and "generated" are taken as OR-Library files. The reference stays
// valid to the end of the run, because a std::map does not move its elements when others are
// added; the Layout fixture relies on that. Four of the Cases use ta71.txt, yet it is loaded and
// scheduled once.
const shop::ShopModel &Instance(const std::string &name) {
  static std::map<std::string, shop::ShopModel> models;
  auto found = models.find(name);
  if (found == models.end()) {
    shop::ShopModel model;
    if (name == "example") {
      EXPECT_EQ(shop::LoadSourceText(model, ExampleData), std::nullopt);
      EXPECT_EQ(shop::Schedule(model), std::nullopt);
    } else if (name == "generated") {
      model = Generated();
    } else {
      model = Published(name, shop::Format::OrLib);
    }
    found = models.emplace(name, std::move(model)).first;
  }
  return found->second;
}

// QImage does not clear its memory, so a pixel has a defined colour here only where PaintReadable
// has drawn.
QImage Painted(const ReadableLayout &layout, const ChartOptions &options = {},
               const ReadableLook &look = {}) {
  QImage image(layout.Size(), QImage::Format_RGB32);
  QPainter painter(&image);
  PaintReadable(painter, layout, options, look);
  return image;
}

// Where text's ink falls when drawn into box as the painter draws it,
// relative to the box: the pixels' own word on clipping.
QRect InkOf(const QString &text, QSize box, const QFont &font) {
  // The font is not part of the key: text measured again in a box of the same size gets the
  // earlier answer, so one run must keep to one font.
  static std::map<std::tuple<QString, int, int>, QRect> known;
  const auto key = std::make_tuple(text, box.width(), box.height());
  if (const auto found = known.find(key); found != known.end()) {
    return found->second;
  }
  // A margin as large as the box all round: ink outside it shows.
  QImage image(box * 3, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(QPoint(box.width(), box.height()), box),
                     Qt::AlignLeft | Qt::AlignTop, text);
  }
  QRect ink;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Any pixel that is not pure white counts, the pale edges of smoothed letters included.
      // Uniting with the null rectangle gives the other one, so ink starts at the first such
      // pixel, and text without ink leaves it null.
      if (image.pixel(x, y) != qRgb(255, 255, 255)) {
        ink |= QRect(x, y, 1, 1);
      }
    }
  }
  // Puts the box's top left corner at (0, 0): ink that starts a pixel left of the box gets x = -1,
  // which the caller's check refuses. A null rectangle stays null when moved.
  ink.translate(-box.width(), -box.height());
  known.emplace(key, ink);
  return ink;
}

// One window to lay out. Frame holds pixels per unit of time, the time at the plot's left edge,
// and how far the rows are scrolled down.
struct Case {
  const char *Instance;
  QSize Size;
  ReadableFrame Frame; // Scale 0: the whole span
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Case's namespace; without
// it a failing case would be named by its raw bytes.
void PrintTo(const Case &c, std::ostream *out) {
  *out << c.Instance << ' ' << c.Size.width() << 'x' << c.Size.height()
       << " scale " << c.Frame.Scale << " from " << c.Frame.Origin << " top "
       << c.Frame.Top;
}

// Each entry runs through every TEST_P of Layout. A new one must keep at least one bar of five
// pixels or so wholly within the plot's height, and at least two labelled ticks, or those tests
// fail.
const Case Cases[] = {
    {"ft06.txt", {858, 464}, {}},
    {"ft06.txt", {858, 464}, {40, 12.5, 0}},
    {"ft06.txt", {320, 200}, {}},
    {"la21.txt", {858, 464}, {}},
    {"la21.txt", {1920, 1080}, {6, 300, 0}},
    {"ta71.txt", {858, 464}, {0, 0, 150}},
    {"ta71.txt", {3840, 2160}, {}},
    {"ta71.txt", {1600, 900}, {25, 3000, 0}},
    {"ta71.txt", {1600, 900}, {400, 4321.7, 0}},
    {"example", {858, 464}, {}},
    {"example", {160, 120}, {}},
    {"generated", {1200, 700}, {}},
    {"generated", {1200, 700}, {0.002, 2.5e6, 0}},
};

class Layout : public testing::TestWithParam<Case> {
protected:
  Layout()
      : Shown(Instance(GetParam().Instance)),
        Laid(Shown, GetParam().Size, QApplication::font(), GetParam().Frame,
             0) {}
  // Declared before Laid because members are initialised in that order and Laid is built from it.
  const shop::ShopModel &Shown;
  ReadableLayout Laid;
};

INSTANTIATE_TEST_SUITE_P(Instances, Layout, testing::ValuesIn(Cases));

// Two opposite corners are enough for upright rectangles, and QRect's corners are pixels inside
// it, so a box flush with the edge is within. A null rectangle's bottom right lies above and left
// of its top left, which is why ink is tested with isNull() first.
bool Within(const QRect &inner, const QRect &outer) {
  return outer.contains(inner.topLeft()) && outer.contains(inner.bottomRight());
}

TEST_P(Layout, NoLabelOverlapsAnotherOrLeavesItsArea) {
  const std::vector<ReadableText> texts = Laid.BarTexts();
  const QFont &font = Laid.Font();
  const QRect area(QPoint(), Laid.Size());
  // Every label in its area, and its ink inside its box.
  std::vector<QRect> boxes;
  // Does three things for a label: holds its box against the area it belongs to, holds the ink
  // against the box, and keeps the box for the overlap search below. A box that is not pushed to
  // boxes takes no part in that search.
  const auto check = [&](const QRect &box, const QString &text,
                         const QRect &within, const char *what) {
    EXPECT_TRUE(Within(box, within)) << what << ' ' << text.toStdString();
    const QRect ink = InkOf(text, box.size(), font);
    EXPECT_TRUE(ink.isNull() || Within(ink, QRect(QPoint(), box.size())))
        << what << ' ' << text.toStdString();
    boxes.push_back(box);
  };
  for (const ReadableText &text : texts) {
    check(text.Box, text.Text, Laid.Plot, "on the chart");
  }
  for (const ReadableTick &tick : Laid.Ticks) {
    if (!tick.Text.isEmpty()) {
      check(tick.Label, tick.Text, Laid.Axis, "tick");
    }
  }
  // Only the box is tested here, for its place and for overlap; the ink of the makespan's number
  // is not measured.
  if (!Laid.MakespanLabel.isNull()) {
    boxes.push_back(Laid.MakespanLabel);
    EXPECT_TRUE(Within(Laid.MakespanLabel, Laid.Axis));
  }
  // Machine names belong in the strip left of the plot, from column 0 to the one before the plot,
  // over the plot's height. Rows without text are passed over.
  for (const ReadableRow &row : Laid.Rows) {
    if (!row.Text.isEmpty()) {
      check(row.Label, row.Text,
            QRect(QPoint(0, Laid.Plot.top()),
                  QPoint(Laid.Plot.left() - 1, Laid.Plot.bottom())),
            "machine");
    }
  }
  for (const ReadableLegendEntry &entry : Laid.LegendEntries) {
    check(entry.Label, entry.Text, Laid.Legend, "legend");
    // The swatch joins the overlap search too, so a legend label may not run over its own colour
    // sample or a neighbour's.
    boxes.push_back(entry.Swatch);
  }
  // Sorted by left edge, each box is compared with those that start
  // before it ends.
  std::sort(boxes.begin(), boxes.end(),
            [](const QRect &a, const QRect &b) { return a.left() < b.left(); });
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    // right() is the last column inside the box, hence <=. After a box over columns 10 to 29, one
    // starting at 29 is still compared; one starting at 30 ends the loop, and the order by left
    // edge means that no later box can reach back.
    for (std::size_t j = i + 1;
         j < boxes.size() && boxes[j].left() <= boxes[i].right(); ++j) {
      EXPECT_FALSE(boxes[i].intersects(boxes[j]))
          << boxes[i].x() << ',' << boxes[i].y() << " and " << boxes[j].x()
          << ',' << boxes[j].y();
    }
  }
  EXPECT_TRUE(Within(Laid.Plot, area));
}

// Whether pixel is the part's fill, or its hatch over the fill.
bool OfThePart(const QColor &pixel, const PartStyle &style) {
  // The hatch is partly transparent, so its pixels are a mix. A fill of 0.8 under a black hatch of
  // opacity 0.25 shows as 0.8 × 0.75 = 0.6; a channel then passes near 0.8 or near 0.6, but not at
  // 0.7 between them.
  const double a = style.HatchColour.alphaF();
  const auto near = [&](double fill, double hatch, double seen) {
    return std::abs(seen - fill) < 0.01 ||
           std::abs(seen - (fill * (1 - a) + hatch * a)) < 0.02;
  };
  return near(style.Fill.redF(), style.HatchColour.redF(), pixel.redF()) &&
         near(style.Fill.greenF(), style.HatchColour.greenF(),
              pixel.greenF()) &&
         near(style.Fill.blueF(), style.HatchColour.blueF(), pixel.blueF());
}

// Inside its bar, just within either edge, the part's own pixels show
// where it stands.
TEST_P(Layout, EveryOperationIsDrawnAtItsTime) {
  const QImage image = Painted(Laid);
  const ReadableFrame frame = Laid.Frame();
  int seen = 0;
  for (const ReadableRow &row : Laid.RowsInSight()) {
    for (const std::uint32_t op : Laid.Visible(row)) {
      const shop::Time start = Shown.Schedule.Starts[op];
      const shop::Time finish = start + Shown.Shop.Operations[op].Duration;
      // The edges are worked out here from the frame instead of asking XOf, so that the layout is
      // held against a second calculation. At scale 40 and origin 12.5 an operation starting at 13
      // begins (13 − 12.5) × 40 = 20 pixels right of the plot's edge.
      const double left =
          Laid.Plot.left() +
          (static_cast<double>(start) - frame.Origin) * frame.Scale;
      const double right =
          Laid.Plot.left() +
          (static_cast<double>(finish) - frame.Origin) * frame.Scale;
      const std::int32_t part = shop::PartOf(Shown.Shop, op);
      const PartStyle style = PartStyleOf(part);
      const int y = static_cast<int>(row.BarBand.top()) + 2;
      // Where the bar runs out of sight, within the plot's edge instead.
      const int from =
          std::max(static_cast<int>(std::ceil(left)) + 1, Laid.Plot.left() + 1);
      // Both samples stay inside the bar: one running from 100 to 105 is read at columns 101 and
      // 103. Where the plot cuts the bar, the column next to the plot's edge is used.
      const int to = std::min(static_cast<int>(std::floor(right)) - 2,
                              Laid.Plot.right() - 1);
      // Leaves out bars too narrow to sample and rows cut by the plot's top or bottom. With
      // whole-pixel edges a bar five pixels wide is tested and one of four is not.
      if (to - from < 2 || y <= Laid.Plot.top() ||
          row.BarBand.bottom() >= Laid.Plot.bottom()) {
        continue;
      }
      ++seen;
      EXPECT_TRUE(OfThePart(image.pixelColor(from, y), style))
          << "start " << start;
      EXPECT_TRUE(OfThePart(image.pixelColor(to, y), style))
          << "finish " << finish;
      // The way back from a pixel: the middle of the sampled stretch must lead to this same
      // operation.
      EXPECT_EQ(Laid.OperationAt(QPoint((from + to) / 2, y)), op);
      // A bar that begins left of the plot but is partly in sight gets here too, so TimeAt must go
      // on beyond the plot's edge and not stop at it.
      EXPECT_NEAR(Laid.TimeAt(left), static_cast<double>(start), 1e-6);
    }
  }
  // Without this a case whose bars were all skipped would pass having tested nothing.
  EXPECT_GT(seen, 0);
}

TEST_P(Layout, TicksStandWhereTheirValuesSay) {
  // The step is taken from the first two ticks, so the test cannot go on with fewer.
  ASSERT_GE(Laid.Ticks.size(), 2U);
  const shop::Time step = Laid.Ticks[1].Time - Laid.Ticks[0].Time;
  shop::Time mantissa = step;
  // Strips the trailing zeros to leave the leading figure: 5000 gives 5 and 20 gives 2, while a
  // step of 25 stays 25 and fails.
  while (mantissa % 10 == 0) {
    mantissa /= 10;
  }
  EXPECT_TRUE(mantissa == 1 || mantissa == 2 || mantissa == 5) << step;
  const QImage image = Painted(Laid);
  int labelled = 0;
  for (std::size_t i = 0; i < Laid.Ticks.size(); ++i) {
    const ReadableTick &tick = Laid.Ticks[i];
    EXPECT_EQ(tick.Time % step, 0);
    if (i > 0) {
      EXPECT_EQ(tick.Time - Laid.Ticks[i - 1].Time, step);
    }
    EXPECT_EQ(tick.X, std::lround(Laid.XOf(static_cast<double>(tick.Time))));
    // Each tick, labelled or not, must reach this row, one above the axis strip's last, in exactly
    // the colour Ink. A change of that colour in the painter has to be made in Ink as well.
    EXPECT_EQ(image.pixelColor(tick.X, Laid.Axis.bottom() - 1), Ink)
        << tick.Time;
    if (!tick.Text.isEmpty()) {
      ++labelled;
      EXPECT_EQ(tick.Text, QString::number(tick.Time));
      // A label of even width has no middle column, so its centre may be a pixel off the tick.
      EXPECT_LE(std::abs(tick.Label.center().x() - tick.X), 1);
    }
  }
  // Ticks may go without a label where room is short, but a reader needs two numbers to read the
  // scale.
  EXPECT_GE(labelled, 2);
}

// The makespan's line at its time wherever it is in sight.
TEST_P(Layout, MarksTheMakespan) {
  const double x = Laid.XOf(static_cast<double>(Shown.Schedule.Makespan));
  // More than a pixel outside the plot there must be no line at all. Nearer than that there must
  // be one, so rounding at the very edge cannot decide the outcome.
  if (x < Laid.Plot.left() - 1 || x > Laid.Plot.right() + 1) {
    EXPECT_FALSE(Laid.MakespanX);
    return;
  }
  ASSERT_TRUE(Laid.MakespanX);
  EXPECT_LE(std::abs(*Laid.MakespanX - x), 1);
  EXPECT_EQ(Laid.MakespanText, QString::number(Shown.Schedule.Makespan));
}

// Machado, Oliveira and Fernandes' simulation at full severity, on linear
// RGB: what a reader without one kind of cone sees.
using Matrix = std::array<std::array<double, 3>, 3>;
// Each row gives one seen channel as weights of linear red, green and blue. In all these matrices
// the rows add up to 1 within rounding, so white and greys come through unchanged.
constexpr Matrix Protanopia{{{0.152286, 1.052583, -0.204868},
                             {0.114503, 0.786281, 0.099216},
                             {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix Deuteranopia{{{0.367322, 0.860646, -0.227968},
                               {0.280085, 0.672501, 0.047413},
                               {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix Tritanopia{{{1.255528, -0.076749, -0.178779},
                             {-0.078411, 0.930809, 0.147602},
                             {0.004733, 0.691367, 0.303900}}};
// The identity, for unchanged vision. The palette test recognises it by its address to add the
// greyscale checks.
constexpr Matrix Normal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// Undoes the sRGB curve for a channel from 0 to 1, since the matrices and the sums in Lab work on
// linear light: 0.5 becomes about 0.214.
double Linear(double c) {
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// CIE L*a*b* of colour as seen through vision.
std::array<double, 3> Lab(const QColor &colour, const Matrix &vision) {
  const std::array<double, 3> rgb{
      Linear(colour.redF()), Linear(colour.greenF()), Linear(colour.blueF())};
  std::array<double, 3> seen{};
  for (std::size_t i = 0; i < 3; ++i) {
    for (std::size_t j = 0; j < 3; ++j) {
      seen[i] += vision[i][j] * rgb[j];
    }
    // The matrices can leave the range: pure green through Protanopia gives a red of 1.052583, and
    // pure red a blue of −0.003882. These become 1 and 0.
    seen[i] = std::clamp(seen[i], 0.0, 1.0);
  }
  const double x =
      (0.4124 * seen[0] + 0.3576 * seen[1] + 0.1805 * seen[2]) / 0.95047;
  const double y = 0.2126 * seen[0] + 0.7152 * seen[1] + 0.0722 * seen[2];
  const double z =
      (0.0193 * seen[0] + 0.1192 * seen[1] + 0.9505 * seen[2]) / 1.08883;
  // The straight piece replaces the cube root near zero, where that is too steep. Black gives f =
  // 16 / 116 on all three axes and so a lightness of 0.
  const auto f = [](double t) {
    return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116;
  };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// Every two colours at least a clear step apart (CIE76 ΔE of 15, where 2
// is just noticed) for every reader, and in greyscale by lightness alone.
TEST(Palette, StaysApartForColourBlindReadersAndInGrey) {
  for (const Matrix *vision :
       {&Normal, &Protanopia, &Deuteranopia, &Tritanopia}) {
    for (std::size_t a = 0; a < PartColours.size(); ++a) {
      for (std::size_t b = a + 1; b < PartColours.size(); ++b) {
        const auto one = Lab(PartColours[a], *vision);
        const auto other = Lab(PartColours[b], *vision);
        const double distance =
            std::hypot(one[0] - other[0], one[1] - other[1], one[2] - other[2]);
        EXPECT_GE(distance, 15) << a << ' ' << b;
        // Greyscale is tested once, for normal vision, in two ways: by the lightness computed in
        // Lab and by Qt's own grey, a weighted mean of the stored channels. Both matter, as the
        // two can order close colours differently.
        if (vision == &Normal) {
          EXPECT_GE(std::abs(one[0] - other[0]), 12) << a << ' ' << b;
          EXPECT_GE(std::abs(qGray(PartColours[a].rgb()) -
                             qGray(PartColours[b].rgb())),
                    15)
              << a << ' ' << b;
        }
      }
    }
  }
}

// Beyond the colours, hatches: a look for each part until they run out;
// the number on a bar reads on its fill.
TEST(Palette, GivesEveryPartALookOfItsOwnAsFarAsHatchesGo) {
  std::vector<std::pair<QRgb, Qt::BrushStyle>> looks;
  for (std::int32_t part = 0; part < PaletteLooks; ++part) {
    const PartStyle style = PartStyleOf(part);
    looks.emplace_back(style.Fill.rgb(), style.Hatch);
    // Fill and number must differ by 90 of the 255 grey levels, whatever their hues.
    EXPECT_GE(std::abs(qGray(style.Fill.rgb()) - qGray(style.Text.rgb())), 90)
        << part;
  }
  // adjacent_find sees only neighbours, so equal looks must first be sorted together.
  std::sort(looks.begin(), looks.end());
  EXPECT_EQ(std::adjacent_find(looks.begin(), looks.end()), looks.end());
}

// The view inside a window, its choice kept in the tests' own settings.
class ReadableView : public testing::Test {
protected:
  // Forgets before the test as well as after it: a choice left by an earlier run that was cut
  // short would otherwise decide which view opens.
  ReadableView() { Forget(); }
  ~ReadableView() override { Forget(); }
  static void Forget() {
    // The QSettings object serves only to tell the file's path. Scope, organisation and name must
    // match those the program saves the choice under, or the choice would outlive the test.
    QFile::remove(QSettings(QSettings::NativeFormat, QSettings::UserScope,
                            QStringLiteral("algorithm5"),
                            QStringLiteral("view"))
                      .fileName());
  }
  static std::unique_ptr<MainWindow> Open(const std::string &file,
                                          shop::Format format) {
    auto window = std::make_unique<MainWindow>(
        shop::ProgramSource{file.starts_with('/')
                                ? file
                                : std::string(ALGORITHM5_INSTANCES) + '/' +
                                      file,
                            std::nullopt},
        format, shop::ReadOptions{});
    // The same size as the classic picture drawn for comparison, which is matched pixel for pixel.
    window->resize(858, 464);
    window->show();
    // Lets the pending show and resize events through, so that callers find the chart at its final
    // size.
    QApplication::processEvents();
    return window;
  }
  // The window's shortcuts answer while it is the active one.
  static void Key(QWidget *window, int key, Qt::KeyboardModifiers modifiers) {
    window->activateWindow();
    QApplication::processEvents();
    // sendEvent returns once the event is handled, so callers can test the outcome on their next
    // line.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(window, &press);
    QApplication::sendEvent(window, &release);
  }
  static void Wheel(ChartView *view, QPoint at, int delta,
                    Qt::KeyboardModifiers modifiers) {
    // The delta goes in as the angle, in eighths of a degree: 120 is one notch of a common wheel,
    // positive away from the user.
    QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
  }
  static void Mouse(ChartView *view, QEvent::Type type, QPoint at,
                    Qt::MouseButtons buttons) {
    // Qt's rule for mouse events: a move names no button of its own, and buttons is what is held
    // after the event. A press therefore passes the left button and a release passes none.
    QMouseEvent event(type, at, view->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
  }
};

TEST_F(ReadableView, OpensByTheDataUntilTheUserChoosesThenKeepsTheChoice) {
  const std::unique_ptr<MainWindow> orlib =
      Open("ft06.txt", shop::Format::OrLib);
  EXPECT_TRUE(orlib->Chart()->Readable());
  const std::unique_ptr<MainWindow> bundled =
      Open(ALGORITHM5_SAMPLE_DATA, shop::Format::Native);
  ASSERT_TRUE(bundled->Loaded());
  EXPECT_FALSE(bundled->Chart()->Readable());
  // The classic picture as it always was.
  QImage classic = ChartImage::DeviceBitmap({858, 464}, 1);
  {
    ChartCanvas canvas(classic);
    PaintChart(canvas, bundled->Model(), 858, 464);
  }
  EXPECT_EQ(bundled->Chart()->Picture(), classic);

  Key(bundled.get(), Qt::Key_G, Qt::ControlModifier);
  EXPECT_TRUE(bundled->Chart()->Readable());
  EXPECT_EQ(bundled->Chart()->Picture().pixelColor(2, 2), QColor(Qt::white));
  // Kept: the next window opens as chosen, whatever its data.
  EXPECT_TRUE(
      Open(ALGORITHM5_SAMPLE_DATA, shop::Format::Native)->Chart()->Readable());
  Key(bundled.get(), Qt::Key_G, Qt::ControlModifier);
  EXPECT_FALSE(bundled->Chart()->Readable());
  EXPECT_EQ(bundled->Chart()->Picture(), classic);
  // The same file opened readable at the start of the test. Now the saved choice, classic since
  // the second Ctrl+G, outweighs the data's format.
  EXPECT_FALSE(Open("ft06.txt", shop::Format::OrLib)->Chart()->Readable());
}

TEST_F(ReadableView, ZoomsAboutThePointerPansAndFitsAgain) {
  const std::unique_ptr<MainWindow> window =
      Open("ta71.txt", shop::Format::OrLib);
  ChartView *view = window->Chart();
  ASSERT_TRUE(view->Readable());
  const QPoint at(400, 200);
  const shop::Time under = view->TimeAt(at.x());
  const double fit = view->ReadableNow().FitScale();
  Wheel(view, at, 3 * 120, Qt::ControlModifier);
  EXPECT_GT(view->ReadableNow().Frame().Scale, 1.9 * fit);
  // The view gives times as whole numbers, so the one under the pointer may come back one off
  // after the zoom.
  EXPECT_LE(std::abs(view->TimeAt(at.x()) - under), 1);
  const auto across = view->findChildren<QScrollBar *>();
  EXPECT_TRUE(std::any_of(across.begin(), across.end(), [](QScrollBar *bar) {
    return bar->orientation() == Qt::Horizontal && bar->isVisible();
  }));

  // Dragged from empty space (the axis) by 100 pixels to the left: the
  // time there moves to where the pointer is.
  const QPoint grip(300, view->ReadableNow().Axis.center().y());
  // The pointer goes from column 300 to 200, so everything shifts 100 to the left: the time noted
  // at column 400 must afterwards stand at 300.
  const shop::Time gripped = view->TimeAt(grip.x() + 100);
  Mouse(view, QEvent::MouseButtonPress, grip, Qt::LeftButton);
  Mouse(view, QEvent::MouseMove, grip - QPoint(100, 0), Qt::LeftButton);
  Mouse(view, QEvent::MouseButtonRelease, grip - QPoint(100, 0), Qt::NoButton);
  EXPECT_LE(std::abs(view->TimeAt(grip.x()) - gripped), 1);

  // The wheel scrolls the rows, which overflow here; with Shift, time.
  const shop::Time before = view->TimeAt(at.x());
  Wheel(view, at, -120, Qt::NoModifier);
  // Turning the wheel towards the user moves the rows down the list and must leave the time axis
  // where it was.
  EXPECT_GT(view->ReadableNow().Frame().Top, 0);
  EXPECT_EQ(view->TimeAt(at.x()), before);
  Wheel(view, at, -120, Qt::ShiftModifier);
  EXPECT_GT(view->TimeAt(at.x()), before);

  Key(window.get(), Qt::Key_Minus, Qt::NoModifier);
  Key(window.get(), Qt::Key_Plus, Qt::NoModifier);
  // Comes after the minus and plus keys on purpose: whatever scale and position those left, this
  // must bring back the whole span from time 0.
  Key(window.get(), Qt::Key_0, Qt::ControlModifier);
  EXPECT_FALSE(view->ReadableNow().Zoomed());
  EXPECT_EQ(view->TimeAt(view->ReadableNow().Plot.left()), 0);
}

// At every zoom the pointer names the bar it rests on, and every bar of
// its part stands out.
TEST_F(ReadableView, TooltipAndHighlightFollowThePointerAtEveryZoom) {
  const std::unique_ptr<MainWindow> window =
      Open("ft06.txt", shop::Format::OrLib);
  ChartView *view = window->Chart();
  for (const double factor : {1.0, 3.0, 20.0}) {
    // Starts each round from the whole span, or the factors would multiply: 3 and then 20 would
    // give 60.
    view->FitToWindow();
    view->ZoomAbout(factor, 300);
    const ReadableLayout layout = view->ReadableNow();
    const ReadableRow &row = layout.RowsInSight().front();
    const std::uint32_t op = layout.Visible(row).front();
    // Far zoomed in, a bar can reach well outside the plot. One from −500 to 300 in a plot
    // starting at 100 has its middle at −100, out of sight; the visible part's middle is 200.
    const QRectF bar = layout.BarOf(row, op).intersected(QRectF(layout.Plot));
    const QPoint inside = bar.center().toPoint();
    ASSERT_EQ(view->OperationAt(inside), op) << factor;
    Mouse(view, QEvent::MouseMove, inside, Qt::NoButton);
    const std::int32_t part = shop::PartOf(window->Model().Shop, op);
    EXPECT_EQ(view->Highlighted(), part);
    // Clears the last tooltip, so that its text cannot pass for the new one.
    QToolTip::hideText();
    QHelpEvent rest(QEvent::ToolTip, inside, view->mapToGlobal(inside));
    QApplication::sendEvent(view, &rest);
    // Parts and machines count from 0 in the model and from 1 in what the user reads.
    EXPECT_TRUE(QToolTip::text().startsWith(
        QStringLiteral("Деталь %1, станок %2\n")
            .arg(part + 1)
            .arg(window->Model().Shop.Operations[op].Machine + 1)))
        << QToolTip::text().toStdString();
    QToolTip::hideText();
  }
}

// The stale state in the view's own area; another chart's span for both.
TEST_F(ReadableView, SaysWhenTheFileDoesNotReadAndTakesASpanToCompare) {
  const shop::ShopModel &model = Instance("ft06.txt");
  ChartView view(model, nullptr);
  const std::optional<UnreadSource> unread =
      UnreadSource{{"Не число", 3, {}}, QTime(10, 20, 30)};
  view.Describe(&unread, nullptr);
  view.SetReadable(true);
  view.resize(858, 464);
  view.show();
  const ReadableLayout layout = view.ReadableNow();
  ASSERT_FALSE(layout.Banner.isNull());
  EXPECT_TRUE(layout.BannerText.startsWith(QStringLiteral("С 10:20:30")));
  EXPECT_EQ(view.Picture().pixelColor(2, layout.Banner.center().y()),
            QColor(0xFF, 0xE0, 0x80));

  view.SetTimeSpan(2 * model.Schedule.Makespan);
  const ReadableLayout twice = view.ReadableNow();
  ASSERT_TRUE(twice.MakespanX);
  // With a span of twice the makespan, the makespan's line falls at half the plot's width, give or
  // take two pixels for rounding.
  EXPECT_NEAR(*twice.MakespanX - twice.Plot.left(), twice.Plot.width() / 2, 2);
}

// On paper: a title line on every page, then the axis over the page's
// share of the span, and the legend; numbered pages where there are
// several.
TEST(ReadablePages, CarryTheTitleTheAxisAndTheLegendOnEveryPage) {
  const shop::ShopModel &model = Instance("ft06.txt");
  const TempDir dir;
  const std::string path = (dir / "chart.pdf").string();
  const QString title = ReadableTitle(model, true, QDate(2027, 1, 3));
  EXPECT_TRUE(title.startsWith(QStringLiteral("Оптимальное расписание · ")));
  const ReadablePaper paper{title, 2, false};
  ASSERT_FALSE(SaveChartFile(shop::PlanWholeFile(path), model, {858, 464},
                             ChartFormat::Pdf, nullptr, 1, std::nullopt,
                             &paper));
  // Needs the pdftotext program on the machine. Its -layout option keeps words spaced as on the
  // page, which the search for a tick's number between blanks relies on.
  const support::Outcome text = support::RunToEnd(
      {"pdftotext", "-layout", path, "-"},
      {support::InheritedEnvironment(), {}}, std::chrono::seconds(60));
  ASSERT_EQ(text.Status, 0) << text.Stderr;
  // Pages apart by form feeds.
  std::vector<std::string> pages;
  std::size_t from = 0;
  // pdftotext ends each page with a form feed, the last one too, so two pages give two feeds and
  // nothing after the final feed is taken as a page.
  for (std::size_t feed;
       (feed = text.Stdout.find('\f', from)) != std::string::npos;
       from = feed + 1) {
    pages.push_back(text.Stdout.substr(from, feed - from));
  }
  ASSERT_EQ(pages.size(), 2U) << text.Stdout;
  const std::string line = title.toStdString();
  for (std::size_t page = 0; page < pages.size(); ++page) {
    const std::string &words = pages[page];
    // Looks for the title only up to its date; were the date not in the title, find would give
    // npos and the whole title would be looked for.
    EXPECT_NE(words.find(line.substr(0, line.find(" · 03.01.2027"))),
              std::string::npos)
        << words;
    EXPECT_NE(words.find("стр. " + std::to_string(page + 1) + " из 2"),
              std::string::npos)
        << words;
  }
  // The first half's ticks on the first page; the makespan's mark, beside
  // the title's figure, on the second.
  const auto count = [](const std::string &words, const std::string &what) {
    std::size_t found = 0;
    for (std::size_t at = words.find(what); at != std::string::npos;
         at = words.find(what, at + 1)) {
      ++found;
    }
    return found;
  };
  const std::string makespan = std::to_string(model.Schedule.Makespan);
  // The blanks keep a 10 inside a longer number from counting as the tick.
  EXPECT_NE(pages[0].find(" 10 "), std::string::npos) << pages[0];
  // The one occurrence here is the figure in the title, which shows that the makespan's mark has
  // not strayed onto the first half.
  EXPECT_EQ(count(pages[0], makespan), 1U) << pages[0];
  EXPECT_GE(count(pages[1], makespan), 3U) << pages[1];
}

// A file of the whole schedule: every row, where the window would scroll.
TEST(ReadablePages, FilesHoldTheWholeSchedule) {
  const shop::ShopModel &model = Instance("ta71.txt");
  const QSize size = ReadableWholeSize(model, {858, 464});
  EXPECT_EQ(size.width(), 858);
  QImage image(size, QImage::Format_RGB32);
  PaintReadableWhole(image, model, size);
  // Lays the schedule out again at the size the file gets, to show that the height suffices: no
  // row is left to scroll to, and all 20 machines are in sight.
  const ReadableLayout layout(model, size, QApplication::font(), {}, 0);
  EXPECT_FALSE(layout.Overflows());
  EXPECT_EQ(layout.RowsInSight().size(), layout.Rows.size());
  EXPECT_EQ(layout.Rows.size(), 20U);
}

} // namespace
