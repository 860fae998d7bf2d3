// Reading the data file again: by the window on request, and by the watch
// on the file when it changes on disk.
#include "box_catcher.h"
#include "chart_colors.h"
#include "data_watcher.h"
#include "example_data.h"
#include "files.h"
#include "param_name.h"
#include "platform/timage.h"
#include "result_file.h"
#include "temp_dir.h"
#include "tform1.h"
#include "ui_texts.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using support::Blue;
using support::Purple;

struct ReloadCase {
  const char *Name;
  const char *NewData; // null: the file is removed
  bool Shown;          // the new data replace the old
  std::string BoxText; // when not shown
  std::string Detail;  // after the data file's path
};

class Reload : public testing::TestWithParam<ReloadCase> {};

TEST_P(Reload, ShowsGoodDataAndKeepsTheLastGoodOnesOtherwise) {
  const ReloadCase &reload = GetParam();
  TempDir dir;
  const fs::path data = dir / "algorithm5.txt";
  WriteFile(data, ExampleData);
  TForm1 form(data.string());
  form.show();
  const QImage before = form.Image1()->Picture().copy();

  if (reload.NewData) {
    WriteFile(data, reload.NewData);
  } else {
    fs::remove(data);
  }
  BoxCatcher boxes;
  EXPECT_EQ(form.ReloadSourceData(), reload.Shown);

  const QImage &after = form.Image1()->Picture();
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
    EXPECT_EQ(box.Text.toStdString(), reload.BoxText);
    EXPECT_EQ(box.Detail.toStdString(), data.string() + reload.Detail);
    EXPECT_EQ(after, before);
    form.DrawChart(); // from the model, not only the bitmap, kept
    EXPECT_EQ(form.Image1()->Picture(), before);
  }
  EXPECT_EQ(shop::ResultText(form.Model()),
            reload.Shown ? TwoRowsResult : ExampleResult);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Reload,
    testing::Values(ReloadCase{"GoodEdit", TwoRowsData, true, {}, {}},
                    // Part 2 is routed to machine 1, where it has no time.
                    ReloadCase{
                        "ErrorOnALine", "1 0\n0 3\n>\n; step 1\n 1 1\n", false,
                        "Не указано время обработки 2 детали на 1 станке.",
                        ", строка 5"},
                    ReloadCase{"FileRemoved", nullptr, false,
                               "Файл с исходными данными не найден",
                               '\n' + std::string(std::strerror(ENOENT))}),
    support::ByName());

TEST(Reload, NothingOnceTheWindowIsClosing) {
  TempDir dir;
  WriteFile(dir / "algorithm5.txt", ExampleData);
  fs::path previous = fs::current_path();
  fs::current_path(dir.Path());
  TForm1 form((dir / "algorithm5.txt").string());
  form.show();
  EXPECT_TRUE(form.close());
  WriteFile(dir / "algorithm5.txt", TwoRowsData);
  EXPECT_FALSE(form.ReloadSourceData());
  fs::current_path(previous);
  EXPECT_EQ(ReadFile(dir / "Optim_5.txt"), ExampleResult);
}

// Runs the event loop until done() or the time is up.
bool RunUntil(const std::function<bool()> &done,
              std::chrono::milliseconds limit) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < limit.count()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return done();
}

// Long enough for the watch to start and a change to settle, with room for
// a slow machine.
constexpr auto Settled =
    DataWatcher::StartDelay + DataWatcher::SettleTime + 800ms;

// A data file in a folder of its own, and a watch on it that counts its
// calls.
class Watch : public testing::Test {
protected:
  void SetUp() override {
    WriteFile(File(), ExampleData);
    Watcher = std::make_unique<DataWatcher>(File().string());
    QObject::connect(Watcher.get(), &DataWatcher::Changed, [this] { ++Calls; });
    ASSERT_TRUE(Watcher->Watching());
    // Started, and nothing seen yet.
    ASSERT_FALSE(RunUntil([this] { return Calls > 0; }, Settled));
  }
  [[nodiscard]] fs::path File() const { return Dir / "algorithm5.txt"; }
  // True when exactly one more call comes.
  bool OneCallMore() {
    const int expected = Calls + 1;
    return RunUntil([&] { return Calls >= expected; }, 10 * Settled) &&
           !RunUntil([&] { return Calls > expected; }, Settled);
  }

  TempDir Dir;
  std::unique_ptr<DataWatcher> Watcher;
  int Calls = 0;
};

TEST_F(Watch, AWriteInPlaceIsOneChange) {
  // A burst: truncate, then the lines one by one.
  WriteFile(File(), "");
  for (const char *line : {"4 0\n", "0 0\n", "0 2\n", ">\n", "1 3\n"}) {
    std::FILE *file = std::fopen(File().c_str(), "ab");
    ASSERT_NE(file, nullptr);
    std::fputs(line, file);
    std::fclose(file);
  }
  EXPECT_TRUE(OneCallMore());
}

TEST_F(Watch, AFileRenamedOverItIsAChangeAndIsWatchedFromThen) {
  WriteFile(Dir / "algorithm5.txt.tmp", TwoRowsData);
  fs::rename(Dir / "algorithm5.txt.tmp", File());
  EXPECT_TRUE(OneCallMore());
  // The watch follows the new file: an edit in place is seen too.
  WriteFile(File(), ExampleData);
  EXPECT_TRUE(OneCallMore());
}

TEST_F(Watch, OtherFilesInTheFolderAreNoChange) {
  WriteFile(Dir / "Optim_5.txt", ExampleResult);
  WriteFile(Dir / "notes.txt", "x");
  fs::remove(Dir / "notes.txt");
  EXPECT_FALSE(RunUntil([this] { return Calls > 0; }, Settled));
}

TEST_F(Watch, AChangeDuringACallComesAfterIt) {
  Watcher = std::make_unique<DataWatcher>(File().string());
  QObject::connect(Watcher.get(), &DataWatcher::Changed, [this] {
    // As a box would, the call runs the event loop, and the file changes
    // meanwhile.
    if (++Calls == 1) {
      WriteFile(File(), ExampleData);
      RunUntil([] { return false; }, Settled);
      EXPECT_EQ(Calls, 1);
    }
  });
  ASSERT_FALSE(RunUntil([this] { return Calls > 0; }, Settled));
  WriteFile(File(), TwoRowsData);
  EXPECT_TRUE(RunUntil([this] { return Calls == 2; }, 10 * Settled));
}

TEST(WatchUnavailable, AFolderNameThatIsNotUtf8IsNotWatched) {
  TempDir dir;
  const fs::path odd = dir / "\xC0\xEB\xE3"; // "Алг" in Windows-1251
  fs::create_directory(odd);
  WriteFile(odd / "algorithm5.txt", ExampleData);
  const DataWatcher watcher((odd / "algorithm5.txt").string());
  EXPECT_FALSE(watcher.Watching());
}

} // namespace
