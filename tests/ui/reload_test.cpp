// The window's side of reading the data again (F5), of the watch's quiet
// reload and of another file opened: the chart redrawn or kept, the boxes,
// the summary's line and standard error's; the document's own logic is
// tested without a window in document_test.cpp.
#include "box_catcher.h"
#include "chart/chart_image.h"
#include "chart_colors.h"
#include "document/data_watcher.h"
#include "event_loop.h"
#include "example_data.h"
#include "files.h"
#include "main_window.h"
#include "messages.h"
#include "param_name.h"
#include "reload_cases.h"
#include "result_file.h"
#include "source_loader.h"
#include "standard_input.h"
#include "temp_dir.h"
#include "ui_texts.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using support::Blue;
using support::Purple;

// The tooltip over the chart's empty space, where the summary is.
// The summary tooltip's lines up to the critical path and the rule, which
// the reload does not change.
std::string Summary(MainWindow &form) {
  const QPoint point(320, 100);
  QHelpEvent rest(QEvent::ToolTip, point, form.Chart()->mapToGlobal(point));
  QApplication::sendEvent(form.Chart(), &rest);
  std::string text = QToolTip::text().toStdString();
  QToolTip::hideText();
  for (const char *after : {"\nКритический путь:", "\n\n"}) {
    text = text.substr(0, text.find(after));
  }
  return text;
}

constexpr const char *ExampleSummary = "Длительность расписания: 11\n"
                                       "Операций: 9";

// The summary's line on the file shown, by its whole path.
std::string FileLine(const MainWindow &form) {
  return "Файл данных: " + form.Model().SourcePath + '\n';
}

class Reload : public testing::TestWithParam<ReloadCase> {};

TEST_P(Reload, ShowsGoodDataAndKeepsTheLastGoodOnesOtherwise) {
  const ReloadCase &reload = GetParam();
  TempDir dir;
  const fs::path shown = dir / "algorithm5.txt";
  WriteFile(shown, ExampleData);
  MainWindow form(shown.string());
  form.show();
  const QImage before = form.Chart()->Picture().copy();

  const fs::path data = reload.Open ? dir / "other.txt" : shown;
  if (reload.NewData) {
    WriteFile(data, reload.NewData);
  } else {
    fs::remove(data);
  }
  BoxCatcher boxes;
  EXPECT_EQ(reload.Open ? form.Data().Open(data.string())
                        : form.Data().Reload(),
            reload.Shown);
  // The file the window reads again from now on, and names.
  EXPECT_EQ(form.Model().SourcePath, (reload.Shown ? data : shown).string());

  const QImage &after = form.Chart()->Picture();
  if (reload.Shown) {
    EXPECT_TRUE(boxes.Boxes.empty());
    // Two rows now: machine 3's row line at 222, none at 148.
    EXPECT_EQ(after.pixelColor(700, 222), Blue);
    EXPECT_EQ(after.pixelColor(700, 148), Purple);
  } else {
    ASSERT_EQ(boxes.Boxes.size(), 1U);
    const MessageBoxRequest &box = boxes.Boxes[0];
    EXPECT_EQ(box.Icon, QMessageBox::Warning);
    EXPECT_EQ(box.Caption.toStdString(), ui::texts::DataErrorCaption);
    EXPECT_EQ(box.Text.toStdString(), reload.Error);
    EXPECT_EQ(box.Detail.toStdString(), data.string() + reload.Detail);
    EXPECT_EQ(after, before);
    form.DrawChart(); // from the model, not only the bitmap, kept
    EXPECT_EQ(form.Chart()->Picture(), before);
  }
  EXPECT_EQ(shop::ResultText(form.Model().Shop),
            reload.Shown ? TwoRowsResult : ExampleResult);
}

INSTANTIATE_TEST_SUITE_P(Cases, Reload, testing::ValuesIn(ReloadCases()),
                         support::ByName());

TEST(Reload, NothingOnceTheWindowIsClosing) {
  TempDir dir;
  WriteFile(dir / "algorithm5.txt", ExampleData);
  fs::path previous = fs::current_path();
  fs::current_path(dir.Path());
  MainWindow form((dir / "algorithm5.txt").string());
  form.show();
  EXPECT_TRUE(form.close());
  WriteFile(dir / "algorithm5.txt", TwoRowsData);
  EXPECT_FALSE(form.Data().Reload());
  fs::current_path(previous);
  EXPECT_EQ(ReadFile(dir / "Optim_5.txt"), ExampleResult);
}

TEST(Open, PrintsTheOpenedFilesNotes) {
  TempDir dir;
  WriteFile(dir / "algorithm5.txt", ExampleData);
  WriteFile(dir / "tabs.txt", "3\n>\n1\t2\n");
  MainWindow form((dir / "algorithm5.txt").string());
  const BoxCatcher boxes; // numbers were lost
  testing::internal::CaptureStderr();
  const bool opened = form.Data().Open((dir / "tabs.txt").string());
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(opened);
  EXPECT_EQ(printed, "строка 3: число после табуляции не прочитано\n");
  ASSERT_EQ(boxes.Boxes.size(), 1U);
  EXPECT_EQ(boxes.Boxes[0].Caption.toStdString(), ui::texts::MisreadCaption);
}

// The result at close is that of the file opened, and never written over
// it.
TEST(Open, TheResultIsNeverWrittenOverTheFileOpened) {
  TempDir dir;
  WriteFile(dir / "algorithm5.txt", ExampleData);
  WriteFile(dir / "Optim_5.txt", TwoRowsData);
  const fs::path previous = fs::current_path();
  fs::current_path(dir.Path());
  BoxCatcher boxes;
  {
    MainWindow form((dir / "algorithm5.txt").string());
    form.show();
    EXPECT_TRUE(form.Data().Open("Optim_5.txt"));
    EXPECT_TRUE(form.close());
  }
  fs::current_path(previous);
  ASSERT_EQ(boxes.Boxes.size(), 1U);
  EXPECT_EQ(boxes.Boxes[0].Text.toStdString(), ui::texts::WriteIsSource);
  EXPECT_EQ(ReadFile(dir / "Optim_5.txt"), TwoRowsData);
}

// Data from a pipe come once: the window does not read them again, and says
// so by a disabled command, until another file is opened.
TEST(Reload, NotForDataFromStandardInput) {
  const support::StandardInputFrom input(support::PipeHolding(ExampleData));
  MainWindow form(
      shop::ProgramSource{"-", std::nullopt, shop::SourceKind::Named});
  ASSERT_TRUE(form.Loaded());
  form.show();
  BoxCatcher boxes;
  EXPECT_FALSE(form.Data().Reload());
  EXPECT_TRUE(boxes.Boxes.empty());
  EXPECT_EQ(shop::ResultText(form.Model().Shop), ExampleResult);
  int reloads = 0;
  for (const QAction *action : form.actions()) {
    if (action->text() == ui::Text(ui::texts::ReloadData)) {
      ++reloads;
      EXPECT_FALSE(action->isEnabled());
    }
  }
  EXPECT_EQ(reloads, 1);
  TempDir dir;
  WriteFile(dir / "shop.txt", TwoRowsData);
  ASSERT_TRUE(form.Data().Open((dir / "shop.txt").string()));
  for (const QAction *action : form.actions()) {
    if (action->text() == ui::Text(ui::texts::ReloadData)) {
      EXPECT_TRUE(action->isEnabled());
    }
  }
  EXPECT_TRUE(form.Data().Reload());
}

// Long enough for the watch to start and a change to settle, with room for
// a slow machine.
constexpr auto Settled =
    DataWatcher::StartDelay + ReloadTiming::SettleTime + 800ms;

// The shown window over d/algorithm5.txt with the example, its watch
// started; every box is a failure.
class Following : public testing::Test {
protected:
  void SetUp() override { Open(Dir.Path()); }
  void Open(const fs::path &root) {
    Root = root;
    fs::create_directory(Folder());
    WriteFile(Data(), ExampleData);
    Form = std::make_unique<MainWindow>(Data().string());
    Form->show();
    RunFor(Settled);
  }
  [[nodiscard]] fs::path Folder() const { return Root / "d"; }
  [[nodiscard]] fs::path Data() const { return Folder() / "algorithm5.txt"; }
  [[nodiscard]] std::string Shown() const {
    return shop::ResultText(Form->Model().Shop);
  }
  // True once the window shows the result.
  bool ShowsSoon(const std::string &result) {
    return RunUntil([&] { return Shown() == result; }, Soon);
  }

  TempDir Dir;
  fs::path Root;
  StderrCatcher Errors;
  std::unique_ptr<MainWindow> Form;
};

// What the file on disk becomes that does not read; what the summary then
// says of it after the time; and doing it again, which says nothing more.
struct UnreadCase {
  const char *Name;
  std::function<void(const fs::path &data)> Break;
  const char *Error; // the error's text
  std::string What;  // what the summary says of it
};

class Unread : public Following,
               public testing::WithParamInterface<UnreadCase> {};

TEST_P(Unread, KeepsTheLastGoodChartQuietlyAndSaysSo) {
  const UnreadCase &unread = GetParam();
  const QImage before = Form->Chart()->Picture().copy();
  const QTime start = QTime::currentTime();
  BoxCatcher boxes;
  unread.Break(Data());
  ASSERT_TRUE(
      RunUntil([this] { return Form->Data().Unread().has_value(); }, Soon));
  // Again, and the folder busy meanwhile, and a folder beside: no second
  // word.
  const fs::path folder = Folder();
  fs::create_directories(folder / "busy");
  {
    const EveryTenth busy([folder](int i) {
      const std::string name = "other" + std::to_string(i);
      WriteFile(folder / name, "x");
      WriteFile(folder / "busy" / name, "x");
    });
    unread.Break(Data());
    RunFor(Settled);
  }

  EXPECT_TRUE(boxes.Boxes.empty());
  EXPECT_EQ(Shown(), ExampleResult);
  EXPECT_EQ(Form->Chart()->Picture(), before);
  const std::string error = std::string(unread.Error) + '\n' + Data().string();
  EXPECT_EQ(Errors.Count(error), 1) << Errors.Text();
  ASSERT_TRUE(Form->Data().Unread());
  const QTime since = Form->Data().Unread()->Since;
  EXPECT_TRUE(start <= since && since <= QTime::currentTime());
  EXPECT_EQ(Summary(*Form),
            "С " + since.toString("HH:mm:ss").toStdString() +
                " на диаграмме последние верные данные: файл на диске не "
                "читается — " +
                unread.What + '\n' + FileLine(*Form) + ExampleSummary);

  // Good again: shown, and the line gone.
  fs::remove_all(Data());
  WriteFile(Data(), TwoRowsData);
  EXPECT_TRUE(ShowsSoon(TwoRowsResult));
  EXPECT_FALSE(Form->Data().Unread());
  EXPECT_EQ(Summary(*Form),
            FileLine(*Form) + "Длительность расписания: 4\nОпераций: 2");
}

const std::string NotFound = shop::messages::FileNotFound;

INSTANTIATE_TEST_SUITE_P(
    Watch, Unread,
    testing::Values(
        UnreadCase{"Removed", [](const fs::path &data) { fs::remove(data); },
                   shop::messages::FileNotFound,
                   NotFound + ": " + std::strerror(ENOENT)},
        UnreadCase{"AFolder",
                   [](const fs::path &data) {
                     fs::remove_all(data);
                     fs::create_directory(data);
                   },
                   shop::messages::FileNotFound,
                   NotFound + ": " + std::strerror(EISDIR)},
        // Whose every change the watch would follow.
        UnreadCase{"ALinkToABusyFolder",
                   [](const fs::path &data) {
                     const fs::path busy = data.parent_path() / "busy";
                     fs::create_directories(busy);
                     fs::remove_all(data);
                     fs::create_directory_symlink(busy, data);
                   },
                   shop::messages::FileNotFound,
                   NotFound + ": " + std::strerror(EISDIR)},
        UnreadCase{"ADataError",
                   [](const fs::path &data) {
                     WriteFile(data, "1 0\n0 3\n>\n 1 1\n");
                   },
                   "Не указано время обработки 2 детали на 1 станке.",
                   "Не указано время обработки 2 детали на 1 станке. "
                   "(строка 4)"}),
    support::ByName());

} // namespace
