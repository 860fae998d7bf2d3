#include "result_file.h"

#include "files.h"
#include "source_loader.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace shop {
namespace {

TEST(ResultText, ExampleInRouteOrderWithCrLf) {
  ShopModel model;
  ASSERT_EQ(LoadSourceText(model, "3 2 4\n2 5 1\n4 1 3\n>\n"
                                  "1 2 3\n2 3 1\n3 1 2\n"),
            std::nullopt);
  EXPECT_EQ(ResultText(model), "1 1 3\r\n1 2 2\r\n1 3 4\r\n"
                               "2 2 5\r\n2 3 1\r\n2 1 2\r\n"
                               "3 3 3\r\n3 1 4\r\n3 2 1\r\n");
}

TEST(ResultText, GapLeavesNoBlankLine) {
  ShopModel model;
  ASSERT_EQ(LoadSourceText(model, "7 1\n8 2\n>\n1 0\n0 0\n2 2\n"),
            std::nullopt);
  EXPECT_EQ(ResultText(model), "1 1 7\r\n1 2 8\r\n2 2 2\r\n");
}

TEST(ResultText, NoOperationsIsEmpty) {
  ShopModel model;
  ASSERT_EQ(LoadSourceText(model, "1 2 3\n"), std::nullopt);
  EXPECT_EQ(ResultText(model), "");
}

namespace fs = std::filesystem;

constexpr const char *NewText = "1 1 3\r\n";
constexpr const char *OldText = "old result\r\n";

fs::perms Mode(const fs::path &path) {
  return fs::symlink_status(path).permissions();
}

std::set<std::string> Entries() {
  std::set<std::string> names;
  for (const fs::directory_entry &entry : fs::directory_iterator(".")) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Makes an old result file of these permission bits.
void WriteOld(fs::perms mode) {
  WriteFile("Optim_5.txt", OldText);
  fs::permissions("Optim_5.txt", mode);
}

// Runs WriteResultFile(name, NewText) in a child as the unprivileged user
// 65534: its error, or -1 when the system refuses to drop privileges.
int WriteAsNobody() {
  const pid_t child = fork();
  if (child == 0) {
    constexpr uid_t Nobody = 65534;
    if (setgroups(0, nullptr) != 0 || setresgid(Nobody, Nobody, Nobody) != 0 ||
        setresuid(Nobody, Nobody, Nobody) != 0) {
      _exit(255);
    }
    _exit(WriteResultFile("Optim_5.txt", NewText).value());
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) == 255) {
    return -1;
  }
  return WEXITSTATUS(status);
}

struct WriteCase {
  const char *Name;
  bool AsNobody;                 // else as the test runs, as root
  std::function<void()> Prepare; // in the working directory
  int Error;                     // 0: written
  std::function<void()> Check;   // afterwards, in the working directory
};

// Each case in a working directory of its own, with a umask that a plain
// create would apply.
class ResultFileWrite : public testing::TestWithParam<WriteCase> {
protected:
  void SetUp() override {
    Previous = fs::current_path();
    fs::current_path(Dir.Path());
    OldMask = umask(027);
  }
  void TearDown() override {
    umask(OldMask);
    fs::current_path(Previous);
  }

  TempDir Dir;
  fs::path Previous;
  mode_t OldMask = 0;
};

TEST_P(ResultFileWrite, Case) {
  const WriteCase &write = GetParam();
  if (!write.AsNobody && geteuid() != 0) {
    GTEST_SKIP() << "the case is one of root's";
  }
  write.Prepare();
  int error = 0;
  if (write.AsNobody) {
    // The unprivileged child must reach the working directory.
    fs::permissions(Dir.Path(), fs::perms::owner_all | fs::perms::others_exec);
    error = WriteAsNobody();
    if (error < 0) {
      GTEST_SKIP() << "cannot run as user 65534 here";
    }
  } else {
    error = WriteResultFile("Optim_5.txt", NewText).value();
  }
  EXPECT_EQ(error, write.Error) << std::strerror(error);
  write.Check();
  for (const std::string &name : Entries()) {
    EXPECT_FALSE(name.starts_with("Optim_5.txt.")) << "left behind: " << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResultFileWrite,
    testing::Values(
        WriteCase{"New", false, [] {}, 0,
                  [] {
                    EXPECT_EQ(ReadFile("Optim_5.txt"), NewText);
                    // 0666 less the umask 027
                    EXPECT_EQ(Mode("Optim_5.txt"), fs::perms(0640));
                  }},
        // Replaced by a new file: a second name of the old one keeps it.
        WriteCase{"ReplacedKeepingItsMode", false,
                  [] {
                    WriteOld(fs::perms(0604));
                    fs::create_hard_link("Optim_5.txt", "second name");
                  },
                  0,
                  [] {
                    EXPECT_EQ(ReadFile("Optim_5.txt"), NewText);
                    EXPECT_EQ(Mode("Optim_5.txt"), fs::perms(0604));
                    EXPECT_EQ(ReadFile("second name"), OldText);
                  }},
        // Root may write it, so it is written, and stays read-only.
        WriteCase{"ReadOnlyFileAsRoot", false,
                  [] { WriteOld(fs::perms(0444)); }, 0,
                  [] {
                    EXPECT_EQ(ReadFile("Optim_5.txt"), NewText);
                    EXPECT_EQ(Mode("Optim_5.txt"), fs::perms(0444));
                  }},
        WriteCase{"LinkToAFile", false,
                  [] {
                    WriteOld(fs::perms(0600));
                    fs::rename("Optim_5.txt", "target");
                    fs::create_symlink("target", "Optim_5.txt");
                  },
                  0,
                  [] {
                    EXPECT_TRUE(fs::is_symlink("Optim_5.txt"));
                    EXPECT_EQ(ReadFile("target"), NewText);
                    EXPECT_EQ(Mode("target"), fs::perms(0600));
                  }},
        WriteCase{"DanglingLinkMakesItsTarget", false,
                  [] { fs::create_symlink("target", "Optim_5.txt"); }, 0,
                  [] {
                    EXPECT_TRUE(fs::is_symlink("Optim_5.txt"));
                    EXPECT_EQ(ReadFile("target"), NewText);
                  }},
        WriteCase{"DirectoryInTheWay", false,
                  [] { fs::create_directory("Optim_5.txt"); }, EISDIR,
                  [] { EXPECT_TRUE(fs::is_directory("Optim_5.txt")); }},
        WriteCase{"FifoWithoutReader", false,
                  [] { ASSERT_EQ(mkfifo("Optim_5.txt", 0666), 0); }, ENXIO,
                  [] { EXPECT_TRUE(fs::is_fifo("Optim_5.txt")); }},
        // A folder closed to new files: the file is written in place.
        WriteCase{"ReadOnlyFolderWritableFile", true,
                  [] {
                    WriteOld(fs::perms(0666));
                    fs::permissions(".", fs::perms(0555));
                  },
                  0,
                  [] {
                    EXPECT_EQ(ReadFile("Optim_5.txt"), NewText);
                    EXPECT_EQ(Entries(), std::set<std::string>{"Optim_5.txt"});
                  }},
        WriteCase{"ReadOnlyFolderReadOnlyFile", true,
                  [] {
                    WriteOld(fs::perms(0644));
                    fs::permissions(".", fs::perms(0555));
                  },
                  EACCES, [] { EXPECT_EQ(ReadFile("Optim_5.txt"), OldText); }},
        WriteCase{"ReadOnlyFolderNoFile", true,
                  [] { fs::permissions(".", fs::perms(0555)); }, EACCES,
                  [] { EXPECT_TRUE(Entries().empty()); }},
        // What the user may not write is not replaced behind their back.
        WriteCase{"OpenFolderReadOnlyFile", true,
                  [] {
                    WriteOld(fs::perms(0644));
                    fs::permissions(".", fs::perms(0777));
                  },
                  EACCES, [] { EXPECT_EQ(ReadFile("Optim_5.txt"), OldText); }}),
    [](const testing::TestParamInfo<WriteCase> &test) {
      return std::string(test.param.Name);
    });

} // namespace
} // namespace shop
