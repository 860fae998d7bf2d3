// The real program as a user runs it: on an X display with a window
// manager, from a folder of its own, started in another working directory.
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

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ui::texts::DataErrorCaption;
using ui::texts::MainCaption;

// Generous: a sanitized build on a busy machine starts slowly.
constexpr auto WindowTimeout = 120s;

const QColor Purple(128, 0, 128);
const QColor Blue(0, 0, 255);

class Program : public testing::Test {
protected:
  void SetUp() override {
    fs::create_directory(Bin());
    fs::create_directory(Work());
    fs::copy_file(ALGORITHM5_PROGRAM, Bin() / "algorithm5");
  }
  [[nodiscard]] fs::path Bin() const { return Dir / "bin"; }
  [[nodiscard]] fs::path Work() const { return Dir / "work"; }

  // Starts the program of folder bin in work, calls whileOpen once its
  // window is there, closes it, and waits for the end.
  void
  RunAndClose(const fs::path &bin, const fs::path &work,
              const std::function<void(const std::string &)> &whileOpen = {}) {
    auto program =
        Display.Start({(bin / "algorithm5").string()}, work.string());
    const auto window = Display.WaitForWindow(MainCaption, WindowTimeout);
    ASSERT_TRUE(window) << "no window captioned " << MainCaption;
    if (whileOpen) {
      whileOpen(*window);
    }
    Display.Close(*window);
    EXPECT_EQ(program->WaitForExit(WindowTimeout), 0);
  }

  TempDir Dir;
  x11::X11Session Display;
};

TEST_F(Program, ShowsTheChartAndWritesTheResultWhenClosed) {
  WriteFile(Bin() / "algorithm5.txt", ExampleData);
  auto program =
      Display.Start({(Bin() / "algorithm5").string()}, Work().string());
  const auto window = Display.WaitForWindow(MainCaption, WindowTimeout);
  ASSERT_TRUE(window) << "no window captioned " << MainCaption;

  const QImage shot = Display.ScreenshotWhen(
      *window,
      [](const QImage &image) {
        return image.pixelColor(0, 0) == Purple &&
               image.pixelColor(25, 10) == Blue;
      },
      WindowTimeout);
  ASSERT_EQ(shot.size(), ui::design::ClientSize);
  // Background, axis, row lines and the first bar (part 1 on machine 1
  // over 0-3: x 25 to 248, up to y 370).
  EXPECT_EQ(shot.pixelColor(857, 463), Purple);
  EXPECT_EQ(shot.pixelColor(25, 443), Blue);
  EXPECT_EQ(shot.pixelColor(700, 444), Blue);
  EXPECT_EQ(shot.pixelColor(700, 296), Blue);
  EXPECT_EQ(shot.pixelColor(700, 148), Blue);
  EXPECT_EQ(shot.pixelColor(843, 444), Purple);
  EXPECT_EQ(shot.pixelColor(100, 370), Blue);
  EXPECT_EQ(shot.pixelColor(100, 369), Purple);
  EXPECT_EQ(shot.pixelColor(248, 400), Blue);
  EXPECT_EQ(shot.pixelColor(249, 400), Purple);

  Display.Close(*window);
  EXPECT_EQ(program->WaitForExit(WindowTimeout), 0);
  EXPECT_EQ(ReadFile(Work() / "Optim_5.txt"), ExampleResult);
  EXPECT_FALSE(fs::exists(Bin() / "Optim_5.txt"));
}

TEST_F(Program, MissingDataFileShowsTheBoxAndEndsOnEnter) {
  auto program =
      Display.Start({(Bin() / "algorithm5").string()}, Work().string());
  const auto box = Display.WaitForWindow(DataErrorCaption, WindowTimeout);
  ASSERT_TRUE(box) << "no box captioned " << DataErrorCaption;
  for (const x11::Window &window : Display.Windows()) {
    EXPECT_NE(window.Caption, MainCaption);
  }

  Display.PressKey(*box, "Return");
  EXPECT_EQ(program->WaitForExit(WindowTimeout), 0);
  EXPECT_TRUE(fs::is_empty(Work()));
}

// What task bars and window lists read of the window: its icon name in
// both properties, the old one as Qt writes WM_NAME; its class in ASCII, as
// a STRING property must be.
TEST_F(Program, WindowGivesItsNamesAndClass) {
  WriteFile(Bin() / "algorithm5.txt", ExampleData);
  RunAndClose(Bin(), Work(), [this](const std::string &window) {
    EXPECT_EQ(Display.Property(window, "_NET_WM_ICON_NAME"),
              "_NET_WM_ICON_NAME = \"Алгоритм 5\"\n");
    EXPECT_EQ(Display.Property(window, "WM_ICON_NAME"),
              "WM_ICON_NAME = \"Алгоритм 5\"\n");
    EXPECT_EQ(Display.Property(window, "WM_CLASS"),
              "WM_CLASS = \"algorithm5\", \"algorithm5\"\n");
    EXPECT_EQ(Display.Property(window, "_NET_WM_NAME"),
              "_NET_WM_NAME = \"" + std::string(MainCaption) + "\"\n");
  });
}

// Which of the two folders has a name that is not UTF-8.
struct FolderCase {
  const char *Name;
  bool ProgramFolder; // else the working directory
};

class FolderNames : public Program,
                    public testing::WithParamInterface<FolderCase> {};

TEST_P(FolderNames, ReadsTheDataAndWritesTheResult) {
  // "Алг" in Windows-1251.
  const fs::path odd = Dir / "\xC0\xEB\xE3";
  fs::create_directory(odd);
  const bool programFolder = GetParam().ProgramFolder;
  const fs::path bin = programFolder ? odd : Bin();
  const fs::path work = programFolder ? Work() : odd;
  if (programFolder) {
    fs::copy_file(ALGORITHM5_PROGRAM, bin / "algorithm5");
  }
  WriteFile(bin / "algorithm5.txt", ExampleData);

  RunAndClose(bin, work);
  EXPECT_EQ(ReadFile(work / "Optim_5.txt"), ExampleResult);
}

INSTANTIATE_TEST_SUITE_P(Cases, FolderNames,
                         testing::Values(FolderCase{"ProgramFolder", true},
                                         FolderCase{"WorkingFolder", false}),
                         support::ByName());

} // namespace
