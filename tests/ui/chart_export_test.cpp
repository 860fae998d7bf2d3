// The chart away from the window: files, pages, the clipboard, and the
// schedule's table.
#include "chart/chart_export.h"
#include "chart/chart_paper.h"
#include "chart_colors.h"
#include "child_process.h"
#include "example_data.h"
#include "files.h"
#include "form_design.h"
#include "param_name.h"
#include "platform/timage.h"
#include "schedule_table.h"
#include "temp_dir.h"
#include "tform1.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QKeySequence>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QSvgRenderer>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using namespace std::chrono_literals;

using support::Blue;
using support::Purple;

struct FormatCase {
  const char *Name;
  const char *Path;
  std::optional<ChartFormat> Format;
};

class FormatByName : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatByName, IsTheExtensionsInAnyCase) {
  EXPECT_EQ(ChartFormatOf(GetParam().Path), GetParam().Format);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatByName,
    testing::Values(
        FormatCase{"Png", "/tmp/chart.png", ChartFormat::Png},
        FormatCase{"UpperCase", "CHART.PNG", ChartFormat::Png},
        FormatCase{"Svg", "a.b/chart.Svg", ChartFormat::Svg},
        FormatCase{"Pdf", "chart.tar.pdf", ChartFormat::Pdf},
        FormatCase{"OtherImage", "chart.jpg", std::nullopt},
        FormatCase{"NoExtension", "chart", std::nullopt},
        FormatCase{"ExtensionOnlyInTheFolder", "x.png/chart", std::nullopt},
        FormatCase{"HiddenFileNamedAsAnExtension", "dir/.pdf", std::nullopt}),
    support::ByName());

// A shown main window over the example, and a folder to save into.
class Export : public testing::Test {
protected:
  void SetUp() override {
    WriteFile(Dir / "algorithm5.txt", ExampleData);
    Form = std::make_unique<TForm1>((Dir / "algorithm5.txt").string());
    Form->show();
    ASSERT_EQ(Picture().size(), ui::design::ClientSize);
  }
  [[nodiscard]] const QImage &Picture() const {
    return Form->Image1()->Picture();
  }
  [[nodiscard]] const shop::ShopModel &Model() const { return Form->Model(); }
  [[nodiscard]] std::string Path(const char *name) const {
    return (Dir / name).string();
  }

  TempDir Dir;
  std::unique_ptr<TForm1> Form;
};

TEST_F(Export, PngAtTheWindowsSizeIsTheWindowsPixels) {
  const std::string path = Path("chart.png");
  ASSERT_FALSE(
      SaveChartFile(path, Model(), ui::design::ClientSize, ChartFormat::Png));
  const QImage saved(QString::fromStdString(path), "PNG");
  EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), Picture());
}

// At a scale factor the window shows twice the pixels each way, and so does
// its PNG: the same device pixels as the window's bitmap at ratio 2.
TEST_F(Export, PngAtAScaleHasTheScreensPixels) {
  const std::string path = Path("chart.png");
  ASSERT_FALSE(SaveChartFile(path, Model(), ui::design::ClientSize,
                             ChartFormat::Png, nullptr, 2));
  const QImage saved(QString::fromStdString(path), "PNG");
  ASSERT_EQ(saved.size(), ui::design::ClientSize * 2);
  EXPECT_EQ(saved.pixelColor(50, 20), Blue);      // the axis' top
  EXPECT_EQ(saved.pixelColor(49, 20), Purple);    // left of it
  EXPECT_EQ(saved.pixelColor(1000, 889), Blue);   // the bottom row line
  EXPECT_EQ(saved.pixelColor(1000, 890), Purple); // below it
}

TEST_F(Export, PngAtATypedSizeIsLaidOutAtThatSize) {
  const std::string path = Path("chart.png");
  ASSERT_FALSE(SaveChartFile(path, Model(), {1500, 900}, ChartFormat::Png));
  const QImage saved(QString::fromStdString(path), "PNG");
  ASSERT_EQ(saved.size(), QSize(1500, 900));
  // H = 880: the bottom row line, and the top one at 880 - 2 * 293.33.
  EXPECT_EQ(saved.pixelColor(700, 880), Blue);
  EXPECT_EQ(saved.pixelColor(700, 293), Blue);
  EXPECT_EQ(saved.pixelColor(700, 881), Purple);
}

TEST_F(Export, SvgHasTheSizeAsItsViewBoxAndDrawsTheChart) {
  for (const QSize size : {ui::design::ClientSize, QSize(1500, 900)}) {
    const std::string path = Path("chart.svg");
    QString unavailable;
    ASSERT_FALSE(SaveChartFile(path, Model(), size, ChartFormat::Svg,
                               LoadChartPaper(unavailable)))
        << unavailable.toStdString();
    QSvgRenderer svg(QString::fromStdString(path));
    ASSERT_TRUE(svg.isValid()) << size.width();
    EXPECT_EQ(svg.viewBox(), QRect(QPoint(0, 0), size));
    QImage drawn(size, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
      QPainter painter(&drawn);
      svg.render(&painter);
    }
    // A row line's pixels are whole pixels: no smoothing blurs them.
    EXPECT_EQ(drawn.pixelColor(3, size.height() / 2), Purple);
    EXPECT_EQ(drawn.pixelColor(size.width() / 2, size.height() - 20), Blue);
  }
}

// What pdfinfo says of a PDF file, or why it could not say.
std::string PdfInfo(const std::string &path) {
  const support::Outcome info = support::RunToEnd(
      {"pdfinfo", path}, {support::InheritedEnvironment(), {}}, 60s);
  return info.Status == 0 ? info.Stdout : "pdfinfo failed: " + info.Stderr;
}

// The page at 72 dots per inch: one pixel per point.
QImage PdfPage(const TempDir &dir, const std::string &path) {
  const std::string prefix = (dir / "page").string();
  const support::Outcome run = support::RunToEnd(
      {"pdftoppm", "-r", "72", "-png", "-singlefile", path, prefix},
      {support::InheritedEnvironment(), {}}, 60s);
  EXPECT_EQ(run.Status, 0) << run.Stderr;
  return QImage(QString::fromStdString(prefix + ".png"));
}

QRect PurpleArea(const QImage &page) {
  QRect area;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      if (page.pixelColor(x, y) == Purple) {
        area |= QRect(x, y, 1, 1);
      }
    }
  }
  return area;
}

struct PageCase {
  const char *Name;
  // Writes the chart at the window's size to path as a PDF page.
  std::function<void(const shop::ShopModel &, const std::string &)> Write;
};

class Page : public Export, public testing::WithParamInterface<PageCase> {};

TEST_P(Page, IsOneLandscapeA4WithTheChartFittedAndCentred) {
  const std::string path = Path("chart.pdf");
  GetParam().Write(Model(), path);
  const std::string info = PdfInfo(path);
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Page size:       842 x 595 pts (A4)\n"),
            std::string::npos)
      << info;
  const QImage page = PdfPage(Dir, path);
  ASSERT_EQ(page.size(), QSize(842, 595));
  // Margins of 10 mm (28.35 points) leave 785.2 x 538.6; the chart's
  // 858 x 464 fits its width: 785.2 x 424.6, centred from y 85.3.
  const QRect chart = PurpleArea(page);
  EXPECT_NEAR(chart.left(), 28, 1);
  EXPECT_NEAR(chart.right(), 813, 1);
  EXPECT_NEAR(chart.top(), 85, 1);
  EXPECT_NEAR(chart.bottom(), 509, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Page,
    testing::Values(
        PageCase{"PdfFile",
                 [](const shop::ShopModel &model, const std::string &path) {
                   ASSERT_FALSE(SaveChartFile(
                       path, model, ui::design::ClientSize, ChartFormat::Pdf));
                 }},
        // What the print dialog hands over when printing to a file.
        PageCase{"Printer",
                 [](const shop::ShopModel &model, const std::string &path) {
                   QPrinter printer(QPrinter::HighResolution);
                   printer.setOutputFormat(QPrinter::PdfFormat);
                   printer.setOutputFileName(QString::fromStdString(path));
                   printer.setPageLayout(QPageLayout(
                       QPageSize(QPageSize::A4), QPageLayout::Landscape,
                       QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
                   PaintChartFitted(printer, model, ui::design::ClientSize);
                 }}),
    support::ByName());

TEST_F(Export, ScheduleFileHoldsTheCsvTableExactly) {
  const std::string path = Path("schedule.csv");
  ASSERT_FALSE(SaveScheduleFile(path, Model()));
  EXPECT_EQ(ReadFile(path), shop::ScheduleCsv(Model()));
}

TEST_F(Export, AFileThatCannotBeWrittenSaysWhy) {
  const std::string path = Path("no such folder/chart.png");
  EXPECT_EQ(
      SaveChartFile(path, Model(), ui::design::ClientSize, ChartFormat::Png),
      std::error_code(ENOENT, std::system_category()));
  EXPECT_EQ(SaveScheduleFile(path, Model()),
            std::error_code(ENOENT, std::system_category()));
}

TEST_F(Export, CtrlCPutsTheWindowsBitmapOnTheClipboard) {
  QGuiApplication::clipboard()->clear();
  QAction *copy = nullptr;
  for (QAction *action : Form->actions()) {
    if (action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_C))) {
      copy = action;
    }
  }
  ASSERT_NE(copy, nullptr);
  copy->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(
                QImage::Format_RGB32),
            Picture());
}

} // namespace
