#include "dispatch.h"
#include "example_data.h"
#include "files.h"
#include "param_name.h"
#include "result_file.h"
#include "schedule_check.h"
#include "schedule_table.h"
#include "source_loader.h"
#include "sys/file_writer.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace shop {
namespace fs = std::filesystem;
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
  EXPECT_EQ(ResultText(model.Shop), GetParam().Result);
}

INSTANTIATE_TEST_SUITE_P(
    Text, ResultFile,
    testing::Values(ResultCase{"Example", ExampleData, ExampleResult},
                    ResultCase{"GapLeavesNoBlankLine",
                               "7 1\n8 2\n>\n1 0\n0 0\n2 2\n",
                               "1 1 7\r\n1 2 8\r\n2 2 2\r\n"},
                    ResultCase{"NoOperationsIsEmpty", "1 2 3\n", ""}),
    support::ByName());

// Into the working directory, whole; never over the data file kept, by
// whichever name.
TEST(ResultFile, IsWrittenInTheWorkingDirectoryButNeverOverTheDataFile) {
  TempDir dir;
  const fs::path previous = fs::current_path();
  fs::current_path(dir.Path());
  ShopModel model;
  ASSERT_EQ(LoadSourceText(model, ExampleData), std::nullopt);
  WriteFile(dir / "data.txt", ExampleData);
  EXPECT_FALSE(WriteResultFile(model, (dir / "data.txt").string()));
  EXPECT_EQ(ReadFile(dir / ResultFileName), ExampleResult);
  WriteFile(dir / ResultFileName, ExampleData);
  EXPECT_EQ(WriteResultFile(model, "./" + std::string(ResultFileName)),
            WriteRefusal::KeptFile);
  fs::current_path(previous);
  EXPECT_EQ(ReadFile(dir / ResultFileName), ExampleData);
}

class ScheduleTable : public testing::TestWithParam<ResultCase> {};

TEST_P(ScheduleTable, RowsByMachineThenStartWithTheirRouteSteps) {
  ShopModel model;
  ASSERT_EQ(LoadSourceText(model, GetParam().Source), std::nullopt);
  ASSERT_EQ(Schedule(model), std::nullopt);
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

struct SheetCase {
  const char *Name;
  std::string Source;
  char Separator;
  std::string Sheet;
};

class ScheduleSheetTable : public testing::TestWithParam<SheetCase> {};

TEST_P(ScheduleSheetTable, HasRussianColumnsAndEachOperationsLength) {
  ShopModel model;
  ASSERT_EQ(LoadSourceText(model, GetParam().Source), std::nullopt);
  ASSERT_EQ(Schedule(model), std::nullopt);
  EXPECT_EQ(ScheduleSheet(model, GetParam().Separator), GetParam().Sheet);
}

INSTANTIATE_TEST_SUITE_P(
    Sheet, ScheduleSheetTable,
    testing::Values(
        // The rows of ExampleCsv, each with its length.
        SheetCase{"ExampleWithTabs", ExampleData, '\t',
                  "Деталь\tШаг\tСтанок\tНачало\tОкончание\tДлительность\n"
                  "1\t1\t1\t0\t3\t3\n3\t2\t1\t3\t7\t4\n2\t3\t1\t7\t9\t2\n"
                  "2\t1\t2\t0\t5\t5\n1\t2\t2\t5\t7\t2\n3\t3\t2\t7\t8\t1\n"
                  "3\t1\t3\t0\t3\t3\n2\t2\t3\t5\t6\t1\n1\t3\t3\t7\t11\t4\n"},
        SheetCase{"NoOperationsIsTheHeaderOnly", "1 2 3\n", ';',
                  "Деталь;Шаг;Станок;Начало;Окончание;Длительность\n"}),
    support::ByName());

// The bundled sample, read back from its table into an empty schedule: the
// checker must accept what the table says, and every step must name the
// machine of its row.
TEST(ScheduleTable, SampleReadsBackAsAValidSchedule) {
  const std::string sample = ReadFile(ALGORITHM5_SAMPLE_DATA);
  ShopModel scheduled;
  ASSERT_EQ(LoadSourceText(scheduled, sample), std::nullopt);
  ASSERT_EQ(Schedule(scheduled), std::nullopt);
  const std::string csv = ScheduleCsv(scheduled);

  ShopModel rebuilt;
  ASSERT_EQ(LoadSourceText(rebuilt, sample), std::nullopt);
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "part,step,machine,start,finish");
  int rows = 0;
  int lastMachine = 0;
  Time lastStart = -1;
  std::vector<ScheduledOperation> read;
  for (; std::getline(lines, line); ++rows) {
    int part = 0;
    int step = 0;
    int machine = 0;
    Time start = 0;
    Time finish = 0;
    char comma[4] = {};
    std::istringstream fields(line);
    ASSERT_TRUE(fields >> part >> comma[0] >> step >> comma[1] >> machine >>
                comma[2] >> start >> comma[3] >> finish)
        << line;
    ASSERT_TRUE(part >= 1 && part <= SlotCount && step >= 1 &&
                step <= SlotCount && machine >= 1 && machine <= SlotCount)
        << line;
    EXPECT_EQ(rebuilt.RouteTable()[part - 1][step - 1], machine) << line;
    EXPECT_TRUE(machine > lastMachine ||
                (machine == lastMachine && start > lastStart))
        << "out of order: " << line;
    lastMachine = machine;
    lastStart = start;
    read.push_back({part, step, machine, start, finish});
  }
  TakeSchedule(rebuilt, read);
  EXPECT_EQ(rows, 21);
  EXPECT_EQ(CheckSchedule(rebuilt), "");
  EXPECT_EQ(rebuilt.Schedule.Makespan, scheduled.Schedule.Makespan);
}

constexpr const char *NewText = "1 1 3\r\n";
constexpr const char *OldText = "old result\r\n";
constexpr uid_t Nobody = 65534;

fs::perms Mode(const fs::path &path) {
  return fs::symlink_status(path).permissions();
}

struct stat Status(const fs::path &path) {
  struct stat status {};
  EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
  return status;
}

void Own(const fs::path &path, uid_t owner, gid_t group) {
  ASSERT_EQ(lchown(path.c_str(), owner, group), 0) << path;
}

// A null device of our own, so that the machine's stays as it is.
bool MakeNullDevice(const char *path) {
  return mknod(path, S_IFCHR | 0666, makedev(1, 3)) == 0;
}

// The reading end of a FIFO case's result file.
int FifoReader = -1;

// The inode of the last old file made.
ino_t OldInode = 0;

// Makes an old file of these permission bits.
void WriteOld(fs::perms mode, const fs::path &path = "Optim_5.txt") {
  WriteFile(path, OldText);
  fs::permissions(path, mode);
  OldInode = Status(path).st_ino;
}

// Written in place: the old file holds the new text.
void WrittenInPlace() {
  EXPECT_EQ(ReadFile("Optim_5.txt"), NewText);
  EXPECT_EQ(Status("Optim_5.txt").st_ino, OldInode);
}

// The new files a write left behind anywhere below the working directory.
std::vector<std::string> LeftBehind() {
  std::vector<std::string> names;
  for (const fs::directory_entry &entry :
       fs::recursive_directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("Optim_5.txt.") || name.starts_with("target.")) {
      names.push_back(entry.path().string());
    }
  }
  return names;
}

// What a plan said and what its write gave.
struct Outcome {
  std::optional<WriteWay> Way; // none when the plan has an error
  std::error_code Error;
};

Outcome PlanAndWrite(const std::string &kept) {
  const WritePlan plan = PlanWholeFile("Optim_5.txt", kept);
  return {plan.Error ? std::nullopt : std::optional(plan.Way),
          WriteWholeFile(plan, NewText)};
}

// PlanAndWrite in a child as the unprivileged user 65534; none when the
// system refuses to drop privileges.
std::optional<Outcome> PlanAndWriteAsNobody(const std::string &kept) {
  // The way (-1 for none), the error's value, whether it is a refusal.
  using Report = std::array<int, 3>;
  int fds[2];
  if (pipe(fds) != 0) {
    return std::nullopt;
  }
  const pid_t child = fork();
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setresgid(Nobody, Nobody, Nobody) != 0 ||
        setresuid(Nobody, Nobody, Nobody) != 0) {
      _exit(1);
    }
    const Outcome outcome = PlanAndWrite(kept);
    const Report report{outcome.Way ? static_cast<int>(*outcome.Way) : -1,
                        outcome.Error.value(),
                        outcome.Error.category() == WriteRefusalCategory() ? 1
                                                                           : 0};
    _exit(write(fds[1], report.data(), sizeof report) == sizeof report ? 0 : 1);
  }
  close(fds[1]);
  Report report{};
  const bool reported =
      child > 0 && read(fds[0], report.data(), sizeof report) == sizeof report;
  close(fds[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !reported ||
      !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return std::nullopt;
  }
  return Outcome{report[0] < 0
                     ? std::nullopt
                     : std::optional(static_cast<WriteWay>(report[0])),
                 {report[1], report[2] != 0 ? WriteRefusalCategory()
                                            : std::system_category()}};
}

std::error_code System(int error) { return {error, std::system_category()}; }

// A user who is neither root nor 65534.
constexpr uid_t Stranger = 4242;

// Runs a shell command of acl's or attr's tools; false when it fails.
bool Shell(const std::string &command) {
  return std::system((command + " 2>/dev/null").c_str()) == 0;
}

// An extended attribute's value, "" when there is none.
std::string Attribute(const char *path, const char *name) {
  std::string value(256, '\0');
  const ssize_t size = lgetxattr(path, name, value.data(), value.size());
  return size < 0 ? std::string()
                  : value.substr(0, static_cast<std::size_t>(size));
}

// The old file's access list as Prepare left it, for Check to compare.
std::string OldAccessList;

// An old file of 0640 with an access list that lets user 65534 read it.
void WriteOldWithAccessList() {
  WriteOld(fs::perms(0640));
  ASSERT_TRUE(Shell("setfacl -m u:65534:r,g::r,m::rw Optim_5.txt"));
  OldAccessList = Attribute("Optim_5.txt", "system.posix_acl_access");
  ASSERT_FALSE(OldAccessList.empty());
}

struct WriteCase {
  const char *Name;
  uid_t Runner;                  // 0 or Nobody
  std::function<void()> Prepare; // in the working directory, as root
  std::optional<WriteWay> Way;   // the plan's; none when it has an error
  std::error_code Error;         // empty: written
  std::function<void()> Check;   // afterwards, in the working directory
  const char *Kept = "";         // the file the plan must keep
  bool AccessLists = false; // needs setfacl and a file system that takes them
};

// Each case as root in a working directory of its own, which user 65534
// may enter, with a umask that a plain create would apply. The folder is
// not sticky, so the kernel's protected_symlinks takes no part in it.
class FileWrite : public testing::TestWithParam<WriteCase> {
protected:
  void SetUp() override {
    if (geteuid() != 0) {
      GTEST_SKIP() << "the cases are prepared as root";
    }
    Previous = fs::current_path();
    fs::current_path(Dir.Path());
    fs::permissions(".", fs::perms(0755));
    OldMask = umask(027);
  }
  void TearDown() override {
    if (!Previous.empty()) {
      umask(OldMask);
      fs::current_path(Previous);
    }
  }

  TempDir Dir;
  fs::path Previous;
  mode_t OldMask = 0;
};

TEST_P(FileWrite, Case) {
  const WriteCase &write = GetParam();
  if (write.AccessLists) {
    WriteFile("probe", "");
    if (!Shell("setfacl -m u:65534:r probe") ||
        !Shell("setfattr -n user.probe -v 1 probe")) {
      GTEST_SKIP() << "setfacl or setfattr (Debian's acl and attr) missing, "
                      "or no access lists and user attributes on "
                   << fs::current_path();
    }
    fs::remove("probe");
  }
  write.Prepare();
  std::optional<Outcome> outcome;
  if (write.Runner == 0) {
    outcome = PlanAndWrite(write.Kept);
  } else {
    outcome = PlanAndWriteAsNobody(write.Kept);
    if (!outcome) {
      GTEST_SKIP() << "cannot run as user 65534 here";
    }
  }
  EXPECT_EQ(outcome->Way, write.Way);
  EXPECT_EQ(outcome->Error, write.Error) << outcome->Error.message();
  write.Check();
  EXPECT_EQ(LeftBehind(), std::vector<std::string>());
}

void Untouched(const fs::path &path) { EXPECT_EQ(ReadFile(path), OldText); }

INSTANTIATE_TEST_SUITE_P(
    Cases, FileWrite,
    testing::Values(
        WriteCase{"New",
                  0,
                  [] {},
                  WriteWay::Replace,
                  {},
                  [] {
                    EXPECT_EQ(ReadFile("Optim_5.txt"), NewText);
                    // 0666 less the umask 027
                    EXPECT_EQ(Mode("Optim_5.txt"), fs::perms(0640));
                  }},
        WriteCase{"ReplacedKeepingItsMode",
                  0,
                  [] { WriteOld(fs::perms(0604)); },
                  WriteWay::Replace,
                  {},
                  [] {
                    EXPECT_EQ(ReadFile("Optim_5.txt"), NewText);
                    EXPECT_EQ(Mode("Optim_5.txt"), fs::perms(0604));
                  }},
        // Root may write it, so it is written, and stays read-only.
        WriteCase{"ReadOnlyFileAsRoot",
                  0,
                  [] { WriteOld(fs::perms(0444)); },
                  WriteWay::Replace,
                  {},
                  [] {
                    EXPECT_EQ(ReadFile("Optim_5.txt"), NewText);
                    EXPECT_EQ(Mode("Optim_5.txt"), fs::perms(0444));
                  }},
        // A replacement would cut the second name off with the old text.
        WriteCase{"SecondNameWrittenInPlace",
                  0,
                  [] {
                    WriteOld(fs::perms(0644));
                    fs::create_hard_link("Optim_5.txt", "second name");
                  },
                  WriteWay::Truncate,
                  {},
                  [] {
                    WrittenInPlace();
                    EXPECT_TRUE(fs::equivalent("Optim_5.txt", "second name"));
                    EXPECT_EQ(Status("Optim_5.txt").st_nlink, 2U);
                  }},
        // A replacement would be root's, and its owner could not write it.
        WriteCase{"OtherOwnersFileWrittenInPlace",
                  0,
                  [] {
                    WriteOld(fs::perms(0640));
                    Own("Optim_5.txt", Nobody, Nobody);
                  },
                  WriteWay::Truncate,
                  {},
                  [] {
                    WrittenInPlace();
                    EXPECT_EQ(Status("Optim_5.txt").st_uid, Nobody);
                    EXPECT_EQ(Status("Optim_5.txt").st_gid, Nobody);
                    EXPECT_EQ(Mode("Optim_5.txt"), fs::perms(0640));
                  }},
        WriteCase{"ReplacedKeepingItsGroup",
                  0,
                  [] {
                    WriteOld(fs::perms(0664));
                    Own("Optim_5.txt", 0, Nobody);
                  },
                  WriteWay::Replace,
                  {},
                  [] {
                    EXPECT_EQ(ReadFile("Optim_5.txt"), NewText);
                    EXPECT_EQ(Status("Optim_5.txt").st_gid, Nobody);
                    EXPECT_EQ(Mode("Optim_5.txt"), fs::perms(0664));
                  }},
        // User 65534 may not give a file root's group.
        WriteCase{"GroupNotTheRunnersWrittenInPlace",
                  Nobody,
                  [] {
                    WriteOld(fs::perms(0664));
                    Own("Optim_5.txt", Nobody, 0);
                    fs::permissions(".", fs::perms(0777));
                  },
                  WriteWay::Truncate,
                  {},
                  [] {
                    WrittenInPlace();
                    EXPECT_EQ(Status("Optim_5.txt").st_gid, 0U);
                  }},
        // Root's own link is followed, and its target replaced beside it.
        WriteCase{"LinkToAFileReplacesItsTarget",
                  0,
                  [] {
                    fs::create_directory("folder");
                    WriteOld(fs::perms(0600), "folder/target");
                    fs::create_symlink("folder/target", "Optim_5.txt");
                  },
                  WriteWay::Replace,
                  {},
                  [] {
                    EXPECT_TRUE(fs::is_symlink("Optim_5.txt"));
                    EXPECT_EQ(ReadFile("folder/target"), NewText);
                    EXPECT_EQ(Mode("folder/target"), fs::perms(0600));
                  }},
        WriteCase{"DanglingLinkMakesItsTarget",
                  0,
                  [] { fs::create_symlink("target", "Optim_5.txt"); },
                  WriteWay::Replace,
                  {},
                  [] {
                    EXPECT_TRUE(fs::is_symlink("Optim_5.txt"));
                    EXPECT_EQ(ReadFile("target"), NewText);
                  }},
        // Root's links are the system's; one to the runner's own file is
        // followed for them too.
        WriteCase{"RootsLinkFollowedForAnotherUser",
                  Nobody,
                  [] {
                    WriteOld(fs::perms(0644), "target");
                    Own("target", Nobody, Nobody);
                    fs::create_symlink("target", "Optim_5.txt");
                    fs::permissions(".", fs::perms(0777));
                  },
                  WriteWay::Replace,
                  {},
                  [] { EXPECT_EQ(ReadFile("target"), NewText); }},
        // Planted by user 65534 in a folder they may write, for root to
        // overwrite a file only root may read.
        WriteCase{"OtherUsersLinkRefused", 0,
                  [] {
                    fs::create_directory("private");
                    fs::permissions("private", fs::perms(0700));
                    WriteOld(fs::perms(0600), "private/target");
                    fs::create_symlink("private/target", "Optim_5.txt");
                    Own("Optim_5.txt", Nobody, Nobody);
                  },
                  std::nullopt, WriteRefusal::ForeignLink,
                  [] { Untouched("private/target"); }},
        WriteCase{
            "OtherUsersDanglingLinkRefused", 0,
            [] {
              fs::create_symlink("target", "Optim_5.txt");
              Own("Optim_5.txt", Nobody, Nobody);
            },
            std::nullopt, WriteRefusal::ForeignLink,
            [] { EXPECT_FALSE(fs::exists(fs::symlink_status("target"))); }},
        // Even root's link makes no file for another user.
        WriteCase{
            "RootsDanglingLinkRefusedForAnotherUser", Nobody,
            [] {
              fs::create_symlink("target", "Optim_5.txt");
              fs::permissions(".", fs::perms(0777));
            },
            std::nullopt, WriteRefusal::ForeignLink,
            [] { EXPECT_FALSE(fs::exists(fs::symlink_status("target"))); }},
        // Every link on the way counts, not only the first.
        WriteCase{"OtherUsersLinkFurtherOnRefused", 0,
                  [] {
                    WriteOld(fs::perms(0600), "target");
                    fs::create_symlink("target", "middle");
                    Own("middle", Nobody, Nobody);
                    fs::create_symlink("middle", "Optim_5.txt");
                  },
                  std::nullopt, WriteRefusal::ForeignLink,
                  [] { Untouched("target"); }},
        WriteCase{"LinksInALoop", 0,
                  [] {
                    fs::create_symlink("Optim_5.txt", "middle");
                    fs::create_symlink("middle", "Optim_5.txt");
                  },
                  std::nullopt, System(ELOOP),
                  [] { EXPECT_TRUE(fs::is_symlink("Optim_5.txt")); }},
        WriteCase{"KeptFileRefused", 0, [] { WriteOld(fs::perms(0644)); },
                  std::nullopt, WriteRefusal::KeptFile,
                  [] { Untouched("Optim_5.txt"); }, "Optim_5.txt"},
        // Also when the kept file is named through a link, and the name is
        // a second name of what it points to.
        WriteCase{"KeptFileByAnotherNameRefused", 0,
                  [] {
                    WriteOld(fs::perms(0644));
                    fs::create_hard_link("Optim_5.txt", "data");
                    fs::create_symlink("data", "data link");
                  },
                  std::nullopt, WriteRefusal::KeptFile,
                  [] { Untouched("data"); }, "data link"},
        WriteCase{"DirectoryInTheWay", 0,
                  [] { fs::create_directory("Optim_5.txt"); }, WriteWay::Into,
                  System(EISDIR),
                  [] { EXPECT_TRUE(fs::is_directory("Optim_5.txt")); }},
        WriteCase{"FifoWithoutReader", 0,
                  [] { ASSERT_EQ(mkfifo("Optim_5.txt", 0666), 0); },
                  WriteWay::Into, System(ENXIO),
                  [] { EXPECT_TRUE(fs::is_fifo("Optim_5.txt")); }},
        WriteCase{"FifoReaderGetsIt",
                  0,
                  [] {
                    ASSERT_EQ(mkfifo("Optim_5.txt", 0666), 0);
                    // Open before the write, so that it finds a reader.
                    FifoReader =
                        open("Optim_5.txt", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                    ASSERT_GE(FifoReader, 0);
                  },
                  WriteWay::Into,
                  {},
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
        WriteCase{"Device",
                  0,
                  [] { ASSERT_TRUE(MakeNullDevice("Optim_5.txt")); },
                  WriteWay::Into,
                  {},
                  [] { EXPECT_TRUE(fs::is_character_file("Optim_5.txt")); }},
        WriteCase{"LinkToADevice",
                  0,
                  [] {
                    ASSERT_TRUE(MakeNullDevice("null"));
                    fs::create_symlink("null", "Optim_5.txt");
                  },
                  WriteWay::Into,
                  {},
                  [] {
                    EXPECT_TRUE(fs::is_symlink("Optim_5.txt"));
                    EXPECT_TRUE(fs::is_character_file("null"));
                  }},
        // A folder closed to new files: the runner's file is written in
        // place.
        WriteCase{"ReadOnlyFolderWritableFile",
                  Nobody,
                  [] {
                    WriteOld(fs::perms(0644));
                    Own("Optim_5.txt", Nobody, Nobody);
                    fs::permissions(".", fs::perms(0555));
                  },
                  WriteWay::Truncate,
                  {},
                  [] {
                    WrittenInPlace();
                    EXPECT_EQ(Status("Optim_5.txt").st_nlink, 1U);
                  }},
        WriteCase{"ReadOnlyFolderReadOnlyFile", Nobody,
                  [] {
                    WriteOld(fs::perms(0644));
                    fs::permissions(".", fs::perms(0555));
                  },
                  WriteWay::Truncate, System(EACCES),
                  [] { Untouched("Optim_5.txt"); }},
        WriteCase{"ReadOnlyFolderNoFile", Nobody,
                  [] { fs::permissions(".", fs::perms(0555)); }, WriteWay::Into,
                  System(EACCES), [] { EXPECT_TRUE(fs::is_empty(".")); }},
        // What the user may not write is not replaced behind their back,
        // though the folder would let them.
        WriteCase{"OpenFolderOwnReadOnlyFile", Nobody,
                  [] {
                    WriteOld(fs::perms(0444));
                    Own("Optim_5.txt", Nobody, Nobody);
                    fs::permissions(".", fs::perms(0777));
                  },
                  WriteWay::Truncate, System(EACCES),
                  [] { Untouched("Optim_5.txt"); }},
        // A new file would lose the list, and take its mask for the
        // group's bits.
        WriteCase{"AccessListWrittenInPlace",
                  0,
                  WriteOldWithAccessList,
                  WriteWay::Truncate,
                  {},
                  [] {
                    WrittenInPlace();
                    EXPECT_EQ(
                        Attribute("Optim_5.txt", "system.posix_acl_access"),
                        OldAccessList);
                    EXPECT_EQ(Mode("Optim_5.txt"), fs::perms(0660));
                  },
                  "",
                  true},
        WriteCase{"ExtendedAttributeWrittenInPlace",
                  0,
                  [] {
                    WriteOld(fs::perms(0640));
                    ASSERT_TRUE(
                        Shell("setfattr -n user.origin -v kept Optim_5.txt"));
                  },
                  WriteWay::Truncate,
                  {},
                  [] {
                    WrittenInPlace();
                    EXPECT_EQ(Attribute("Optim_5.txt", "user.origin"), "kept");
                    EXPECT_EQ(Mode("Optim_5.txt"), fs::perms(0640));
                  },
                  "",
                  true},
        // A new file in the folder would take its default list, whose
        // entries the old file's bits would then let through.
        WriteCase{"FolderWithDefaultAccessListWrittenInPlace",
                  0,
                  [] {
                    WriteOld(fs::perms(0640));
                    ASSERT_TRUE(Shell("setfacl -d -m u:65534:rw ."));
                  },
                  WriteWay::Truncate,
                  {},
                  [] {
                    WrittenInPlace();
                    EXPECT_EQ(
                        Attribute("Optim_5.txt", "system.posix_acl_access"),
                        "");
                  },
                  "",
                  true},
        // Root's own link through another user's link to a folder: what
        // the folder link points to is theirs to choose.
        WriteCase{"OtherUsersLinkToAFolderRefused", 0,
                  [] {
                    fs::create_directory("private");
                    fs::permissions("private", fs::perms(0700));
                    WriteOld(fs::perms(0600), "private/target");
                    fs::create_symlink("private", "sub");
                    Own("sub", Nobody, Nobody);
                    fs::create_symlink("sub/target", "Optim_5.txt");
                  },
                  std::nullopt, WriteRefusal::ForeignLink,
                  [] { Untouched("private/target"); }},
        WriteCase{"StrangersLinkToAFolderRefusedForAnotherUser", Nobody,
                  [] {
                    fs::create_directory("open");
                    fs::permissions("open", fs::perms(0755));
                    WriteOld(fs::perms(0644), "open/target");
                    Own("open/target", Nobody, Nobody);
                    fs::create_symlink("open", "sub");
                    Own("sub", Stranger, Stranger);
                    fs::create_symlink("sub/target", "Optim_5.txt");
                    Own("Optim_5.txt", Nobody, Nobody);
                  },
                  std::nullopt, WriteRefusal::ForeignLink,
                  [] { Untouched("open/target"); }},
        // Root's link to a folder is followed, and ".." after it is the
        // folder's own parent, as the kernel has it.
        WriteCase{"RootsLinkToAFolderFollowedWithItsParent",
                  Nobody,
                  [] {
                    fs::create_directories("deep/er");
                    fs::permissions("deep", fs::perms(0777));
                    fs::permissions("deep/er", fs::perms(0755));
                    WriteOld(fs::perms(0644), "deep/target");
                    Own("deep/target", Nobody, Nobody);
                    WriteOld(fs::perms(0644), "target");
                    fs::create_symlink("deep/er", "sub");
                    fs::create_symlink("sub/../target", "Optim_5.txt");
                  },
                  WriteWay::Replace,
                  {},
                  [] {
                    EXPECT_EQ(ReadFile("deep/target"), NewText);
                    Untouched("target");
                  }}),
    support::ByName());

// The handler that ends the program at once on a second signal, on a
// thread where the ending signals are not held.
extern "C" void EndAtOnce(int) {
  RemoveFileBeingReplaced();
  _exit(0);
}

// While the new file is being written: what is left is the old file alone.
TEST(Replacement, EndedAtOnceLeavesNoNewFile) {
  TempDir dir;
  const fs::path result = dir / "Optim_5.txt";
  WriteFile(result, OldText);
  const pid_t child = fork();
  if (child == 0) {
    struct sigaction action {};
    action.sa_handler = EndAtOnce;
    sigaction(SIGUSR1, &action, nullptr);
    std::thread signaller([&dir] {
      for (;;) {
        std::error_code ignored;
        for (fs::directory_iterator entry(dir.Path(), ignored), end;
             entry != end; entry.increment(ignored)) {
          if (entry->path().filename().string().starts_with("Optim_5.txt.") &&
              entry->file_size(ignored) > 0) {
            kill(getpid(), SIGUSR1);
          }
        }
      }
    });
    signaller.detach();
    // Long enough to be caught half-way.
    const std::error_code failed = WriteWholeFile(
        PlanWholeFile(result), std::string(std::size_t{64} << 20, 'n'));
    _exit(failed ? 1 : 2);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the replacement ended first";
  std::set<std::string> names;
  for (const fs::directory_entry &entry : fs::directory_iterator(dir.Path())) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::set<std::string>{"Optim_5.txt"});
  EXPECT_EQ(ReadFile(result), OldText);
}

// A tmpfs of a few KiB, mounted for the test and gone after it.
class FullFileSystem : public testing::Test {
protected:
  void SetUp() override {
    fs::create_directory(Small);
    if (mount("tmpfs", Small.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
              "size=16k") != 0) {
      GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno)
                   << "): it takes root";
    }
    Mounted = true;
  }
  void TearDown() override {
    if (Mounted) {
      umount2(Small.c_str(), MNT_DETACH);
    }
  }

  // Takes what space is left.
  void Fill() const {
    const int fd = open((Small / "filler").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    const std::string page(4096, 'f');
    while (write(fd, page.data(), page.size()) > 0) {
    }
    EXPECT_EQ(errno, ENOSPC);
    close(fd);
  }

  TempDir Dir;
  fs::path Small = Dir / "small";
  bool Mounted = false;
};

// A chart saved through a link onto a full disk: the file the link points
// to keeps its old content, and nothing is left beside it.
TEST_F(FullFileSystem, SaveThroughALinkKeepsTheOldTarget) {
  WriteFile(Small / "chart.png", OldText);
  fs::create_symlink("small/chart.png", Dir / "chart.png");
  Fill();
  const WritePlan plan = PlanWholeFile(Dir / "chart.png");
  EXPECT_EQ(plan.Way, WriteWay::Replace);
  EXPECT_EQ(plan.Target, (Dir / "small/chart.png").string());
  EXPECT_EQ(WriteWholeFile(plan, std::string(8192, 'n')), System(ENOSPC));
  EXPECT_EQ(ReadFile(Small / "chart.png"), OldText);
  std::set<std::string> names;
  for (const fs::directory_entry &entry : fs::directory_iterator(Small)) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, (std::set<std::string>{"chart.png", "filler"}));
}

} // namespace
} // namespace shop
