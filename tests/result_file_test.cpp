#include "dispatch.h"
#include "example_data.h"
#include "file_writer.h"
#include "files.h"
#include "param_name.h"
#include "result_file.h"
#include "schedule_check.h"
#include "schedule_table.h"
#include "source_loader.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace shop {
namespace {

struct ResultCase {
  const char *Name;
  std::string Source;
  std::string Result;
};

class ResultFile : public testing::TestWithParam<ResultCase> {};

TEST_P(ResultFile, HoldsEveryOperationInRouteOrderWithCrLf) {
  ShopModel model;
  ASSERT_EQ(LoadSourceText(model, GetParam().Source), std::nullopt);
  EXPECT_EQ(ResultText(model), GetParam().Result);
}

INSTANTIATE_TEST_SUITE_P(
    Text, ResultFile,
    testing::Values(ResultCase{"Example", ExampleData, ExampleResult},
                    ResultCase{"GapLeavesNoBlankLine",
                               "7 1\n8 2\n>\n1 0\n0 0\n2 2\n",
                               "1 1 7\r\n1 2 8\r\n2 2 2\r\n"},
                    ResultCase{"NoOperationsIsEmpty", "1 2 3\n", ""}),
    support::ByName());

class ScheduleTable : public testing::TestWithParam<ResultCase> {};

TEST_P(ScheduleTable, RowsByMachineThenStartWithTheirRouteSteps) {
  ShopModel model;
  ASSERT_EQ(LoadSourceText(model, GetParam().Source), std::nullopt);
  Schedule(model);
  EXPECT_EQ(ScheduleCsv(model), GetParam().Result);
}

INSTANTIATE_TEST_SUITE_P(
    Csv, ScheduleTable,
    testing::Values(ResultCase{"Example", ExampleData, ExampleCsv},
                    // Part 3's steps after its gap count on from 3; part 2
                    // visits machine 3 at steps 1 and 3.
                    ResultCase{"GapsAndRepeats", GapsRepeatsTiesData,
                               "part,step,machine,start,finish\n"
                               "3,1,1,0,1\n"
                               "1,1,2,0,10\n2,2,2,10,12\n5,2,2,12,14\n"
                               "3,4,2,14,17\n"
                               "2,1,3,0,1\n5,1,3,1,2\n3,3,3,2,3\n"
                               "2,3,3,12,13\n"},
                    ResultCase{"NoOperationsIsTheHeaderOnly", "1 2 3\n",
                               "part,step,machine,start,finish\n"}),
    support::ByName());

// The bundled sample, read back from its table into an empty schedule: the
// checker must accept what the table says, and every step must name the
// machine of its row.
TEST(ScheduleTable, SampleReadsBackAsAValidSchedule) {
  const std::string sample = ReadFile(ALGORITHM5_SAMPLE_DATA);
  ShopModel scheduled;
  ASSERT_EQ(LoadSourceText(scheduled, sample), std::nullopt);
  Schedule(scheduled);
  const std::string csv = ScheduleCsv(scheduled);

  ShopModel rebuilt;
  ASSERT_EQ(LoadSourceText(rebuilt, sample), std::nullopt);
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "part,step,machine,start,finish");
  int rows = 0;
  int lastMachine = 0;
  std::int32_t lastStart = -1;
  for (; std::getline(lines, line); ++rows) {
    int part = 0;
    int step = 0;
    int machine = 0;
    std::int32_t start = 0;
    std::int32_t finish = 0;
    char comma[4] = {};
    std::istringstream fields(line);
    ASSERT_TRUE(fields >> part >> comma[0] >> step >> comma[1] >> machine >>
                comma[2] >> start >> comma[3] >> finish)
        << line;
    ASSERT_TRUE(part >= 1 && part <= MaxCount && step >= 1 &&
                step <= MaxCount && machine >= 1 && machine <= MaxCount)
        << line;
    EXPECT_EQ(rebuilt.RouteTable()[part - 1][step - 1], machine) << line;
    EXPECT_TRUE(machine > lastMachine ||
                (machine == lastMachine && start > lastStart))
        << "out of order: " << line;
    lastMachine = machine;
    lastStart = start;
    TMachine &m = rebuilt.Machines[machine - 1];
    auto item = std::make_unique<TScheduleItem>(
        TScheduleItem{part - 1, start, finish, nullptr});
    TScheduleItem *added = item.get();
    (m.LastItem ? m.LastItem->Next : m.FirstItem) = std::move(item);
    m.LastItem = added;
  }
  for (TPart &part : rebuilt.Parts) {
    part.CurrentOp = nullptr; // every operation is in the table
  }
  ComputeFigures(rebuilt);
  EXPECT_EQ(rows, 21);
  EXPECT_EQ(CheckSchedule(rebuilt), "");
  EXPECT_EQ(rebuilt.Makespan, scheduled.Makespan);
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

// A null device of our own, so that the machine's stays as it is.
bool MakeNullDevice(const char *path) {
  return mknod(path, S_IFCHR | 0666, makedev(1, 3)) == 0;
}

// The reading end of a FIFO case's result file.
int FifoReader = -1;

// Makes an old result file of these permission bits.
void WriteOld(fs::perms mode) {
  WriteFile("Optim_5.txt", OldText);
  fs::permissions("Optim_5.txt", mode);
}

// Runs WriteWholeFile(name, NewText) in a child as the unprivileged user
// 65534: its error, or -1 when the system refuses to drop privileges.
int WriteAsNobody() {
  const pid_t child = fork();
  if (child == 0) {
    constexpr uid_t Nobody = 65534;
    if (setgroups(0, nullptr) != 0 || setresgid(Nobody, Nobody, Nobody) != 0 ||
        setresuid(Nobody, Nobody, Nobody) != 0) {
      _exit(255);
    }
    _exit(WriteWholeFile("Optim_5.txt", NewText).value());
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
    error = WriteWholeFile("Optim_5.txt", NewText).value();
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
        // Nobody reads: the write fails at once instead of waiting.
        WriteCase{"FifoWithoutReader", false,
                  [] { ASSERT_EQ(mkfifo("Optim_5.txt", 0666), 0); }, ENXIO,
                  [] { EXPECT_TRUE(fs::is_fifo("Optim_5.txt")); }},
        WriteCase{"FifoReaderGetsIt", false,
                  [] {
                    ASSERT_EQ(mkfifo("Optim_5.txt", 0666), 0);
                    // Open before the write, so that it finds a reader.
                    FifoReader =
                        open("Optim_5.txt", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                    ASSERT_GE(FifoReader, 0);
                  },
                  0,
                  [] {
                    std::string got(64, '\0');
                    const ssize_t n = read(FifoReader, got.data(), got.size());
                    close(FifoReader);
                    got.resize(
                        static_cast<std::size_t>(std::max(n, ssize_t{0})));
                    EXPECT_EQ(got, NewText);
                    EXPECT_TRUE(fs::is_fifo("Optim_5.txt"));
                  }},
        // Written into, never replaced: the device stays what it is.
        WriteCase{"Device", false,
                  [] { ASSERT_TRUE(MakeNullDevice("Optim_5.txt")); }, 0,
                  [] { EXPECT_TRUE(fs::is_character_file("Optim_5.txt")); }},
        WriteCase{"LinkToADevice", false,
                  [] {
                    ASSERT_TRUE(MakeNullDevice("null"));
                    fs::create_symlink("null", "Optim_5.txt");
                  },
                  0,
                  [] {
                    EXPECT_TRUE(fs::is_symlink("Optim_5.txt"));
                    EXPECT_TRUE(fs::is_character_file("null"));
                  }},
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
    support::ByName());

} // namespace
} // namespace shop
