// The Makefile on a scratch copy of the tree. `make clean`: every build tree
// goes, but a data file beside a built program that the user has edited
// stays. `make install`: the prefix reaches CMake whole.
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
  void SetUp() override {
    const fs::path source = ALGORITHM5_SOURCE_DIR;
    for (const char *file :
         {"Makefile", "scripts/clean", "data/algorithm5.txt"}) {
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

// make with its arguments in folder, not as a part of the make that may be
// running this test.
support::Outcome Make(const fs::path &folder,
                      const std::vector<std::string> &arguments) {
  std::vector<std::string> env = support::InheritedEnvironment();
  std::erase_if(env, [](const std::string &entry) {
    return entry.starts_with("MAKEFLAGS=") || entry.starts_with("MFLAGS=") ||
           entry.starts_with("MAKELEVEL=");
  });
  std::vector<std::string> argv{"make"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return support::RunToEnd(
      argv, {.Environment = env, .WorkDir = folder.string()}, 60s);
}

TEST_P(Clean, RemovesTheTreesButNotTheUsersData) {
  const std::string edited = Sample + "; my own line\n";
  if (GetParam().Edited) {
    WriteFile(Dir / "build/ui/algorithm5.txt", edited);
  }

  const support::Outcome run = Make(Dir.Path(), {"clean"});

  ASSERT_EQ(run.Status, 0) << run.Stdout << run.Stderr;
  for (const char *gone : {"build-asan", "build-release", ".stamps"}) {
    EXPECT_FALSE(fs::exists(Dir / gone)) << gone;
  }
  if (GetParam().Edited) {
    EXPECT_EQ(ReadFile(Dir / "build/ui/algorithm5.txt"), edited);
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

// A CMake that writes down its arguments, one a line, and does nothing.
TEST(Install, TakesAPrefixWithSpacesWhole) {
  TempDir dir;
  const fs::path source = ALGORITHM5_SOURCE_DIR;
  for (const char *file :
       {"Makefile", "CMakePresets.json", "scripts/install-deps"}) {
    fs::create_directories((dir / file).parent_path());
    fs::copy(source / file, dir / file);
  }
  // Installed and configured already: newer than what they depend on.
  const auto later = fs::last_write_time(dir / "Makefile") + 1h;
  for (const char *stamp :
       {".stamps/deps-build", "build-release/.configured"}) {
    fs::create_directories((dir / stamp).parent_path());
    WriteFile(dir / stamp, "");
    fs::last_write_time(dir / stamp, later);
  }
  const fs::path cmake = dir / "cmake";
  WriteFile(cmake, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$0.log\"\n");
  fs::permissions(cmake, fs::perms::owner_all);

  const support::Outcome run = Make(
      dir.Path(), {"install", "CMAKE=" + cmake.string(), "PREFIX=my prefix"});

  ASSERT_EQ(run.Status, 0) << run.Stdout << run.Stderr;
  EXPECT_EQ(ReadFile(dir / "cmake.log"),
            "--build\n--preset\nrelease\n"
            "--install\nbuild-release\n--prefix\n" +
                (dir / "my prefix").string() + "\n");
}

} // namespace
