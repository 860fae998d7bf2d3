// The chart's commands, reload and the close by signal, in the real
// program on an X display: keys typed into its window, files changed under
// it, signals sent to it.
#include "chart_colors.h"
#include "child_process.h"
#include "example_data.h"
#include "files.h"
#include "form_design.h"
#include "param_name.h"
#include "temp_dir.h"
#include "ui_texts.h"
#include "x11_session.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Generous: a sanitized build on a busy machine starts slowly.
constexpr auto Timeout = 120s;
// Longer than a change of the data file takes to be seen.
constexpr auto DataWatcherSettles = 1s;

using support::Blue;
using support::Purple;
using support::Yellow;

// Which chart the window shows: the example's three rows, or two.
bool ThreeRows(const QImage &shot) {
  return shot.size() == ui::design::ClientSize &&
         shot.pixelColor(700, 148) == Blue &&
         shot.pixelColor(700, 222) == Purple;
}
bool TwoRows(const QImage &shot) {
  return shot.size() == ui::design::ClientSize &&
         shot.pixelColor(700, 148) == Purple &&
         shot.pixelColor(700, 222) == Blue;
}

std::set<std::string> Entries(const fs::path &dir) {
  std::set<std::string> names;
  for (const fs::directory_entry &entry : fs::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The program in a folder of its own (bin, unless told otherwise) over the
// example, started in work.
class Document : public testing::Test {
protected:
  void SetUp() override {
    fs::create_directory(Work());
    UseProgramFolder(Dir / "bin");
  }
  void UseProgramFolder(const fs::path &bin) {
    Bin = bin;
    fs::create_directory(Bin);
    fs::copy_file(ALGORITHM5_PROGRAM, Bin / "algorithm5",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(ALGORITHM5_PAPER_MODULE, Bin / "libalgorithm5_paper.so",
                  fs::copy_options::overwrite_existing);
    WriteFile(Data(), ExampleData);
  }
  [[nodiscard]] fs::path Work() const { return Dir / "work"; }
  [[nodiscard]] fs::path Data() const { return Bin / "algorithm5.txt"; }

  // Its errors to stderrFd where one is given; started through the command
  // in front (none: directly); its settings (the recent files) in a folder
  // of the test's.
  void StartProgram(int stderrFd = -1, std::vector<std::string> front = {}) {
    front.push_back((Bin / "algorithm5").string());
    Program = Display.Start(front, Work().string(),
                            {"XDG_CONFIG_HOME=" + Config().string()}, stderrFd);
  }
  [[nodiscard]] fs::path Config() const { return Dir / "config"; }
  // Starts the program and waits for its window, drawn.
  void Start(int stderrFd = -1, std::vector<std::string> front = {}) {
    StartProgram(stderrFd, std::move(front));
    Window = WaitFor(ui::texts::MainCaption);
    ASSERT_FALSE(Window.empty());
    ASSERT_TRUE(ShowsSoon(ThreeRows));
  }
  // The window of this caption, once it is there; empty (and a failure)
  // when it does not come.
  std::string WaitFor(const char *caption) {
    const auto window = Display.WaitForWindow(caption, Timeout);
    EXPECT_TRUE(window) << "no window captioned " << caption;
    return window.value_or("");
  }
  bool ShowsSoon(bool (*chart)(const QImage &)) {
    return chart(Display.ScreenshotWhen(Window, chart, Timeout));
  }
  // The watch on the data file starts a quarter of a second after the
  // window and looks at the file once then: a change made later is one
  // the watch must see.
  static void WaitForTheWatch() { std::this_thread::sleep_for(1s); }
  // An edit once the watch looks, shown; then closed, its result written.
  void FollowsAnEditAndCloses() {
    WaitForTheWatch();
    WriteFile(Data(), TwoRowsData);
    EXPECT_TRUE(ShowsSoon(TwoRows));
    Press("ctrl+q");
    ExpectEndsWith(0);
    EXPECT_EQ(ReadFile(Work() / "Optim_5.txt"), TwoRowsResult);
  }
  void Press(const std::string &key) { Display.PressKey(Window, key); }
  void ExpectEndsWith(int status) {
    EXPECT_EQ(Program->WaitForExit(Timeout), status);
  }

  TempDir Dir;
  fs::path Bin;
  x11::X11Session Display;
  std::unique_ptr<support::ChildProcess> Program;
  std::string Window;
};

TEST_F(Document, FollowsEditsQuietlyKeepsTheLastGoodDataAndFollowsRenames) {
  support::Pipe errors;
  Start(errors.Write());
  errors.CloseWrite();
  WaitForTheWatch();
  // As editors save: a new file renamed over the old one.
  WriteFile(Bin / "algorithm5.txt.new", TwoRowsData);
  fs::rename(Bin / "algorithm5.txt.new", Data());
  ASSERT_TRUE(ShowsSoon(TwoRows)) << "no reload after a rename";

  // A faulty edit, in place: no box over the editor, the last good chart.
  WriteFile(Data(), "1 0\n0 3\n>\n 1 1\n");
  EXPECT_FALSE(Display.WaitForWindow(ui::texts::DataErrorCaption, 3s))
      << "a box came up over the editor";
  EXPECT_TRUE(ShowsSoon(TwoRows));
  // Asked for, the reload says what is wrong.
  Press("F5");
  const std::string box = WaitFor(ui::texts::DataErrorCaption);
  ASSERT_FALSE(box.empty());
  Display.PressKey(box, "Return");
  // Where the box stood, the window draws again once it is gone.
  EXPECT_TRUE(ShowsSoon(TwoRows));

  // Closed while the file is faulty: the result of the chart shown.
  Display.Close(Window);
  ExpectEndsWith(0);
  EXPECT_EQ(ReadFile(Work() / "Optim_5.txt"), TwoRowsResult);
  // The fault on standard error once, as the box words it.
  EXPECT_EQ(support::ReadToEnd(errors.Read(), Timeout).value(),
            "Не указано время обработки 2 детали на 1 станке.\n" +
                Data().string() + ", строка 4\n");
}

// As if the command line had named it: the chart, the watch on the file
// (and no more on the one before), the result at close; and it is
// remembered among the recent files.
TEST_F(Document, AFileOpenedByItsTypedPathIsShownWatchedAndRemembered) {
  const fs::path shop = Dir / "shop.txt";
  WriteFile(shop, TwoRowsData);
  Start();
  Press("ctrl+o");
  const std::string dialog = WaitFor(ui::texts::OpenCaption);
  ASSERT_FALSE(dialog.empty());
  Display.Type(dialog, shop.string());
  Display.PressKey(dialog, "Return");
  ASSERT_TRUE(ShowsSoon(TwoRows));

  // A fault in the file shown before would bring its box, were it watched.
  WriteFile(Data(), "1 0\n0 3\n>\n 1 1\n");
  WriteFile(shop, ExampleData);
  ASSERT_TRUE(ShowsSoon(ThreeRows)) << "no reload of the file opened";
  std::this_thread::sleep_for(DataWatcherSettles);
  for (const x11::Window &window : Display.Windows()) {
    EXPECT_NE(window.Caption, ui::texts::DataErrorCaption);
  }

  Press("ctrl+q");
  ExpectEndsWith(0);
  EXPECT_EQ(ReadFile(Work() / "Optim_5.txt"), ExampleResult);
  EXPECT_NE(
      ReadFile(Config() / "algorithm5/algorithm5.conf").find(shop.string()),
      std::string::npos);
}

// A file manager's drop. The drop is over before the file is read, so that
// a box about a faulty file does not hold the program it came from.
TEST_F(Document, ADroppedFileIsShownAndAFaultyOneKeepsTheChart) {
  const fs::path faulty = Dir / "faulty.txt";
  const fs::path shop = Dir / "\xC0\xEB\xE3.txt"; // not UTF-8
  WriteFile(faulty, "1 0\n0 3\n>\n 1 1\n");
  WriteFile(shop, TwoRowsData);
  Start();
  const auto drop = [this](const fs::path &file) {
    return support::RunToEnd({ALGORITHM5_XDND_DROP, Window, file.string()},
                             {Display.Environment(), {}}, Timeout);
  };

  const support::Outcome first = drop(faulty);
  EXPECT_EQ(first.Status, 0) << first.Stderr;
  const std::string box = WaitFor(ui::texts::DataErrorCaption);
  ASSERT_FALSE(box.empty());
  Display.PressKey(box, "Return");
  EXPECT_TRUE(ShowsSoon(ThreeRows));

  const support::Outcome dropped = drop(shop);
  EXPECT_EQ(dropped.Status, 0) << dropped.Stderr;
  ASSERT_TRUE(ShowsSoon(TwoRows));
  Press("ctrl+q");
  ExpectEndsWith(0);
  EXPECT_EQ(ReadFile(Work() / "Optim_5.txt"), TwoRowsResult);
}

TEST_F(Document, FollowsEditsInAFolderNamedInAnotherEncoding) {
  UseProgramFolder(Dir / "\xC0\xEB\xE3"); // "Алг" in Windows-1251
  Start();
  FollowsAnEditAndCloses();
}

// A folder that may be passed through but not read cannot be watched: the
// window looks at the file once a second instead.
TEST_F(Document, FollowsEditsByLookingWhereTheFolderCannotBeWatched) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "needs root, to start the program as another user";
  }
  const auto through = fs::perms::owner_all | fs::perms::others_exec;
  fs::permissions(Dir.Path(), through);
  fs::permissions(Bin, through);
  fs::permissions(Work(), fs::perms::all);
  Start(-1, {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  FollowsAnEditAndCloses();
}

TEST_F(Document, CtrlCCopiesTheChartAndCtrlWCloses) {
  Start();
  const QImage shown = Display.Screenshot(Window);
  Press("ctrl+c");
  std::vector<std::string> env = support::InheritedEnvironment();
  std::erase_if(env, [](const std::string &entry) {
    return entry.starts_with("DISPLAY=");
  });
  env.push_back("DISPLAY=" + Display.Display());
  const support::Outcome pasted = support::RunToEnd(
      {"xclip", "-selection", "clipboard", "-t", "image/png", "-o"}, {env, {}},
      Timeout);
  ASSERT_EQ(pasted.Status, 0) << pasted.Stderr;
  const QImage copied =
      QImage::fromData(reinterpret_cast<const uchar *>(pasted.Stdout.data()),
                       static_cast<int>(pasted.Stdout.size()), "PNG");
  EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), shown);

  Press("ctrl+w");
  ExpectEndsWith(0);
  EXPECT_EQ(ReadFile(Work() / "Optim_5.txt"), ExampleResult);
}

// The guess mode through the real window: G, then a wrong and a right
// answer by their digits (at 0 machine 1 takes part 3, at 4 part 2), the
// score in the caption.
TEST_F(Document, GuessModeKeepsItsScoreInTheCaption) {
  WriteFile(Data(), TieBreakData);
  Start();
  Press("ctrl+t");
  const std::string steps = WaitFor(ui::texts::StepsCaption);
  ASSERT_FALSE(steps.empty());
  Display.PressKey(steps, "g");
  EXPECT_FALSE(WaitFor("Пошаговое построение — Счёт: 0 из 0").empty());
  Display.PressKey(steps, "1");
  EXPECT_FALSE(WaitFor("Пошаговое построение — Счёт: 0 из 1").empty());
  Display.PressKey(steps, "2");
  EXPECT_FALSE(WaitFor("Пошаговое построение — Счёт: 1 из 2").empty());
  Display.Close(steps);
  Press("ctrl+q");
  ExpectEndsWith(0);
  EXPECT_TRUE(fs::exists(Work() / "Optim_5.txt"));
}

TEST_F(Document, CtrlTShowsTheStepsAndTheKeysMoveThem) {
  Start();
  const QImage shown = Display.Screenshot(Window);
  Press("ctrl+t");
  const std::string steps = WaitFor(ui::texts::StepsCaption);
  ASSERT_FALSE(steps.empty());
  // The chart fills the window's top, in the chart's colours.
  const auto drawn = [](const QImage &shot) {
    return shot.pixelColor(shot.width() / 2, 40) == Purple;
  };
  const QImage first = Display.ScreenshotWhen(steps, drawn, Timeout);
  ASSERT_TRUE(drawn(first));
  const auto after = [&](const std::string &key) {
    Display.PressKey(steps, key);
    return [&first](const QImage &shot) { return shot != first; };
  };
  EXPECT_NE(Display.ScreenshotWhen(steps, after("Right"), Timeout), first);
  Display.PressKey(steps, "Home");
  EXPECT_EQ(Display.ScreenshotWhen(
                steps, [&first](const QImage &shot) { return shot == first; },
                Timeout),
            first);
  EXPECT_NE(Display.ScreenshotWhen(steps, after("End"), Timeout), first);

  // Gone again, it leaves the main window's chart and its result as they
  // were.
  Display.Close(steps);
  EXPECT_EQ(Display.ScreenshotWhen(
                Window, [&shown](const QImage &shot) { return shot == shown; },
                Timeout),
            shown);
  Press("ctrl+q");
  ExpectEndsWith(0);
  EXPECT_EQ(ReadFile(Work() / "Optim_5.txt"), ExampleResult);
}

// What a spreadsheet takes from the same copy: the table as text.
TEST_F(Document, CtrlCPutsTheTableAsTextBesideTheImage) {
  Start();
  Press("ctrl+c");
  const auto paste = [this](const char *type) {
    return support::RunToEnd(
        {"xclip", "-selection", "clipboard", "-t", type, "-o"},
        {Display.Environment(), {}}, Timeout);
  };
  const support::Outcome targets = paste("TARGETS");
  ASSERT_EQ(targets.Status, 0) << targets.Stderr;
  EXPECT_NE(targets.Stdout.find("image/png\n"), std::string::npos);
  const support::Outcome text = paste("text/plain");
  ASSERT_EQ(text.Status, 0) << text.Stderr;
  EXPECT_EQ(text.Stdout,
            "Деталь\tШаг\tСтанок\tНачало\tОкончание\tДлительность\n"
            "1\t1\t1\t0\t3\t3\n3\t2\t1\t3\t7\t4\n2\t3\t1\t7\t9\t2\n"
            "2\t1\t2\t0\t5\t5\n1\t2\t2\t5\t7\t2\n3\t3\t2\t7\t8\t1\n"
            "3\t1\t3\t0\t3\t3\n2\t2\t3\t5\t6\t1\n1\t3\t3\t7\t11\t4\n");
  Press("ctrl+q");
  ExpectEndsWith(0);
}

// A spreadsheet's copy pasted with Ctrl+V is shown, and its result is
// the one written at close; the data file beside the program is left as
// it was, and F5 does not bring it back.
TEST_F(Document, CtrlVShowsTheClipboardsTableAndItsResultAtClose) {
  const fs::path copied = Dir / "copied.txt";
  WriteFile(copied, "\tКорпус\tВал\nТокарный\t4\t0\nФрезерный\t0\t0\n"
                    "Шлифовальный\t0\t2\n>\n\t1\t3\n");
  Start();
  // xclip holds the clipboard until it is ended with the test.
  support::ChildProcess clipboard(
      {"xclip", "-selection", "clipboard", "-quiet", "-i", copied.string()},
      {Display.Environment(), {}, -1, support::Closed, support::Closed});
  const auto held = [this, &copied] {
    const support::Outcome out =
        support::RunToEnd({"xclip", "-selection", "clipboard", "-o"},
                          {Display.Environment(), {}}, Timeout);
    return out.Status == 0 && out.Stdout == ReadFile(copied);
  };
  const auto deadline = std::chrono::steady_clock::now() + Timeout;
  while (!held() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(50ms);
  }
  Press("ctrl+v");
  // A table opens in the readable view; the classic picture is the one
  // TwoRows knows.
  Press("ctrl+g");
  ASSERT_TRUE(ShowsSoon(TwoRows));
  Press("F5");
  std::this_thread::sleep_for(DataWatcherSettles);
  EXPECT_TRUE(TwoRows(Display.Screenshot(Window)));
  Press("ctrl+q");
  ExpectEndsWith(0);
  EXPECT_EQ(ReadFile(Work() / "Optim_5.txt"), TwoRowsResult);
  EXPECT_EQ(ReadFile(Data()), ExampleData);
}

TEST_F(Document, CtrlSSavesAnSvgThroughTheDialogs) {
  Start();
  Press("ctrl+s");
  const std::string dialog = WaitFor(ui::texts::SaveChartCaption);
  ASSERT_FALSE(dialog.empty());
  // Into the file name field, where the dialog opens in the working
  // directory; then the size dialog, its window's size offered.
  Display.Type(dialog, "chart.svg");
  Display.PressKey(dialog, "Return");
  const std::string size = WaitFor(ui::texts::SizeDialogCaption);
  ASSERT_FALSE(size.empty());
  Display.PressKey(size, "Return");
  // Renamed into place whole: once there, it is complete.
  for (const auto end = std::chrono::steady_clock::now() + Timeout;
       !fs::exists(Work() / "chart.svg") &&
       std::chrono::steady_clock::now() < end;) {
    std::this_thread::sleep_for(50ms);
  }
  const std::string svg = ReadFile(Work() / "chart.svg");
  EXPECT_NE(svg.find("viewBox=\"0 0 858 464\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  Press("ctrl+q");
  ExpectEndsWith(0);
}

struct ModuleCase {
  const char *Name;
  void (*Damage)(const fs::path &module);
};

class DamagedModule : public Document,
                      public testing::WithParamInterface<ModuleCase> {};

// Not a crash at the first print (a truncated module ended the program
// with a bus error, and its result with it): a box, and the rest as before.
TEST_P(DamagedModule, SvgAndPrintingSaySoAndTheRestGoesOn) {
  GetParam().Damage(Bin / "libalgorithm5_paper.so");
  Start();
  Press("ctrl+p");
  const std::string box = WaitFor(ui::texts::PaperUnavailableCaption);
  ASSERT_FALSE(box.empty());
  Display.PressKey(box, "Return");
  // The rest goes on as before.
  Press("ctrl+q");
  ExpectEndsWith(0);
  EXPECT_EQ(ReadFile(Work() / "Optim_5.txt"), ExampleResult);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedModule,
    testing::Values(ModuleCase{"Missing",
                               [](const fs::path &module) {
                                 fs::remove(module);
                               }},
                    ModuleCase{"Truncated",
                               [](const fs::path &module) {
                                 fs::resize_file(module,
                                                 fs::file_size(module) / 2);
                               }},
                    ModuleCase{"WritableByAll",
                               [](const fs::path &module) {
                                 fs::permissions(module, fs::perms(0666));
                               }}),
    support::ByName());

// A plan changed by hand, in the real window: a click and Alt+Left, undo,
// a drag, a drag refused; the close asks, Escape keeps the window, and a
// signal then closes it without a question, the result file the rule's.
TEST_F(Document, APlanChangedByHandAsksAtTheCloseButNotAtASignal) {
  Start();
  // Under the chart, where the line of a plan changed by hand comes.
  const auto edited = [](const QImage &shot) {
    return shot.size() == ui::design::ClientSize &&
           shot.pixelColor(700, 458) != Purple;
  };
  // The rule's three rows again, the operation still chosen.
  const auto unedited = [&edited](const QImage &shot) {
    return ThreeRows(shot) && !edited(shot);
  };
  // Part 3 on machine 2, a place earlier.
  Display.Click(Window, {580, 260});
  Press("alt+Left");
  ASSERT_TRUE(edited(Display.ScreenshotWhen(Window, edited, Timeout)));
  Press("ctrl+z");
  ASSERT_TRUE(unedited(Display.ScreenshotWhen(Window, unedited, Timeout)));
  // The same by a drag, to time 5.5.
  Display.Drag(Window, {580, 260}, {434, 260});
  ASSERT_TRUE(edited(Display.ScreenshotWhen(Window, edited, Timeout)));
  // Part 1 on machine 3 first there would close a circle: refused, so one
  // undo gives the rule's again, and a redo the drag's.
  Display.Drag(Window, {700, 110}, {30, 110});
  Press("ctrl+z");
  ASSERT_TRUE(unedited(Display.ScreenshotWhen(Window, unedited, Timeout)));
  Press("ctrl+shift+z");
  ASSERT_TRUE(edited(Display.ScreenshotWhen(Window, edited, Timeout)));

  Press("ctrl+q");
  const std::string question = WaitFor(ui::texts::UnsavedPlanCaption);
  ASSERT_FALSE(question.empty());
  Display.PressKey(question, "Escape");
  std::this_thread::sleep_for(DataWatcherSettles);
  EXPECT_FALSE(Display.WaitForWindow(ui::texts::MainCaption, Timeout)->empty());
  EXPECT_FALSE(fs::exists(Work() / "Optim_5.txt"));
  ASSERT_EQ(kill(Program->Pid(), SIGTERM), 0);
  ExpectEndsWith(0);
  EXPECT_EQ(ReadFile(Work() / "Optim_5.txt"), ExampleResult);
  EXPECT_EQ(Entries(Work()), std::set<std::string>{"Optim_5.txt"});
}

// The same hand in the readable view: a drag from a bar moves it, Alt+Left
// too, and the moved ones are framed in the marks' yellow meanwhile.
TEST_F(Document, ThePlanByHandWorksInTheReadableView) {
  Start();
  Press("ctrl+g");
  const auto readable = [](const QImage &shot) {
    return shot.pixelColor(1, 1) == QColor(Qt::white);
  };
  ASSERT_TRUE(readable(Display.ScreenshotWhen(Window, readable, Timeout)));
  const auto marked = [](const QImage &shot) {
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) {
        if (shot.pixelColor(x, y) == Yellow) {
          return true;
        }
      }
    }
    return false;
  };
  const auto unmarked = [&](const QImage &shot) {
    return readable(shot) && !marked(shot);
  };
  // Part 3 on machine 2, from 7 to 8, dragged to time 5.5.
  const QPoint partThree(585, 125);
  Display.Drag(Window, partThree, {433, 125});
  ASSERT_TRUE(marked(Display.ScreenshotWhen(Window, marked, Timeout)));
  Press("ctrl+z");
  ASSERT_TRUE(unmarked(Display.ScreenshotWhen(Window, unmarked, Timeout)));
  Display.Click(Window, partThree);
  Press("alt+Left");
  ASSERT_TRUE(marked(Display.ScreenshotWhen(Window, marked, Timeout)));
  Press("ctrl+z");
  ASSERT_TRUE(unmarked(Display.ScreenshotWhen(Window, unmarked, Timeout)));
  ASSERT_EQ(kill(Program->Pid(), SIGTERM), 0);
  ExpectEndsWith(0);
  EXPECT_EQ(ReadFile(Work() / "Optim_5.txt"), ExampleResult);
}

struct SignalCase {
  const char *Name;
  int Number;
};

class Signal : public Document,
               public testing::WithParamInterface<SignalCase> {};

TEST_P(Signal, ClosesTheWindowAndWritesTheResult) {
  Start();
  ASSERT_EQ(kill(Program->Pid(), GetParam().Number), 0);
  ExpectEndsWith(0);
  EXPECT_EQ(ReadFile(Work() / "Optim_5.txt"), ExampleResult);
  EXPECT_EQ(Entries(Work()), std::set<std::string>{"Optim_5.txt"});
}

INSTANTIATE_TEST_SUITE_P(Cases, Signal,
                         testing::Values(SignalCase{"Term", SIGTERM},
                                         SignalCase{"Interrupt", SIGINT},
                                         SignalCase{"HangUp", SIGHUP}),
                         support::ByName());

// A logout or a kill waits for no one: no box, the box's words on one line
// of standard error, and the end at once.
TEST_F(Document, ASignalWhereTheResultCannotBeWrittenEndsAtOnceWithALine) {
  fs::create_directory(Work() / "Optim_5.txt");
  support::Pipe errors;
  Start(errors.Write());
  errors.CloseWrite();
  ASSERT_EQ(kill(Program->Pid(), SIGTERM), 0);
  ExpectEndsWith(1);
  const std::string line = support::ReadToEnd(errors.Read(), Timeout).value();
  const std::string start = std::string(ui::texts::WriteFailed) + ' ' +
                            (Work() / "Optim_5.txt").string() + ": ";
  EXPECT_TRUE(line.starts_with(start)) << line;
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
  EXPECT_TRUE(line.ends_with('\n')) << line;
}

// The user's close keeps its box; a signal then ends it, and the program.
TEST_F(Document, ASignalEndsTheBoxOfTheUsersClose) {
  fs::create_directory(Work() / "Optim_5.txt");
  Start();
  Press("ctrl+q");
  ASSERT_FALSE(WaitFor(ui::texts::ResultErrorCaption).empty());
  ASSERT_EQ(kill(Program->Pid(), SIGTERM), 0);
  ExpectEndsWith(1);
}

TEST_F(Document, ASignalDuringTheStartUpBoxEndsTheProgram) {
  fs::remove(Data());
  StartProgram();
  ASSERT_FALSE(WaitFor(ui::texts::DataErrorCaption).empty());
  ASSERT_EQ(kill(Program->Pid(), SIGTERM), 0);
  ExpectEndsWith(0);
  EXPECT_TRUE(fs::is_empty(Work()));
}

} // namespace
