// The installed program, as a user gets it: installed into a prefix of its
// own (with a space in it, as home folders may have), started from the menu
// entry's link under X, and uninstalled again.
#include "child_process.h"
#include "example_data.h"
#include "files.h"
#include "temp_dir.h"
#include "ui_texts.h"
#include "x11_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ui::texts::MainCaption;

// Generous: a sanitized build on a busy machine starts slowly.
constexpr auto Timeout = 120s;

// What the install writes, relative to the prefix; the data file is not
// among them, as it is the user's once there.
const std::vector<std::string> InstalledFiles = {
    "lib/algorithm5/algorithm5",
    "lib/algorithm5/libalgorithm5_paper.so",
    "lib/algorithm5/libalgorithm5_solver.so",
    "lib/algorithm5/examples/far_from_optimal.txt",
    "lib/algorithm5/examples/ft06.txt",
    "lib/algorithm5/examples/week.txt",
    "bin/algorithm5",
    "share/applications/algorithm5.desktop",
    "share/icons/hicolor/scalable/apps/algorithm5.svg"};

// The exit status of a tool run to its end with our environment; what it
// says is shown when it fails.
int RunToEnd(const std::vector<std::string> &argv) {
  const support::Outcome run = support::RunToEnd(
      argv, {.Environment = support::InheritedEnvironment()}, Timeout);
  if (run.Status != 0) {
    std::cerr << argv[0] << ":\n" << run.Stdout << run.Stderr;
  }
  return run.Status.value_or(-1);
}

class Installed : public testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(Prefix);
    fs::create_directories(Work);
  }

  // `make install` into the prefix. A component of its own keeps the
  // install manifest of the build folder's real install untouched.
  void Install() {
    ASSERT_EQ(RunToEnd({CMAKE_COMMAND, "--install", ALGORITHM5_BUILD_DIR,
                        "--prefix", Prefix.string(), "--component", Component}),
              0);
  }
  // `make uninstall`, on that component's manifest.
  void Uninstall() {
    const std::string manifest = std::string(ALGORITHM5_BUILD_DIR) +
                                 "/install_manifest_" + Component + ".txt";
    ASSERT_EQ(RunToEnd({CMAKE_COMMAND, "-DMANIFEST=" + manifest, "-P",
                        ALGORITHM5_UNINSTALL_SCRIPT}),
              0);
    fs::remove(manifest);
  }

  [[nodiscard]] fs::path DataFile() const {
    return Prefix / "lib/algorithm5/algorithm5.txt";
  }

  static constexpr const char *Component = "Unspecified";
  TempDir Dir;
  fs::path Prefix = Dir / "my prefix";
  fs::path Work = Dir / "work";
};

TEST_F(Installed, StartsThroughTheLinkOnTheUsersDataAndUninstallKeepsIt) {
  fs::create_directories(DataFile().parent_path());
  WriteFile(DataFile(), ExampleData); // not the sample: a user's own data
  Install();

  EXPECT_EQ(ReadFile(DataFile()), ExampleData);
  EXPECT_EQ(fs::read_symlink(Prefix / "bin/algorithm5"),
            "../lib/algorithm5/algorithm5");
  const fs::path entry = Prefix / "share/applications/algorithm5.desktop";
  EXPECT_EQ(RunToEnd({"desktop-file-validate", entry.string()}), 0);
  const std::string text = ReadFile(entry);
  EXPECT_NE(text.find("\nName=Алгоритм 5\n"), std::string::npos) << text;
  EXPECT_NE(
      text.find("\nExec=\"" + (Prefix / "bin/algorithm5").string() + "\" %f\n"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("\nIcon=algorithm5\n"), std::string::npos) << text;
  EXPECT_EQ(
      RunToEnd({"xmllint", "--noout",
                (Prefix / "share/icons/hicolor/scalable/apps/algorithm5.svg")
                    .string()}),
      0);

  {
    x11::X11Session display;
    auto program =
        display.Start({(Prefix / "bin/algorithm5").string()}, Work.string());
    const auto window = display.WaitForWindow(MainCaption, Timeout);
    ASSERT_TRUE(window) << "no window captioned " << MainCaption;
    display.Close(*window);
    EXPECT_EQ(program->WaitForExit(Timeout), 0);
  }
  // The schedule of the user's data, so it was read beside the real program.
  EXPECT_EQ(ReadFile(Work / "Optim_5.txt"), ExampleResult);

  Uninstall();
  for (const std::string &file : InstalledFiles) {
    EXPECT_FALSE(fs::exists(fs::symlink_status(Prefix / file))) << file;
  }
  EXPECT_EQ(ReadFile(DataFile()), ExampleData);
}

// As a file manager's "Open with": the entry's Exec, with the file for %f,
// as GLib's launcher expands it.
TEST_F(Installed, MenuEntryOpensTheFileGivenToIt) {
  Install(); // the sample beside the program: not what the chart must show
  const fs::path file = Dir / "my shop.txt";
  WriteFile(file, ExampleData);

  x11::X11Session display;
  const auto launcher = display.Start(
      {"gio", "launch",
       (Prefix / "share/applications/algorithm5.desktop").string(),
       file.string()},
      Work.string());
  // The program is the launcher's child, not ours: it is seen by its window
  // and by the result file it writes as it closes.
  const auto window = display.WaitForWindow(MainCaption, Timeout);
  ASSERT_TRUE(window) << "no window captioned " << MainCaption;
  display.Close(*window);
  EXPECT_EQ(launcher->WaitForExit(Timeout), 0);
  const auto deadline = std::chrono::steady_clock::now() + Timeout;
  while (!fs::exists(Work / "Optim_5.txt") &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(ReadFile(Work / "Optim_5.txt"), ExampleResult);
  Uninstall();
}

TEST_F(Installed, BringsTheSampleWhereNoDataIsAndUninstallLeavesIt) {
  Install();
  const std::string sample = ReadFile(ALGORITHM5_SAMPLE_DATA);
  ASSERT_FALSE(sample.empty());
  EXPECT_EQ(ReadFile(DataFile()), sample);
  for (const std::string &file : InstalledFiles) {
    EXPECT_TRUE(fs::exists(fs::symlink_status(Prefix / file))) << file;
  }

  Uninstall();
  EXPECT_EQ(ReadFile(DataFile()), sample);
}

} // namespace
