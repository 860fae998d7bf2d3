// The chart away from the window: files, pages, the clipboard, and the
// schedule's table.
#include "box_catcher.h"
#include "chart/chart_export.h"
#include "chart/chart_menu.h"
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
#include "ui_texts.h"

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
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>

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
  ASSERT_FALSE(SaveChartFile(shop::PlanWholeFile(path), Model(),
                             ui::design::ClientSize, ChartFormat::Png));
  const QImage saved(QString::fromStdString(path), "PNG");
  EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), Picture());
}

// At a scale factor the window shows twice the pixels each way, and so does
// its PNG: the same device pixels as the window's bitmap at ratio 2.
TEST_F(Export, PngAtAScaleHasTheScreensPixels) {
  const std::string path = Path("chart.png");
  ASSERT_FALSE(SaveChartFile(shop::PlanWholeFile(path), Model(),
                             ui::design::ClientSize, ChartFormat::Png, nullptr,
                             2));
  const QImage saved(QString::fromStdString(path), "PNG");
  ASSERT_EQ(saved.size(), ui::design::ClientSize * 2);
  EXPECT_EQ(saved.pixelColor(50, 20), Blue);      // the axis' top
  EXPECT_EQ(saved.pixelColor(49, 20), Purple);    // left of it
  EXPECT_EQ(saved.pixelColor(1000, 889), Blue);   // the bottom row line
  EXPECT_EQ(saved.pixelColor(1000, 890), Purple); // below it
}

TEST_F(Export, PngAtATypedSizeIsLaidOutAtThatSize) {
  const std::string path = Path("chart.png");
  ASSERT_FALSE(SaveChartFile(shop::PlanWholeFile(path), Model(), {1500, 900},
                             ChartFormat::Png));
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
    ASSERT_FALSE(SaveChartFile(shop::PlanWholeFile(path), Model(), size,
                               ChartFormat::Svg, LoadChartPaper(unavailable)))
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
                   ASSERT_FALSE(SaveChartFile(shop::PlanWholeFile(path), model,
                                              ui::design::ClientSize,
                                              ChartFormat::Pdf));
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
  ASSERT_FALSE(SaveScheduleFile(shop::PlanWholeFile(path), Model()));
  EXPECT_EQ(ReadFile(path), shop::ScheduleCsv(Model()));
}

TEST_F(Export, AFileThatCannotBeWrittenSaysWhy) {
  const std::string path = Path("no such folder/chart.png");
  EXPECT_EQ(SaveChartFile(shop::PlanWholeFile(path), Model(),
                          ui::design::ClientSize, ChartFormat::Png),
            std::error_code(ENOENT, std::system_category()));
  EXPECT_EQ(SaveScheduleFile(shop::PlanWholeFile(path), Model()),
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

namespace fs = std::filesystem;

constexpr const char *OldTable = "old table\n";

struct SaveCase {
  const char *Name;
  const char *File; // saved onto, in the folder
  // Makes the folder as the case has it; false when the system refuses.
  std::function<bool(const fs::path &dir)> Prepare;
  bool Answer;      // to the question before an in-place write
  const char *Text; // of the one box; null for none
  const char *Caption;
  std::function<void(const fs::path &dir, const std::string &csv)> Check;
};

class Save : public Export, public testing::WithParamInterface<SaveCase> {};

// The schedule saved as the command does once its file is chosen.
TEST_P(Save, RefusesWarnsOrWrites) {
  const SaveCase &c = GetParam();
  if (!c.Prepare(Dir.Path())) {
    GTEST_SKIP() << "cannot make the case here: it takes root";
  }
  BoxCatcher boxes;
  boxes.Answer = c.Answer;
  {
    ChartMenu menu(Form->Image1(), Model(), Path("algorithm5.txt"), [] {});
    menu.SaveScheduleAs(QString::fromStdString(Path(c.File)));
  }
  if (!c.Text) {
    EXPECT_TRUE(boxes.Boxes.empty());
  } else {
    ASSERT_EQ(boxes.Boxes.size(), 1U);
    EXPECT_EQ(boxes.Boxes[0].Icon, QMessageBox::Warning);
    EXPECT_EQ(boxes.Boxes[0].Caption.toStdString(), c.Caption);
    EXPECT_EQ(boxes.Boxes[0].Text.toStdString(), c.Text);
    EXPECT_EQ(boxes.Boxes[0].Detail.toStdString(), Path(c.File));
  }
  EXPECT_EQ(ReadFile(Dir / "algorithm5.txt"), ExampleData);
  c.Check(Dir.Path(), shop::ScheduleCsv(Model()));
}

// An old table with a second name, which only an in-place write keeps.
bool TwoNames(const fs::path &dir) {
  WriteFile(dir / "schedule.csv", OldTable);
  fs::create_hard_link(dir / "schedule.csv", dir / "second.csv");
  return true;
}

bool Nothing(const fs::path &) { return true; }

INSTANTIATE_TEST_SUITE_P(
    Cases, Save,
    testing::Values(
        SaveCase{"NewFile", "schedule.csv", Nothing, false, nullptr, nullptr,
                 [](const fs::path &dir, const std::string &csv) {
                   EXPECT_EQ(ReadFile(dir / "schedule.csv"), csv);
                 }},
        SaveCase{"OntoTheDataFile", "algorithm5.txt", Nothing, false,
                 ui::texts::SaveIsSource, ui::texts::SaveErrorCaption,
                 [](const fs::path &, const std::string &) {}},
        SaveCase{"ThroughALinkToTheDataFile", "schedule.csv",
                 [](const fs::path &dir) {
                   fs::create_symlink("algorithm5.txt", dir / "schedule.csv");
                   return true;
                 },
                 false, ui::texts::SaveIsSource, ui::texts::SaveErrorCaption,
                 [](const fs::path &dir, const std::string &) {
                   EXPECT_TRUE(fs::is_symlink(dir / "schedule.csv"));
                 }},
        // Planted by user 65534, who chose where it points.
        SaveCase{
            "ThroughAnotherUsersLink", "schedule.csv",
            [](const fs::path &dir) {
              WriteFile(dir / "old.csv", OldTable);
              fs::create_symlink("old.csv", dir / "schedule.csv");
              // Only root may give it away.
              return geteuid() == 0 &&
                     lchown((dir / "schedule.csv").c_str(), 65534, 65534) == 0;
            },
            false, ui::texts::SaveIsForeignLink, ui::texts::SaveErrorCaption,
            [](const fs::path &dir, const std::string &) {
              EXPECT_EQ(ReadFile(dir / "old.csv"), OldTable);
            }},
        SaveCase{"InPlaceDeclined", "schedule.csv", TwoNames, false,
                 ui::texts::SaveInPlace, ui::texts::SaveScheduleCaption,
                 [](const fs::path &dir, const std::string &) {
                   EXPECT_EQ(ReadFile(dir / "schedule.csv"), OldTable);
                   EXPECT_EQ(ReadFile(dir / "second.csv"), OldTable);
                 }},
        SaveCase{"InPlaceAccepted", "schedule.csv", TwoNames, true,
                 ui::texts::SaveInPlace, ui::texts::SaveScheduleCaption,
                 [](const fs::path &dir, const std::string &csv) {
                   EXPECT_EQ(ReadFile(dir / "schedule.csv"), csv);
                   EXPECT_EQ(ReadFile(dir / "second.csv"), csv);
                 }}),
    support::ByName());

} // namespace
