// The chart away from the window: files, pages, the clipboard, and the
// schedule's table.
#include "box_catcher.h"
#include "chart/chart.h"
#include "chart/chart_commands.h"
#include "chart/chart_export.h"
#include "chart/chart_image.h"
#include "chart/chart_paper.h"
#include "chart_colors.h"
#include "child_process.h"
#include "example_data.h"
#include "files.h"
#include "form_design.h"
#include "main_window.h"
#include "param_name.h"
#include "pdf_page.h"
#include "schedule_table.h"
#include "temp_dir.h"
#include "ui_texts.h"
#include "window_command.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QDate>
#include <QGuiApplication>
#include <QImage>
#include <QKeySequence>
#include <QMimeData>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QSvgRenderer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>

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
    Form = std::make_unique<MainWindow>((Dir / "algorithm5.txt").string());
    Form->show();
    ASSERT_EQ(Picture().size(), ui::design::ClientSize);
  }
  [[nodiscard]] const QImage &Picture() const {
    return Form->Chart()->Picture();
  }
  [[nodiscard]] const shop::ShopModel &Model() const { return Form->Model(); }
  [[nodiscard]] std::string Path(const char *name) const {
    return (Dir / name).string();
  }

  TempDir Dir;
  std::unique_ptr<MainWindow> Form;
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

// The line a page of the example carries, on a day.
std::string ExampleLine(QDate day) {
  return "Файл данных: algorithm5.txt · Длительность расписания: 11 · "
         "Операций: 9 · " +
         day.toString(QStringLiteral("dd.MM.yyyy")).toStdString();
}

// The text of a PDF, and whether it holds the example's line of today
// (or of yesterday, should midnight have come in between).
bool HoldsTheExamplesLine(const std::string &path, QDate before) {
  const support::Outcome text = support::RunToEnd(
      {"pdftotext", path, "-"}, {support::InheritedEnvironment(), {}}, 60s);
  EXPECT_EQ(text.Status, 0) << text.Stderr;
  const bool found =
      text.Stdout.find(ExampleLine(before)) != std::string::npos ||
      text.Stdout.find(ExampleLine(QDate::currentDate())) != std::string::npos;
  EXPECT_TRUE(found) << text.Stdout;
  return found;
}

// The rows of page below the chart's area that hold dark pixels: the line.
std::pair<int, int> DarkRowsBelow(const QImage &page, const QRect &chart) {
  int first = page.height();
  int last = -1;
  for (int y = chart.bottom() + 1; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      if (qGray(page.pixel(x, y)) < 128) {
        first = std::min(first, y);
        last = y;
        break;
      }
    }
  }
  return {first, last};
}

TEST_P(Page, SaysUnderTheChartWhatItShows) {
  const std::string path = Path("chart.pdf");
  const QDate today = QDate::currentDate();
  GetParam().Write(Model(), path);
  EXPECT_TRUE(HoldsTheExamplesLine(path, today));
  const QImage page = PdfPage(Dir, path);
  const QRect chart = PurpleArea(page);
  // Under the chart, within the page's margin of 28 points.
  const auto [first, last] = DarkRowsBelow(page, chart);
  EXPECT_GT(first, chart.bottom() + 2);
  EXPECT_LT(last, 595 - 28);
  EXPECT_LT(last - first, 12); // one line of 9 points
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

// For a spreadsheet of a Russian locale: ";" between the fields, the
// columns' names in Russian, and the byte order mark that tells it UTF-8.
TEST_F(Export, SheetFileIsTheTableForARussianSpreadsheet) {
  const std::string path = Path("schedule.csv");
  ASSERT_FALSE(SaveScheduleFile(shop::PlanWholeFile(path), Model(),
                                ScheduleFormat::Sheet));
  EXPECT_EQ(ReadFile(path), "\xEF\xBB\xBF"
                            "Деталь;Шаг;Станок;Начало;Окончание;Длительность\n"
                            "1;1;1;0;3;3\n3;2;1;3;7;4\n2;3;1;7;9;2\n"
                            "2;1;2;0;5;5\n1;2;2;5;7;2\n3;3;2;7;8;1\n"
                            "3;1;3;0;3;3\n2;2;3;5;6;1\n1;3;3;7;11;4\n");
}

// A chart as high as the page: made smaller, so that the line still fits
// under it.
TEST_F(Export, ATallChartLeavesRoomForTheLine) {
  const std::string path = Path("chart.pdf");
  const QDate today = QDate::currentDate();
  ASSERT_FALSE(SaveChartFile(shop::PlanWholeFile(path), Model(), {400, 1200},
                             ChartFormat::Pdf));
  EXPECT_TRUE(HoldsTheExamplesLine(path, today));
  const QImage page = PdfPage(Dir, path);
  const QRect chart = PurpleArea(page);
  EXPECT_NEAR(chart.top(), 28, 1);
  const auto [first, last] = DarkRowsBelow(page, chart);
  EXPECT_GT(first, chart.bottom() + 2);
  EXPECT_LT(last, 595 - 28);
}

// For the printer that saves its ink: white, and black lines and numbers;
// no colour anywhere.
TEST_F(Export, EconomyColoursAreBlackOnWhite) {
  QImage page(842, 595, QImage::Format_RGB32);
  page.fill(Qt::white);
  PaintChartFitted(page, Model(), ui::design::ClientSize, EconomyColours);
  int black = 0;
  int coloured = 0;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      const QColor pixel = page.pixelColor(x, y);
      black += pixel == Qt::black;
      coloured += pixel.red() != pixel.green() || pixel.green() != pixel.blue();
    }
  }
  EXPECT_GT(black, 3 * 842); // three row lines at the least
  EXPECT_EQ(coloured, 0);
}

TEST_F(Export, SvgSaysWhatItShowsInItsDescription) {
  const std::string path = Path("chart.svg");
  const QDate today = QDate::currentDate();
  QString unavailable;
  ASSERT_FALSE(SaveChartFile(shop::PlanWholeFile(path), Model(),
                             ui::design::ClientSize, ChartFormat::Svg,
                             LoadChartPaper(unavailable)))
      << unavailable.toStdString();
  const std::string svg = ReadFile(path);
  const auto described = [&svg](QDate day) {
    return svg.find("<desc>" + ExampleLine(day) + "</desc>") !=
           std::string::npos;
  };
  EXPECT_TRUE(described(today) || described(QDate::currentDate())) << svg;
}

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
  QAction *copy = WindowCommand(*Form, QKeySequence(Qt::CTRL | Qt::Key_C));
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
    ChartCommands commands(Form->Chart());
    commands.SaveScheduleAs(QString::fromStdString(Path(c.File)));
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
                 ui::texts::WriteIsSource, ui::texts::SaveErrorCaption,
                 [](const fs::path &, const std::string &) {}},
        SaveCase{"ThroughALinkToTheDataFile", "schedule.csv",
                 [](const fs::path &dir) {
                   fs::create_symlink("algorithm5.txt", dir / "schedule.csv");
                   return true;
                 },
                 false, ui::texts::WriteIsSource, ui::texts::SaveErrorCaption,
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
            false, ui::texts::WriteIsForeignLink, ui::texts::SaveErrorCaption,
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

// Beside the image, in the same copy: a paste into a spreadsheet gives the
// table's columns.
TEST_F(Export, CtrlCPutsTheTableAsTextBesideTheImage) {
  QGuiApplication::clipboard()->clear();
  QAction *copy = WindowCommand(*Form, QKeySequence(Qt::CTRL | Qt::Key_C));
  ASSERT_NE(copy, nullptr);
  copy->trigger();
  const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  EXPECT_TRUE(copied->hasImage());
  EXPECT_EQ(copied->text().toStdString(), shop::ScheduleSheet(Model(), '\t'));
}

} // namespace
