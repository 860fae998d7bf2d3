// `make clean` on a scratch copy of the tree: every build tree goes, but a
// data file beside a built program that the user has edited stays.
#include "child_process.h"
#include "files.h"
#include "param_name.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct CleanCase {
  const char *Name;
  bool Edited; // else build/ui/algorithm5.txt is the sample itself
};

class Clean : public testing::TestWithParam<CleanCase> {
protected:
  // Lays out what the clean target meets in a real checkout: the Makefile, its script and the
  // sample, then three trees faked with empty files, each holding an unedited copy of the sample.
  // Nothing is built, so the test needs no compiler.
  void SetUp() override {
    const fs::path source = ALGORITHM5_SOURCE_DIR;
    for (const char *file :
         {"Makefile", "scripts/clean", "data/algorithm5.txt"}) {
      // The copy needs its target directory to exist already; for "Makefile" the parent is Dir
      // itself.
      fs::create_directories((Dir / file).parent_path());
      fs::copy(source / file, Dir / file);
    }
    Sample = ReadFile(Dir / "data/algorithm5.txt");
    ASSERT_FALSE(Sample.empty());
    for (const char *tree : {"build", "build-asan", "build-release"}) {
      fs::create_directories(Dir / tree / "ui/CMakeFiles");
      WriteFile(Dir / tree / "CMakeCache.txt", "");
      WriteFile(Dir / tree / "ui/algorithm5", "");
      WriteFile(Dir / tree / "ui/algorithm5.txt", Sample);
    }
    fs::create_directory(Dir / ".stamps");
    WriteFile(Dir / ".stamps/deps-build", "");
  }

  TempDir Dir;
  std::string Sample;
};

TEST_P(Clean, RemovesTheTreesButNotTheUsersData) {
  // Only the copy in build gets the extra line. The other two trees keep the plain sample, so they
  // must go in both cases.
  const std::string edited = Sample + "; my own line\n";
  if (GetParam().Edited) {
    WriteFile(Dir / "build/ui/algorithm5.txt", edited);
  }
  // Not the make that may be running this test.
  std::vector<std::string> env = support::InheritedEnvironment();
  // An inherited MAKEFLAGS would hand the outer make's options to this one: with -n it would print
  // the commands and remove nothing.
  std::erase_if(env, [](const std::string &entry) {
    return entry.starts_with("MAKEFLAGS=") || entry.starts_with("MFLAGS=") ||
           entry.starts_with("MAKELEVEL=");
  });

  const support::Outcome run = support::RunToEnd(
      {"make", "clean"}, {env, Dir.Path().string(), -1, -1, -1, -1}, 60s);

  ASSERT_EQ(run.Status, 0) << run.Stdout << run.Stderr;
  for (const char *gone : {"build-asan", "build-release", ".stamps"}) {
    EXPECT_FALSE(fs::exists(Dir / gone)) << gone;
  }
  if (GetParam().Edited) {
    EXPECT_EQ(ReadFile(Dir / "build/ui/algorithm5.txt"), edited);
    // A recursive walk gives a directory before its contents, and a single chain is expected here,
    // so the order of the list is fixed. Comparing all of it also shows that the cache, CMakeFiles
    // and the program are gone.
    std::vector<fs::path> left;
    for (const auto &entry : fs::recursive_directory_iterator(Dir / "build")) {
      left.push_back(entry.path().lexically_relative(Dir.Path()));
    }
    EXPECT_EQ(left,
              (std::vector<fs::path>{"build/ui", "build/ui/algorithm5.txt"}));
    EXPECT_NE(run.Stdout.find("Kept build/ui/algorithm5.txt"),
              std::string::npos)
        << run.Stdout;
  } else {
    EXPECT_FALSE(fs::exists(Dir / "build"));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Clean,
                         testing::Values(CleanCase{"EditedData", true},
                                         CleanCase{"Sample", false}),
                         support::ByName());

} // namespace
