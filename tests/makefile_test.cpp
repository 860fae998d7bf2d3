// The Makefile on a scratch copy of the tree. `make clean`: every build tree
// goes, but a data file beside a built program that the user has edited
// stays. `make install`: the prefix reaches CMake whole. `make run`: after
// the window, where the result is and which file to edit.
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

// The Makefile and what it reads in a scratch folder, the packages
// installed and a tree configured already (their stamps newer than what
// they depend on), and a CMake that writes down its arguments, one a line,
// and does nothing.
class PreparedTree : public testing::Test {
protected:
  void Prepare(const char *configured) {
    const fs::path source = ALGORITHM5_SOURCE_DIR;
    for (const char *file :
         {"Makefile", "CMakePresets.json", "scripts/install-deps"}) {
      fs::create_directories((Dir / file).parent_path());
      fs::copy(source / file, Dir / file);
    }
    const auto later = fs::last_write_time(Dir / "Makefile") + 1h;
    for (const fs::path &stamp : {fs::path(".stamps/deps-build"),
                                  fs::path(configured) / ".configured"}) {
      fs::create_directories((Dir / stamp).parent_path());
      WriteFile(Dir / stamp, "");
      fs::last_write_time(Dir / stamp, later);
    }
    WriteFile(CMake(), "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$0.log\"\n");
    fs::permissions(CMake(), fs::perms::owner_all);
  }
  [[nodiscard]] fs::path CMake() const { return Dir / "cmake"; }

  TempDir Dir;
};

TEST_F(PreparedTree, InstallTakesAPrefixWithSpacesWhole) {
  Prepare("build-release");

  const support::Outcome run = Make(
      Dir.Path(), {"install", "CMAKE=" + CMake().string(), "PREFIX=my prefix"});

  ASSERT_EQ(run.Status, 0) << run.Stdout << run.Stderr;
  EXPECT_EQ(ReadFile(Dir / "cmake.log"),
            "--build\n--preset\nrelease\n"
            "--install\nbuild-release\n--prefix\n" +
                (Dir / "my prefix").string() + "\n");
}

struct RunCase {
  const char *Name;
  const char *Program; // what the program does, in sh
  bool Succeeds;
  bool Writes; // Optim_5.txt
};

class Run : public PreparedTree, public testing::WithParamInterface<RunCase> {};

// After the window: where the result went, and the data file to edit.
TEST_P(Run, SaysWhereTheResultWentAndWhichFileToEdit) {
  Prepare("build");
  const fs::path program = Dir / "build/ui/algorithm5";
  fs::create_directories(program.parent_path());
  WriteFile(program, std::string("#!/bin/sh\n") + GetParam().Program + '\n');
  fs::permissions(program, fs::perms::owner_all);
  WriteFile(Dir / "Optim_5.txt", "an earlier result\r\n");
  fs::last_write_time(Dir / "Optim_5.txt",
                      fs::last_write_time(Dir / "Optim_5.txt") - 1h);

  const support::Outcome run =
      Make(Dir.Path(), {"run", "CMAKE=" + CMake().string()});

  EXPECT_EQ(run.Status == 0, GetParam().Succeeds) << run.Stderr;
  const std::string here = fs::canonical(Dir.Path()).string();
  EXPECT_EQ(run.Stdout, "Building build/ui/algorithm5\nbuild/ui/algorithm5\n" +
                            (GetParam().Writes
                                 ? "The result is in " + here + "/Optim_5.txt\n"
                                 : std::string()) +
                            "To schedule your own shop, edit " + here +
                            "/build/ui/algorithm5.txt\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Run,
    testing::Values(RunCase{"WindowClosed",
                            "printf '1 1 3\\r\\n' > Optim_5.txt", true, true},
                    // A data error: the box, and no result.
                    RunCase{"NoResultWritten", "exit 0", true, false},
                    RunCase{"ProgramFailed", "exit 1", false, false}),
    support::ByName());

} // namespace
