// Reading the data file again: by the window on request (F5), and by the
// watch on the file as it changes on disk, quietly, through the window's
// own event loop; or another file the user opens.
#include "box_catcher.h"
#include "chart/chart_image.h"
#include "chart_colors.h"
#include "child_process.h"
#include "dispatch.h"
#include "document/data_watcher.h"
#include "example_data.h"
#include "files.h"
#include "main_window.h"
#include "messages.h"
#include "param_name.h"
#include "result_file.h"
#include "source_loader.h"
#include "standard_input.h"
#include "temp_dir.h"
#include "ui_texts.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using support::Blue;
using support::Purple;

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

void RunFor(std::chrono::milliseconds time) {
  RunUntil([] { return false; }, time);
}

// Room for a slow machine (a sanitized build) to look at a change.
constexpr auto Soon = 10s;

// The result text of data, as the window would write it.
std::string ResultOf(const char *data) {
  shop::ShopModel model;
  EXPECT_EQ(shop::LoadSourceText(model, data), std::nullopt);
  EXPECT_EQ(shop::Schedule(model), std::nullopt);
  return shop::ResultText(model.Shop);
}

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

// What the program writes on standard error while it lives.
class StderrCatcher {
public:
  StderrCatcher() {
    std::fflush(stderr);
    Saved = ::dup(STDERR_FILENO);
    const int file = ::open(File.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
  }
  ~StderrCatcher() {
    std::fflush(stderr);
    ::dup2(Saved, STDERR_FILENO);
    ::close(Saved);
  }
  StderrCatcher(const StderrCatcher &) = delete;
  StderrCatcher &operator=(const StderrCatcher &) = delete;

  [[nodiscard]] std::string Text() const {
    std::fflush(stderr);
    return ReadFile(File);
  }
  // How often text comes in what was written.
  [[nodiscard]] int Count(const std::string &text) const {
    const std::string all = Text();
    int count = 0;
    for (std::size_t at = all.find(text); at != std::string::npos;
         at = all.find(text, at + 1)) {
      ++count;
    }
    return count;
  }

private:
  TempDir Dir;
  fs::path File = Dir / "stderr";
  int Saved = -1;
};

// Does something every tenth of a second on a thread of its own while it
// lives.
class EveryTenth {
public:
  explicit EveryTenth(std::function<void(int)> act)
      : Thread([act = std::move(act)](const std::stop_token &stop) {
          for (int i = 0; !stop.stop_requested(); ++i) {
            act(i);
            std::this_thread::sleep_for(100ms);
          }
        }) {}

private:
  std::jthread Thread;
};

struct ReloadCase {
  const char *Name;
  const char *NewData; // null: the file is removed, or there is none
  bool Shown;          // the new data replace the old
  std::string BoxText; // when not shown
  std::string Detail;  // after the data file's path
  bool Open = false;   // another file opened, not the one shown read again
};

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
  EXPECT_EQ(reload.Open ? form.OpenSourceFile(data.string())
                        : form.ReloadSourceData(),
            reload.Shown);
  // The file the window reads again from now on, and names.
  EXPECT_EQ(form.Model().SourcePath, (reload.Shown ? data : shown).string());

  const QImage &after = form.Chart()->Picture();
  if (reload.Shown) {
    EXPECT_TRUE(boxes.Boxes.empty());
    // Two rows now: machine 3's row line at 222, none at 148.
    EXPECT_EQ(after.pixelColor(700, 222), Blue);
    EXPECT_EQ(after.pixelColor(700, 148), Purple);
    EXPECT_FALSE(form.Unread());
  } else {
    ASSERT_EQ(boxes.Boxes.size(), 1U);
    const MessageBoxRequest &box = boxes.Boxes[0];
    EXPECT_EQ(box.Icon, QMessageBox::Warning);
    EXPECT_EQ(box.Caption.toStdString(), ui::texts::DataErrorCaption);
    EXPECT_EQ(box.Text.toStdString(), reload.BoxText);
    EXPECT_EQ(box.Detail.toStdString(), data.string() + reload.Detail);
    EXPECT_EQ(after, before);
    form.DrawChart(); // from the model, not only the bitmap, kept
    EXPECT_EQ(form.Chart()->Picture(), before);
    // The box has told, and the summary still does, of the file shown; a
    // file that would not open is not that.
    if (reload.Open) {
      EXPECT_FALSE(form.Unread());
    } else {
      ASSERT_TRUE(form.Unread());
      EXPECT_EQ(form.Unread()->Error.Text, reload.BoxText);
    }
  }
  EXPECT_EQ(shop::ResultText(form.Model().Shop),
            reload.Shown ? TwoRowsResult : ExampleResult);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Reload,
    testing::Values(
        ReloadCase{"GoodEdit", TwoRowsData, true, {}, {}},
        // Part 2 is routed to machine 1, where it has no time.
        ReloadCase{"ErrorOnALine", "1 0\n0 3\n>\n; step 1\n 1 1\n", false,
                   "Не указано время обработки 2 детали на 1 станке.",
                   ", строка 5"},
        ReloadCase{"FinishTooLate", "999999999 1\n>\n1 1\n", false,
                   "Слишком большое время обработки", ""},
        ReloadCase{"FileRemoved", nullptr, false,
                   "Файл с исходными данными не найден",
                   '\n' + std::string(std::strerror(ENOENT))},
        ReloadCase{"OpenGood", TwoRowsData, true, {}, {}, true},
        ReloadCase{"OpenErrorOnALine", "1 0\n0 3\n>\n; step 1\n 1 1\n", false,
                   "Не указано время обработки 2 детали на 1 станке.",
                   ", строка 5", true},
        ReloadCase{"OpenMissing", nullptr, false,
                   "Файл с исходными данными не найден",
                   '\n' + std::string(std::strerror(ENOENT)), true}),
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
  EXPECT_FALSE(form.ReloadSourceData());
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
  const bool opened = form.OpenSourceFile((dir / "tabs.txt").string());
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
    EXPECT_TRUE(form.OpenSourceFile("Optim_5.txt"));
    EXPECT_TRUE(form.close());
  }
  fs::current_path(previous);
  ASSERT_EQ(boxes.Boxes.size(), 1U);
  EXPECT_EQ(boxes.Boxes[0].Text.toStdString(), ui::texts::ResultIsSource);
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
  EXPECT_FALSE(form.ReloadSourceData());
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
  ASSERT_TRUE(form.OpenSourceFile((dir / "shop.txt").string()));
  for (const QAction *action : form.actions()) {
    if (action->text() == ui::Text(ui::texts::ReloadData)) {
      EXPECT_TRUE(action->isEnabled());
    }
  }
  EXPECT_TRUE(form.ReloadSourceData());
}

// Long enough for the watch to start and a change to settle, with room for
// a slow machine.
constexpr auto Settled =
    DataWatcher::StartDelay + ReloadTiming::SettleTime + 800ms;

// A data file in a folder of its own, and a watch on it that counts its
// calls.
class Watch : public testing::Test {
protected:
  void SetUp() override {
    WriteFile(File(), ExampleData);
    Watcher = std::make_unique<DataWatcher>(File().string());
    QObject::connect(Watcher.get(), &DataWatcher::Changed, [this] { ++Calls; });
    // The look at the start.
    ASSERT_TRUE(RunUntil([this] { return Calls > 0; }, Settled));
    ASSERT_FALSE(RunUntil([this] { return Calls > 1; }, Settled));
    Calls = 0;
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

// Each of the ways a folder goes, and comes back with other data.
struct FolderCase {
  const char *Name;
  std::function<void(const fs::path &root)> Go;
  std::function<void(const fs::path &root)> Come;
};

class FolderGoes : public Following,
                   public testing::WithParamInterface<FolderCase> {};

TEST_P(FolderGoes, AndTheWatchTakesTheFileUpAgain) {
  GetParam().Go(Root);
  // Found gone, quietly.
  ASSERT_TRUE(RunUntil([this] { return Form->Unread().has_value(); }, Soon));
  GetParam().Come(Root);
  EXPECT_TRUE(ShowsSoon(TwoRowsResult));
  // And an edit in place in the folder come back.
  WriteFile(Data(), ExampleData);
  EXPECT_TRUE(ShowsSoon(ExampleResult));
  EXPECT_FALSE(Form->Unread());
}

void MakeTwoRowsFolder(const fs::path &folder) {
  fs::create_directories(folder);
  WriteFile(folder / "algorithm5.txt", TwoRowsData);
}

INSTANTIATE_TEST_SUITE_P(
    Watch, FolderGoes,
    testing::Values(
        FolderCase{"Removed",
                   [](const fs::path &root) { fs::remove_all(root / "d"); },
                   [](const fs::path &root) { MakeTwoRowsFolder(root / "d"); }},
        FolderCase{"MovedAway",
                   [](const fs::path &root) {
                     fs::rename(root / "d", root / "d.old");
                   },
                   [](const fs::path &root) { MakeTwoRowsFolder(root / "d"); }},
        FolderCase{"ReplacedByOneMovedIn",
                   [](const fs::path &root) { fs::remove_all(root / "d"); },
                   [](const fs::path &root) {
                     MakeTwoRowsFolder(root / "d.new");
                     fs::rename(root / "d.new", root / "d");
                   }}),
    support::ByName());

// The file itself busy, or its folder: looked at within a second of the
// first change however long that goes on.
struct BusyCase {
  const char *Name;
  std::function<void(const fs::path &folder, int i)> Act;
};

class Busy : public Following, public testing::WithParamInterface<BusyCase> {};

TEST_P(Busy, FolderOrFileStillReloads) {
  const fs::path folder = Folder();
  WriteFile(Data(), TwoRowsData);
  const EveryTenth busy(
      [folder, act = GetParam().Act](int i) { act(folder, i); });
  // While the activity goes on.
  EXPECT_TRUE(ShowsSoon(TwoRowsResult));
}

INSTANTIATE_TEST_SUITE_P(
    Watch, Busy,
    testing::Values(BusyCase{"OtherFilesComeAndGo",
                             [](const fs::path &folder, int i) {
                               const fs::path other =
                                   folder / ("other" + std::to_string(i));
                               WriteFile(other, "x");
                               fs::remove(other);
                             }},
                    BusyCase{"TheFileRewrittenAsItIs",
                             [](const fs::path &folder, int) {
                               WriteFile(folder / "algorithm5.txt",
                                         TwoRowsData);
                             }}),
    support::ByName());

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
  ASSERT_TRUE(RunUntil([this] { return Form->Unread().has_value(); }, Soon));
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
  ASSERT_TRUE(Form->Unread());
  const QTime since = Form->Unread()->Since;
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
  EXPECT_FALSE(Form->Unread());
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

// A file named on the command line, as the user may name a FIFO: one put
// in its place is no file to read again, and no wait for its writer.
TEST_F(Following, ANamedFileBecomingAFifoIsRefusedAtOnce) {
  Form = std::make_unique<MainWindow>(shop::ProgramSource{
      Data().string(), std::nullopt, shop::SourceKind::Named});
  Form->show();
  RunFor(Settled);
  fs::remove(Data());
  ASSERT_EQ(::mkfifo(Data().c_str(), 0600), 0);
  ASSERT_TRUE(RunUntil([this] { return Form->Unread().has_value(); }, Soon));
  EXPECT_EQ(Form->Unread()->Error.Reason, shop::messages::NotARegularFile);
  EXPECT_EQ(Shown(), ExampleResult);
}

TEST_F(Following, AFileEmptiedAndWrittenAgainIsOneSave) {
  bool everEmpty = false;
  WriteFile(Data(), "");
  // Long past the settling, as an editor that stops after the truncation.
  RunUntil(
      [&] {
        everEmpty = everEmpty || Shown().empty();
        return false;
      },
      3 * ReloadTiming::SettleTime);
  WriteFile(Data(), TwoRowsData);
  EXPECT_TRUE(RunUntil(
      [&] {
        everEmpty = everEmpty || Shown().empty();
        return Shown() == TwoRowsResult;
      },
      Soon));
  EXPECT_FALSE(everEmpty);
  EXPECT_FALSE(Form->Unread());
}

TEST_F(Following, AFileThatStaysEmptyIsShownAfterTheGrace) {
  QElapsedTimer clock;
  clock.start();
  WriteFile(Data(), "");
  EXPECT_TRUE(ShowsSoon(""));
  EXPECT_GE(clock.elapsed(), ReloadTiming::EmptyGrace.count());
  EXPECT_EQ(Summary(*Form), FileLine(*Form) + ui::texts::NoOperations);
  EXPECT_EQ(Errors.Count(Data().string()), 0) << Errors.Text();
}

// A file system whose times tell only whole seconds (ext4 with 128-byte
// inodes), made on a file and mounted over a loop device: where the
// system allows it, that is, for root.
class CoarseTimes : public Following {
protected:
  void SetUp() override {
    const fs::path image = Dir / "ext4.img";
    fs::create_directory(Dir / "mnt");
    {
      std::FILE *file = std::fopen(image.c_str(), "wb");
      ASSERT_NE(file, nullptr);
      ASSERT_EQ(::ftruncate(::fileno(file), 4 * 1024 * 1024), 0);
      std::fclose(file);
    }
    const auto run = [](const std::vector<std::string> &argv) {
      return support::RunToEnd(
          argv, {.Environment = support::InheritedEnvironment()}, 60s);
    };
    const support::Outcome made =
        run({"mkfs.ext4", "-q", "-I", "128", image.string()});
    if (made.Status != 0) {
      GTEST_SKIP() << "no ext4 with whole-second times: mkfs.ext4: "
                   << made.Stderr;
    }
    const support::Outcome mounted =
        run({"mount", "-o", "loop", image.string(), (Dir / "mnt").string()});
    if (mounted.Status != 0) {
      GTEST_SKIP() << "cannot mount an ext4 image here (needs root and a "
                      "loop device): "
                   << mounted.Stderr;
    }
    Mounted = true;
    Open(Dir / "mnt");
  }
  void TearDown() override {
    Form.reset();
    if (Mounted) {
      EXPECT_EQ(::umount2((Dir / "mnt").c_str(), MNT_DETACH), 0)
          << std::strerror(errno);
    }
  }

  bool Mounted = false;
};

struct Stamp {
  off_t Size;
  timespec Modified;
  timespec Changed;
  bool operator==(const Stamp &other) const {
    return Size == other.Size && Modified.tv_sec == other.Modified.tv_sec &&
           Modified.tv_nsec == other.Modified.tv_nsec &&
           Changed.tv_sec == other.Changed.tv_sec &&
           Changed.tv_nsec == other.Changed.tv_nsec;
  }
};

Stamp StampOf(const fs::path &path) {
  struct stat file {};
  EXPECT_EQ(::stat(path.c_str(), &file), 0);
  return {file.st_size, file.st_mtim, file.st_ctim};
}

// Waits for the wall clock's next second plus offset.
void AtSecondPlus(std::chrono::milliseconds offset) {
  const auto now = std::chrono::system_clock::now();
  const auto second = std::chrono::floor<std::chrono::seconds>(now);
  std::this_thread::sleep_until(second + 1s + offset);
}

TEST_F(CoarseTimes, TwoEditsOfOneSizeInOneSecondAreBothSeen) {
  // Two other sets of times, of the example's size.
  std::string first = ExampleData;
  std::string second = ExampleData;
  first.replace(first.find("3 2 4"), 5, "5 2 4");
  second.replace(second.find("3 2 4"), 5, "6 2 4");
  // Until both writes fall into one second of the file's times.
  for (int attempt = 0; attempt < 5; ++attempt) {
    AtSecondPlus(50ms);
    WriteFile(Data(), first);
    const Stamp firstStamp = StampOf(Data());
    ASSERT_TRUE(ShowsSoon(ResultOf(first.c_str())));
    AtSecondPlus(-350ms);
    WriteFile(Data(), second);
    if (StampOf(Data()) == firstStamp) {
      EXPECT_TRUE(ShowsSoon(ResultOf(second.c_str())));
      return;
    }
    ASSERT_TRUE(ShowsSoon(ResultOf(second.c_str())));
  }
  FAIL() << "the two writes never fell into one second";
}

} // namespace
