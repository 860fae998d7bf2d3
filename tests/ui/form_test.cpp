// Start-up, data errors, exceptions and the result file at close, through
// the application object and the main window.
#include "application.h"
#include "box_catcher.h"
#include "chart/chart_image.h"
#include "desktop/signal_closer.h"
#include "dispatch.h"
#include "example_data.h"
#include "files.h"
#include "form_design.h"
#include "main_window.h"
#include "messages.h"
#include "param_name.h"
#include "result_file.h"
#include "shop_model.h"
#include "source_loader.h"
#include "standard_input.h"
#include "temp_dir.h"
#include "ui_texts.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Utf8(const QString &text) { return text.toStdString(); }

// The names come without their paths and sorted in a set, so a comparison does not depend on the
// order in which the file system lists them. Subdirectories count as one name and are not entered;
// a directory that does not exist makes the iterator throw.
std::set<std::string> Entries(const fs::path &dir) {
  std::set<std::string> names;
  for (const fs::directory_entry &entry : fs::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Counts the main windows that are ever shown.
class ShowCounter : public QObject {
public:
  // A filter on the application object sees the events of every widget, so a window made deep
  // inside Run is counted without a pointer to it.
  ShowCounter() { qApp->installEventFilter(this); }
  ~ShowCounter() override { qApp->removeEventFilter(this); }
  int Shown = 0;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    Shown +=
        event->type() == QEvent::Show && qobject_cast<MainWindow *>(watched);
    return false;
  }
};

// A program folder (bin: the program's name, its data file) and a separate
// working directory that the test runs in.
class StartUp : public testing::Test {
protected:
  // The working directory belongs to the whole process, so the old one is saved before the change
  // and put back in TearDown. Two separate folders let a test tell a file written beside the
  // program from one written where the program was started.
  void SetUp() override {
    fs::create_directory(Bin());
    fs::create_directory(Work());
    WriteFile(Program(), ""); // only its place matters
    Previous = fs::current_path();
    fs::current_path(Work());
  }
  void TearDown() override { fs::current_path(Previous); }

  static int Run(const std::string &program) {
    return static_cast<Application *>(qApp)->Run(program);
  }

  [[nodiscard]] fs::path Bin() const { return Dir / "bin"; }
  [[nodiscard]] fs::path Work() const { return Dir / "work"; }
  [[nodiscard]] std::string Program() const {
    return (Bin() / "algorithm5").string();
  }
  // Run is given the program's path alone, so the data file must lie beside the program and bear
  // its name with .txt added.
  [[nodiscard]] fs::path DataFile() const { return Bin() / "algorithm5.txt"; }

  TempDir Dir;
  fs::path Previous;
};

TEST_F(StartUp, ShowsTheDrawnWindowAndWritesTheResultHereAtClose) {
  WriteFile(DataFile(), ExampleData);
  MainWindow *shown = nullptr;
  bool drawnBeforePaint = false;
  bool closed = false;
  // At the first paint of the image: look at the window, then close it as
  // the user would.
  struct PaintWatch : QObject {
    std::function<void(QObject *)> OnPaint;
    bool eventFilter(QObject *watched, QEvent *event) override {
      if (event->type() == QEvent::Paint &&
          qobject_cast<ChartImage *>(watched)) {
        OnPaint(watched);
      }
      return false;
    }
  } watch;
  watch.OnPaint = [&](QObject *image) {
    auto *form = qobject_cast<MainWindow *>(image->parent());
    if (shown || !form) {
      return;
    }
    shown = form;
    const QImage &picture = shown->Chart()->Picture();
    drawnBeforePaint = picture.size() == ui::design::ClientSize &&
                       picture.pixelColor(0, 0) == QColor(128, 0, 128);
    QTimer::singleShot(0, shown, [&] {
      EXPECT_EQ(Utf8(shown->windowTitle()), ui::texts::MainCaption);
      EXPECT_EQ(shown->size(), ui::design::ClientSize);
      EXPECT_EQ(shown->pos(), ui::design::Position);
      closed = shown->close();
    });
  };
  qApp->installEventFilter(&watch);
  // Should the window never be painted, the test ends instead of hanging.
  QTimer stuck;
  stuck.callOnTimeout(qApp, &QCoreApplication::quit);
  stuck.start(30'000);

  const int status = Run(Program());
  qApp->removeEventFilter(&watch);

  ASSERT_NE(shown, nullptr) << "the window was never painted";
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(drawnBeforePaint);
  EXPECT_TRUE(closed);
  EXPECT_EQ(ReadFile(Work() / "Optim_5.txt"), ExampleResult);
  EXPECT_FALSE(fs::exists(Bin() / "Optim_5.txt"));
}

// The format's own rules: a word for whoever started it from a terminal.
TEST_F(StartUp, ReadingNotesGoToStandardError) {
  WriteFile(DataFile(), "3\t2\n>\n1\t2\n");
  const BoxCatcher boxes; // numbers were lost: see MisreadNumbers
  testing::internal::CaptureStderr();
  const MainWindow form(DataFile().string());
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(form.Loaded());
  EXPECT_EQ(printed, "строка 1: число после табуляции не прочитано\n"
                     "строка 3: число после табуляции не прочитано\n");
}

TEST_F(StartUp, ReloadPrintsTheNewFilesNotes) {
  WriteFile(DataFile(), ExampleData);
  MainWindow form(DataFile().string());
  WriteFile(DataFile(), "3\n>\n1\t2\n");
  const BoxCatcher boxes;
  testing::internal::CaptureStderr();
  const bool reloaded = form.Data().Reload();
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(reloaded);
  EXPECT_EQ(printed, "строка 3: число после табуляции не прочитано\n");
  EXPECT_EQ(boxes.Boxes.size(), 1U);
}

// The example's one part, then count lines each with a number behind a tab,
// not read: a note each, from line 4.
std::string TabbedLines(int count) {
  std::string lines = "1\n>\n1\n";
  for (int i = 0; i < count; ++i) {
    lines += "x\t5\n";
  }
  return lines;
}

struct MisreadCase {
  const char *Name;
  std::string Data;
  std::string Notes; // the box's text; empty: no box
};

class MisreadNumbers : public StartUp,
                       public testing::WithParamInterface<MisreadCase> {};

// Only where numbers were not read, or read otherwise than written: one box
// before the chart, which then opens as ever.
TEST_P(MisreadNumbers, AreToldInOneBoxBeforeTheChart) {
  const MisreadCase &c = GetParam();
  WriteFile(DataFile(), c.Data);
  const BoxCatcher boxes;
  MainWindow form(DataFile().string());
  EXPECT_TRUE(form.Loaded());
  if (c.Notes.empty()) {
    EXPECT_TRUE(boxes.Boxes.empty()) << Utf8(boxes.Boxes.front().Text);
    return;
  }
  ASSERT_EQ(boxes.Boxes.size(), 1U);
  const MessageBoxRequest &box = boxes.Boxes[0];
  EXPECT_EQ(box.Icon, QMessageBox::Warning);
  EXPECT_EQ(Utf8(box.Caption), "Исходные данные прочитаны не полностью");
  EXPECT_EQ(Utf8(box.Text), c.Notes);
  EXPECT_EQ(Utf8(box.Detail),
            "Разделяйте числа пробелами, а не табуляцией, «;» или «,», пишите "
            "только целые числа и держите числа строки в её первых 78 знаках. "
            "Диаграмма построена по тому, что прочитано.");
  EXPECT_FALSE(form.isVisible()); // the chart comes after it
}

// A signal while that box is open: the data loaded, so the program closes
// as the window's close would, its result written, and no window shown.
TEST_F(StartUp, ASignalDuringTheBoxOnMisreadNumbersClosesAsTheWindowWould) {
  const std::string data = "2,5\n>\n1\n";
  WriteFile(DataFile(), data);
  ShowCounter windows;
  const MessageBoxFunction previous =
      SetMessageBoxFunction([&windows](const MessageBoxRequest &) {
        EXPECT_EQ(std::raise(SIGTERM), 0);
        // The box's own event loop would read the signal's byte.
        QCoreApplication::processEvents();
        // Should a window open all the same, the test ends.
        QTimer::singleShot(0, &windows, [] {
          for (QWidget *window : QApplication::topLevelWidgets()) {
            window->close();
          }
        });
        return false;
      });
  const int status = Run(Program());
  SetMessageBoxFunction(previous);

  EXPECT_EQ(status, 0);
  EXPECT_EQ(windows.Shown, 0);
  shop::ShopModel model;
  ASSERT_EQ(shop::LoadSourceText(model, data), std::nullopt);
  ASSERT_EQ(shop::Schedule(model), std::nullopt);
  EXPECT_EQ(ReadFile(Work() / "Optim_5.txt"), shop::ResultText(model.Shop));
}

// Both ends are included and each note ends in a line feed, so a closing line can be appended
// directly: 4 to 13 gives ten notes.
std::string NotesOnLines(int first, int last) {
  std::string notes;
  for (int line = first; line <= last; ++line) {
    notes += "строка " + std::to_string(line) +
             ": число после табуляции не прочитано\n";
  }
  return notes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MisreadNumbers,
    testing::Values(
        // A table saved with ";" between its columns, and the part it loses.
        MisreadCase{"SemicolonsBetweenColumns", "3 2\n>\n1;2\n",
                    "строка 1: у детали 2 есть время обработки, но нет "
                    "маршрута, и она не запланирована — укажите её станки "
                    "после «>»\n"
                    "строка 3: числа после «;» прочитаны как комментарий — "
                    "разделяйте числа пробелами"},
        MisreadCase{"ADecimalComma", "2,5\n>\n1\n",
                    "строка 1: число прочитано только до «,» — пишите целые "
                    "числа через пробел"},
        MisreadCase{"ALoneMinus", "2 - 3\n>\n1 1\n",
                    "строка 1: отдельный «-» пропущен, и числа после него "
                    "сдвинулись на столбец влево — пишите 0 или «-» вплотную к "
                    "числу"},
        MisreadCase{"TwelveNotes", TabbedLines(12),
                    NotesOnLines(4, 13) + "Ещё замечаний: 2"},
        // The notes stop at their cap: more there may be.
        MisreadCase{"NotesBeyondTheCap", TabbedLines(40),
                    NotesOnLines(4, 13) + "Ещё замечаний: не меньше 20"},
        MisreadCase{"TheExample", ExampleData, ""},
        // A comment that starts with a number is no table's column.
        MisreadCase{"ACommentStartingWithANumber",
                    "3 2 ; 12 was the old time of part 1\n>\n1 1 ; 1st "
                    "machine\n",
                    ""},
        MisreadCase{"TheSample", ReadFile(ALGORITHM5_SAMPLE_DATA), ""},
        // Read as written: only a note, no box.
        MisreadCase{"APartWithoutRoute", "4 5\n>\n1\n", ""}),
    support::ByName());

// Text is compared whole. Detail is only the part after the data file's path, since that path
// differs from run to run.
struct DataErrorCase {
  const char *Name;
  const char *Data; // null: no data file
  std::string Text;
  std::string Detail; // after the data file's path
};

class DataError : public StartUp,
                  public testing::WithParamInterface<DataErrorCase> {};

TEST_P(DataError, BoxThenEndWithoutWindow) {
  const DataErrorCase &error = GetParam();
  if (error.Data) {
    WriteFile(DataFile(), error.Data);
  }
  // Both watchers must exist before Run, which shows the box and returns within the one call.
  BoxCatcher boxes;
  ShowCounter windows;

  // A data error still ends with status 0; the box alone tells the user.
  EXPECT_EQ(Run(Program()), 0);

  ASSERT_EQ(boxes.Boxes.size(), 1U);
  const MessageBoxRequest &box = boxes.Boxes[0];
  EXPECT_EQ(box.Icon, QMessageBox::Warning);
  EXPECT_EQ(Utf8(box.Caption), ui::texts::DataErrorCaption);
  EXPECT_EQ(Utf8(box.Text), error.Text);
  // In the missing file case canonical() would throw, while weakly_canonical() resolves the part
  // of the path that exists and keeps the rest.
  EXPECT_EQ(Utf8(box.Detail),
            fs::weakly_canonical(DataFile()).string() + error.Detail);
  EXPECT_EQ(windows.Shown, 0);
  // An empty working directory shows that no result file was written for data that could not be
  // used.
  EXPECT_TRUE(Entries(Work()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataError,
    testing::Values(DataErrorCase{"MissingFile", nullptr,
                                  "Файл с исходными данными не найден",
                                  '\n' + std::string(std::strerror(ENOENT))},
                    // Part 2 is routed to machine 1, where it has no time.
                    DataErrorCase{
                        "ErrorOnALine", "1 0\n0 3\n>\n; step 1\n 1 1\n",
                        "Не указано время обработки 2 детали на 1 станке.",
                        ", строка 5"},
                    // Loads, but its second operation would finish at
                    // a billion.
                    DataErrorCase{"FinishTooLate", "999999999 1\n>\n1 1\n",
                                  "Слишком большое время обработки", ""}),
    support::ByName());

struct UnfoundProgramCase {
  const char *Name;
  // Makes the program's path in the test's folder.
  std::function<fs::path(const fs::path &)> Make;
  // The errno value that resolving the path should give; its system text ends the box's detail.
  int Error;
};

class ProgramNotFound : public StartUp,
                        public testing::WithParamInterface<UnfoundProgramCase> {
};

TEST_P(ProgramNotFound, BoxSaysSoThenEndWithoutWindow) {
  const UnfoundProgramCase &unfound = GetParam();
  // Make is called here, not when the cases are listed, because the link it may create needs the
  // folder of the running test.
  const fs::path program = unfound.Make(Dir.Path());
  BoxCatcher boxes;
  ShowCounter windows;

  EXPECT_EQ(Run(program.string()), 0);

  ASSERT_EQ(boxes.Boxes.size(), 1U);
  const MessageBoxRequest &box = boxes.Boxes[0];
  EXPECT_EQ(box.Icon, QMessageBox::Warning);
  EXPECT_EQ(Utf8(box.Caption), ui::texts::DataErrorCaption);
  EXPECT_EQ(Utf8(box.Text), "Файл с исходными данными не найден");
  // With the program's place unknown there is no data file path to name, so a fixed sentence takes
  // its place before the system's reason.
  EXPECT_EQ(Utf8(box.Detail), std::string(shop::messages::NoProgramLocation) +
                                  '\n' + std::strerror(unfound.Error));
  EXPECT_EQ(windows.Shown, 0);
  EXPECT_TRUE(Entries(Work()).empty());
}

// The first path has no existing parent, giving ENOENT. The last has a name of 300 characters,
// over the 255 bytes that usual Linux file systems allow, giving ENAMETOOLONG.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramNotFound,
    testing::Values(
        // As /proc/self/exe reads where /proc is not mounted.
        UnfoundProgramCase{
            "NoSuchLink",
            [](const fs::path &dir) { return dir / "proc" / "self" / "exe"; },
            ENOENT},
        UnfoundProgramCase{"LinkLoop",
                           [](const fs::path &dir) {
                             // A relative target is resolved from the link's own folder, so the
                             // link leads to itself and following it ends in ELOOP.
                             fs::create_symlink("exe", dir / "exe");
                             return dir / "exe";
                           },
                           ELOOP},
        UnfoundProgramCase{
            "NameTooLong",
            [](const fs::path &dir) { return dir / std::string(300, 'a'); },
            ENAMETOOLONG}),
    support::ByName());

TEST_F(StartUp, ExceptionAtStartUpIsShownAndEndsTheProgram) {
  // No data file, and showing that fails: the failure is shown instead.
  std::vector<MessageBoxRequest> boxes;
  const MessageBoxFunction previous =
      SetMessageBoxFunction([&boxes](const MessageBoxRequest &box) {
        // The request is stored before the throw, so the box that fails is counted too: a size of
        // 1 marks the first box, and the second must get through to report the failure.
        boxes.push_back(box);
        if (boxes.size() == 1) {
          throw std::runtime_error("box failed");
        }
        return true;
      });
  ShowCounter windows;

  const int status = Run(Program());
  // The function refers to the local boxes, so the previous one is restored before any ASSERT can
  // leave the test.
  SetMessageBoxFunction(previous);

  EXPECT_EQ(status, 0);
  ASSERT_EQ(boxes.size(), 2U);
  EXPECT_EQ(boxes[1].Icon, QMessageBox::Critical);
  EXPECT_EQ(Utf8(boxes[1].Caption), ui::texts::ApplicationName);
  EXPECT_EQ(Utf8(boxes[1].Text), "box failed");
  EXPECT_EQ(windows.Shown, 0);
}

// Qt does not catch what an event handler throws, so the application object has to. One event
// would only show that the exception is reported; the second shows that the loop still delivers
// events afterwards.
TEST(Exceptions, ExceptionInAHandlerIsShownAndTheLoopGoesOn) {
  struct Thrower : QObject {
    bool event(QEvent *event) override {
      if (event->type() == QEvent::User) {
        throw std::runtime_error("handler failed");
      }
      return QObject::event(event);
    }
  } thrower;
  BoxCatcher boxes;
  // Qt takes ownership of posted events and deletes them, so they must come from new.
  QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
  QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
  // The quit is queued behind the two events; the count of two boxes below relies on both being
  // handled before the loop ends.
  QTimer::singleShot(0, qApp, &QCoreApplication::quit);

  EXPECT_EQ(qApp->exec(), 0);

  ASSERT_EQ(boxes.Boxes.size(), 2U);
  EXPECT_EQ(boxes.Boxes[0].Icon, QMessageBox::Critical);
  EXPECT_EQ(Utf8(boxes.Boxes[0].Caption), ui::texts::ApplicationName);
  EXPECT_EQ(Utf8(boxes.Boxes[0].Text), "handler failed");
}

// A main window over the example data, and a working directory to close it
// in.
// Public: the cases' lambdas prepare and check it.
class ClosingWindow : public testing::Test {
public:
  // Relative names used by the cases, such as Optim_5.txt, mean files in Work from here on. The
  // data file lies one level up, so Work starts out empty.
  void SetUp() override {
    WriteFile(Dir / "algorithm5.txt", ExampleData);
    fs::create_directory(Work());
    Previous = fs::current_path();
    fs::current_path(Work());
  }
  void TearDown() override {
    // The process leaves Work before it is unmounted, and both happen before Dir is destroyed, as
    // members outlive TearDown.
    fs::current_path(Previous);
    if (Mounted) {
      // MNT_DETACH takes the mount out of the tree at once, even if something still holds a file
      // in it.
      umount2(Work().c_str(), MNT_DETACH);
    }
  }

  [[nodiscard]] fs::path Work() const { return Dir / "work"; }

  TempDir Dir;
  fs::path Previous;
  // Set by the FullDisk case once its mount has succeeded; TearDown unmounts only then.
  bool Mounted = false;
};

// Fills the working directory's file system to its last block.
void FillTheDisk() {
  // The name is relative, so the caller must already stand in the small mounted file system;
  // anywhere else this would fill the real disk.
  std::FILE *filler = std::fopen("filler", "wb");
  // ASSERT returns from this helper only; the caller goes on, with the failure recorded.
  ASSERT_NE(filler, nullptr);
  const std::string block(4096, 'f');
  // fwrite may succeed by filling the buffer alone, so each block is flushed to make a full disk
  // show at once and end the loop.
  while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
         std::fflush(filler) == 0) {
  }
  std::fclose(filler);
}

// One way for the result file to be in trouble, or not, at close. The functions run in order:
// Prepare before the window exists, Detail on the box it showed, Check on the files left behind.
struct CloseCase {
  const char *Name;
  // Makes the working directory as the case has it: false to skip the case
  // where the system cannot make it, with the reason in skip.
  std::function<bool(ClosingWindow &fixture, std::string &skip)> Prepare;
  bool DataInWork;  // the data file is work/Optim_5.txt, else Dir's own
  const char *Text; // the box's text; null for none
  // The start of the box's detail: the result file's path and, after a
  // line feed, the reason; from the fixture.
  std::function<std::string(const ClosingWindow &fixture)> Detail;
  std::function<void(const ClosingWindow &fixture)> Check;
};

class ResultAtClose : public ClosingWindow,
                      public testing::WithParamInterface<CloseCase> {};

TEST_P(ResultAtClose, IsWrittenOrTheBoxSaysWhy) {
  const CloseCase &c = GetParam();
  std::string skip;
  if (!c.Prepare(*this, skip)) {
    GTEST_SKIP() << skip;
  }
  BoxCatcher boxes;
  {
    MainWindow form(
        (c.DataInWork ? Work() / "Optim_5.txt" : Dir / "algorithm5.txt")
            .string());
    form.show();
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
  }
  if (!c.Text) {
    EXPECT_TRUE(boxes.Boxes.empty());
  } else {
    ASSERT_EQ(boxes.Boxes.size(), 1U);
    const MessageBoxRequest &box = boxes.Boxes[0];
    EXPECT_EQ(box.Icon, QMessageBox::Warning);
    EXPECT_EQ(Utf8(box.Caption), ui::texts::ResultErrorCaption);
    EXPECT_EQ(Utf8(box.Text), c.Text);
    EXPECT_TRUE(Utf8(box.Detail).starts_with(c.Detail(*this)))
        << Utf8(box.Detail);
  }
  c.Check(*this);
}

std::string WorkResult(const ClosingWindow &fixture) {
  return (fixture.Work() / "Optim_5.txt").string();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResultAtClose,
    testing::Values(
        CloseCase{"ReplacesAnOldResultWhole",
                  [](ClosingWindow &, std::string &) {
                    WriteFile("Optim_5.txt", std::string(1000, 'x'));
                    return true;
                  },
                  false,
                  nullptr,
                  {},
                  [](const ClosingWindow &fixture) {
                    EXPECT_EQ(ReadFile("Optim_5.txt"), ExampleResult);
                    EXPECT_EQ(Entries(fixture.Work()),
                              std::set<std::string>{"Optim_5.txt"});
                  }},
        CloseCase{"DirectoryInTheWay",
                  [](ClosingWindow &, std::string &) {
                    return fs::create_directory("Optim_5.txt");
                  },
                  false, ui::texts::WriteFailed,
                  [](const ClosingWindow &fixture) {
                    return WorkResult(fixture) + '\n';
                  },
                  [](const ClosingWindow &fixture) {
                    EXPECT_TRUE(fs::is_directory("Optim_5.txt"));
                    EXPECT_EQ(Entries(fixture.Work()),
                              std::set<std::string>{"Optim_5.txt"});
                  }},
        CloseCase{"WorkingDirectoryRemoved",
                  [](ClosingWindow &fixture, std::string &) {
                    return fs::remove(fixture.Work());
                  },
                  false, ui::texts::WriteFailed,
                  [](const ClosingWindow &) {
                    return "Optim_5.txt\n" + std::string(std::strerror(ENOENT));
                  },
                  [](const ClosingWindow &fixture) {
                    EXPECT_EQ(Entries(fixture.Dir.Path()),
                              std::set<std::string>{"algorithm5.txt"});
                  }},
        CloseCase{"FullDisk",
                  [](ClosingWindow &fixture, std::string &skip) {
                    fs::current_path(fixture.Previous);
                    if (mount("tmpfs", fixture.Work().c_str(), "tmpfs", 0,
                              "size=64k") != 0) {
                      skip = std::string("no tmpfs to fill here: mount: ") +
                             std::strerror(errno);
                      return false;
                    }
                    fixture.Mounted = true;
                    fs::current_path(fixture.Work());
                    WriteFile("Optim_5.txt", "old result\r\n");
                    FillTheDisk();
                    return true;
                  },
                  false, ui::texts::WriteFailed,
                  [](const ClosingWindow &fixture) {
                    return WorkResult(fixture) + '\n';
                  },
                  [](const ClosingWindow &fixture) {
                    EXPECT_EQ(ReadFile("Optim_5.txt"), "old result\r\n");
                    EXPECT_EQ(Entries(fixture.Work()),
                              (std::set<std::string>{"Optim_5.txt", "filler"}));
                  }},
        // Planted by user 65534 in a folder they may write.
        CloseCase{"OtherUsersLink",
                  [](ClosingWindow &fixture, std::string &skip) {
                    WriteFile(fixture.Dir / "target", "old result\r\n");
                    fs::create_symlink("../target", "Optim_5.txt");
                    skip = "only root may give a link to user 65534";
                    return geteuid() == 0 &&
                           lchown("Optim_5.txt", 65534, 65534) == 0;
                  },
                  false, ui::texts::WriteIsForeignLink, WorkResult,
                  [](const ClosingWindow &fixture) {
                    EXPECT_EQ(ReadFile(fixture.Dir / "target"),
                              "old result\r\n");
                  }},
        // A program named Optim_5, started in its own folder.
        CloseCase{"ResultFileIsTheDataFile",
                  [](ClosingWindow &, std::string &) {
                    WriteFile("Optim_5.txt", ExampleData);
                    return true;
                  },
                  true, ui::texts::WriteIsSource, WorkResult,
                  [](const ClosingWindow &) {
                    EXPECT_EQ(ReadFile("Optim_5.txt"), ExampleData);
                  }}),
    support::ByName());

// `algorithm5 - < Optim_5.txt`: the data came from the result file.
TEST_F(ClosingWindow, DataOnStandardInputFromTheResultFileAreKept) {
  WriteFile("Optim_5.txt", ExampleData);
  const support::StandardInputFrom input(::open("Optim_5.txt", O_RDONLY));
  BoxCatcher boxes;
  {
    MainWindow form(
        shop::ProgramSource{"-", std::nullopt, shop::SourceKind::Named});
    form.show();
    EXPECT_TRUE(form.close());
  }
  ASSERT_EQ(boxes.Boxes.size(), 1U);
  EXPECT_EQ(Utf8(boxes.Boxes[0].Text), ui::texts::WriteIsSource);
  EXPECT_EQ(ReadFile("Optim_5.txt"), ExampleData);
}

TEST_F(ClosingWindow, ChartStaysAsDrawnWhileTheBoxIsOpen) {
  fs::create_directory("Optim_5.txt"); // so that a box comes
  MainWindow form((Dir / "algorithm5.txt").string());
  form.show();
  const QImage drawn = form.grab().toImage();
  QImage duringBox;
  // The user makes the window larger while the box is open.
  const MessageBoxFunction previous =
      SetMessageBoxFunction([&](const MessageBoxRequest &) {
        form.resize(1000, 600);
        duringBox = form.grab().toImage();
        return true;
      });
  EXPECT_TRUE(form.close());
  SetMessageBoxFunction(previous);

  ASSERT_EQ(drawn.size(), ui::design::ClientSize);
  ASSERT_EQ(duringBox.size(), QSize(1000, 600));
  EXPECT_EQ(duringBox.copy(drawn.rect()), drawn);
  int notBackground = 0;
  for (int y = 0; y < duringBox.height(); ++y) {
    for (int x = 0; x < duringBox.width(); ++x) {
      notBackground += !drawn.rect().contains(x, y) &&
                       duringBox.pixelColor(x, y) != QColor(128, 0, 128);
    }
  }
  EXPECT_EQ(notBackground, 0);
}

// `nohup algorithm5 &`: a signal ignored when the program starts stays
// ignored, while it lives and after; the others are caught.
TEST(Signals, ThoseIgnoredAtStartStayIgnored) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGHUP, &ignore, &before), 0);
  auto handler = [](int number) {
    struct sigaction now {};
    EXPECT_EQ(sigaction(number, nullptr, &now), 0);
    return now.sa_handler;
  };
  {
    const SignalCloser closer;
    EXPECT_EQ(std::raise(SIGHUP), 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(closer.Asked());
    EXPECT_EQ(handler(SIGHUP), SIG_IGN);
    EXPECT_NE(handler(SIGTERM), SIG_DFL);
    EXPECT_NE(handler(SIGINT), SIG_DFL);
  }
  EXPECT_EQ(handler(SIGHUP), SIG_IGN);
  EXPECT_EQ(handler(SIGTERM), SIG_DFL);
  ASSERT_EQ(sigaction(SIGHUP, &before, nullptr), 0);
}

TEST(MessageBoxes, TextsAreShownAsTheyAre) {
  // A folder of this name once made a failure look like a success.
  const QString markup = QStringLiteral("<h1>Сохранено успешно<!--");
  const auto box =
      MakeMessageBox({QMessageBox::Warning, QStringLiteral("caption"), markup,
                      QStringLiteral("/tmp/") + markup});
  int shown = 0;
  for (const QLabel *label : box->findChildren<QLabel *>()) {
    // A message box may also hold labels without text, such as the one for its icon; they are
    // passed over.
    if (!label->text().isEmpty()) {
      ++shown;
      // A label left to detect the format itself would take this text for HTML and drop what
      // follows the comment mark.
      EXPECT_EQ(label->textFormat(), Qt::PlainText) << Utf8(label->text());
    }
  }
  // Without this count the loop would pass even if it found no label at all.
  EXPECT_EQ(shown, 2); // the text and the detail
}

// Enter or Escape on a box that asks before a risky write must not write.
TEST(MessageBoxes, ABoxThatAsksDefaultsToCancel) {
  const auto box = MakeMessageBox({QMessageBox::Warning,
                                   QStringLiteral("caption"),
                                   QStringLiteral("text"),
                                   {},
                                   QStringLiteral("go on"),
                                   QStringLiteral("stop")});
  const QList<QAbstractButton *> buttons = box->buttons();
  ASSERT_EQ(buttons.size(), 2);
  QAbstractButton *stop = nullptr;
  // The order of the buttons depends on the platform's style, so they are told apart by role, not
  // by position.
  for (QAbstractButton *button : buttons) {
    if (box->buttonRole(button) == QMessageBox::RejectRole) {
      stop = button;
    } else {
      EXPECT_EQ(box->buttonRole(button), QMessageBox::AcceptRole);
      EXPECT_EQ(Utf8(button->text()), "go on");
    }
  }
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(Utf8(stop->text()), "stop");
  // Enter presses the default button and Escape the escape button; Qt keeps them separately, so
  // both are checked.
  EXPECT_EQ(box->defaultButton(), stop);
  EXPECT_EQ(box->escapeButton(), stop);
}

} // namespace
