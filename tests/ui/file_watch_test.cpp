// The watch on the data file without an event loop: when to look at the
// file (ReloadTiming, on a clock the test runs), and which of the system's
// events concern it as the file and its folders go and come back
// (FileWatch, whose events are queued by the very calls that cause them).
#include "child_process.h"
#include "document/file_watch.h"
#include "document/reload_timing.h"
#include "files.h"
#include "param_name.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using std::chrono::milliseconds;

// One thing that happens to the timing, at a time in ms from the start,
// and when the next look is due after it (-1: none).
struct Moment {
  enum { Change, Look, LookEmpty } What;
  int At;
  int NextLook;
  bool EmptyTaken = false; // for LookEmpty: the empty file counts
};

struct TimingCase {
  const char *Name;
  std::vector<Moment> Moments;
};

class LookTiming : public testing::TestWithParam<TimingCase> {};

TEST_P(LookTiming, LooksWhenDue) {
  const ReloadTiming::Time start{};
  ReloadTiming timing;
  for (const Moment &moment : GetParam().Moments) {
    const ReloadTiming::Time now = start + milliseconds(moment.At);
    if (moment.What == Moment::Change) {
      timing.Changed(now);
    } else {
      timing.StartLook(now);
      if (moment.What == Moment::LookEmpty) {
        EXPECT_EQ(timing.EmptyForLong(), moment.EmptyTaken) << moment.At;
      }
      timing.EndLook();
    }
    const std::optional<ReloadTiming::Time> next = timing.NextLook();
    EXPECT_EQ(next ? (*next - start) / 1ms : -1, moment.NextLook)
        << "after " << moment.At;
  }
}

constexpr auto Change = Moment::Change;
constexpr auto Look = Moment::Look;
constexpr auto LookEmpty = Moment::LookEmpty;

INSTANTIATE_TEST_SUITE_P(
    Cases, LookTiming,
    testing::Values(
        TimingCase{"OneChangeSettles", {{Change, 0, 200}, {Look, 200, -1}}},
        TimingCase{"EachChangeRestartsTheSettling",
                   {{Change, 0, 200},
                    {Change, 150, 350},
                    {Change, 300, 500},
                    {Look, 500, -1}}},
        // A file written every tenth of a second is still looked at.
        TimingCase{"ABusyFileIsLookedAtASecondAfterItsFirstChange",
                   {{Change, 0, 200},
                    {Change, 700, 900},
                    {Change, 900, 1000},
                    {Change, 990, 1000},
                    {Look, 1000, -1},
                    {Change, 1050, 1250}}},
        TimingCase{"AChangeDuringTheWaitForAnotherLookIsANewBurst",
                   {{Change, 0, 200},
                    {Change, 150, 350},
                    {Look, 350, -1},
                    {Change, 360, 560},
                    {Change, 1100, 1300}}},
        TimingCase{"AnEmptyFileCountsOnceItStayedEmptyTwoSeconds",
                   {{Change, 0, 200},
                    {LookEmpty, 200, 2200, false},
                    {LookEmpty, 2200, -1, true}}},
        // Found empty again after a change: the grace runs from the first
        // time.
        TimingCase{"TheGraceRunsFromWhenTheFileWasFirstFoundEmpty",
                   {{Change, 0, 200},
                    {LookEmpty, 200, 2200, false},
                    {Change, 1000, 1200},
                    {LookEmpty, 1200, 2200, false},
                    {LookEmpty, 2200, -1, true}}},
        TimingCase{"ContentEndsTheGrace",
                   {{Change, 0, 200},
                    {LookEmpty, 200, 2200, false},
                    {Change, 500, 700},
                    {Look, 700, -1},
                    {Change, 3000, 3200},
                    {LookEmpty, 3200, 5200, false}}}),
    support::ByName());

// One step of a case: what is done in the test's folder, and whether the
// watch finds that it concerns the data file, d/algorithm5.txt.
struct Step {
  std::function<void(const fs::path &dir)> Act;
  bool Concerns;
};

struct WatchCase {
  const char *Name;
  std::vector<Step> Steps;
};

void Write(const fs::path &path) { WriteFile(path, "5\n>\n1\n"); }

class FileEvents : public testing::TestWithParam<WatchCase> {};

TEST_P(FileEvents, FollowTheFile) {
  TempDir dir;
  fs::create_directory(dir / "d");
  Write(dir / "d/algorithm5.txt");
  FileWatch watch((dir / "d/algorithm5.txt").string());
  ASSERT_TRUE(watch.Watching());
  int step = 0;
  for (const Step &s : GetParam().Steps) {
    s.Act(dir.Path());
    EXPECT_EQ(watch.TakeEvents(), s.Concerns) << "step " << step;
    ++step;
  }
}

const Step WriteData{
    [](const fs::path &dir) { Write(dir / "d/algorithm5.txt"); }, true};
const Step OtherFile{[](const fs::path &dir) {
                       Write(dir / "d/other.txt");
                       fs::remove(dir / "d/other.txt");
                     },
                     false};
const Step MakeFolderWithData{[](const fs::path &dir) {
                                fs::create_directory(dir / "d");
                                Write(dir / "d/algorithm5.txt");
                              },
                              true};

INSTANTIATE_TEST_SUITE_P(
    Cases, FileEvents,
    testing::Values(
        WatchCase{"AWriteInPlace", {WriteData, WriteData}},
        WatchCase{"OtherFilesInTheFolderAreNoConcern",
                  {OtherFile, WriteData, OtherFile}},
        WatchCase{"AFileRenamedOverItIsFollowed",
                  {{[](const fs::path &dir) {
                      Write(dir / "d/algorithm5.txt.new");
                      fs::rename(dir / "d/algorithm5.txt.new",
                                 dir / "d/algorithm5.txt");
                    },
                    true},
                   WriteData}},
        WatchCase{"ItsModeChanged",
                  {{[](const fs::path &dir) {
                      fs::permissions(dir / "d/algorithm5.txt",
                                      fs::perms::owner_write);
                    },
                    true}}},
        WatchCase{
            "TheFolderRemovedAndMadeAgain",
            {{[](const fs::path &dir) { fs::remove_all(dir / "d"); }, true},
             // Other names beside the missing folder do not count.
             {[](const fs::path &dir) { Write(dir / "other.txt"); }, false},
             MakeFolderWithData,
             WriteData,
             OtherFile}},
        WatchCase{
            "TheFolderMovedAwayAndMadeAgain",
            {{[](const fs::path &dir) { fs::rename(dir / "d", dir / "d.old"); },
              true},
             // Not followed where it went.
             {[](const fs::path &dir) { Write(dir / "d.old/algorithm5.txt"); },
              false},
             MakeFolderWithData,
             WriteData}},
        WatchCase{"TheFolderReplacedByAnotherMovedIn",
                  {{[](const fs::path &dir) {
                      fs::create_directory(dir / "d.new");
                      fs::remove_all(dir / "d");
                    },
                    true},
                   {[](const fs::path &dir) {
                      Write(dir / "d.new/algorithm5.txt");
                      fs::rename(dir / "d.new", dir / "d");
                    },
                    true},
                   WriteData}},
        WatchCase{
            "TheFolderMadeAgainEmptyThenTheFile",
            {{[](const fs::path &dir) { fs::remove_all(dir / "d"); }, true},
             {[](const fs::path &dir) { fs::create_directory(dir / "d"); },
              true},
             OtherFile,
             WriteData}},
        // Through a link to a file: its target's writes; through a link to
        // a folder: not the folder's every change.
        WatchCase{
            "ALinkToAFile",
            {{[](const fs::path &dir) {
                Write(dir / "target.txt");
                fs::remove(dir / "d/algorithm5.txt");
                fs::create_symlink("../target.txt", dir / "d/algorithm5.txt");
              },
              true},
             {[](const fs::path &dir) { Write(dir / "target.txt"); }, true}}},
        WatchCase{"ALinkToAFolder",
                  {{[](const fs::path &dir) {
                      fs::create_directory(dir / "busy");
                      fs::remove(dir / "d/algorithm5.txt");
                      fs::create_directory_symlink("../busy",
                                                   dir / "d/algorithm5.txt");
                    },
                    true},
                   {[](const fs::path &dir) { Write(dir / "busy/x"); }, false},
                   {[](const fs::path &dir) {
                      fs::remove(dir / "d/algorithm5.txt");
                      Write(dir / "d/algorithm5.txt");
                    },
                    true},
                   WriteData}}),
    support::ByName());

TEST(FileEvents, TheFolderAboveRemovedAndMadeAgain) {
  TempDir dir;
  fs::create_directories(dir / "a/b");
  Write(dir / "a/b/algorithm5.txt");
  FileWatch watch((dir / "a/b/algorithm5.txt").string());
  fs::remove_all(dir / "a");
  EXPECT_TRUE(watch.TakeEvents());
  fs::create_directory(dir / "a");
  EXPECT_TRUE(watch.TakeEvents()); // on the way down again
  Write(dir / "a/other.txt");
  EXPECT_FALSE(watch.TakeEvents());
  fs::create_directory(dir / "a/b");
  Write(dir / "a/b/algorithm5.txt");
  EXPECT_TRUE(watch.TakeEvents());
  Write(dir / "a/b/algorithm5.txt");
  EXPECT_TRUE(watch.TakeEvents());
}

// Qt's watcher could not name it; the system's calls take bytes.
TEST(FileEvents, AFolderNameThatIsNotUtf8) {
  TempDir dir;
  const fs::path odd = dir / "\xC0\xEB\xE3"; // "Алг" in Windows-1251
  fs::create_directory(odd);
  Write(odd / "algorithm5.txt");
  FileWatch watch((odd / "algorithm5.txt").string());
  ASSERT_TRUE(watch.Watching());
  Write(odd / "algorithm5.txt");
  EXPECT_TRUE(watch.TakeEvents());
}

// A folder that is there but may not be read cannot be watched, and the
// folder above would not tell of its changes: no watch then (the window
// polls), rather than one that misses every edit.
TEST(FileEvents, NoneOnAFolderThatCannotBeRead) {
  TempDir dir;
  fs::create_directory(dir / "d");
  Write(dir / "d/algorithm5.txt");
  // Others may pass through, and read the file, but not list the folder.
  fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::others_exec);
  fs::permissions(dir / "d", fs::perms::owner_all | fs::perms::others_exec);
  const int watching = support::RunAsNobody([&dir] {
    return FileWatch((dir / "d/algorithm5.txt").string()).Watching() ? 1 : 0;
  });
  if (watching < 0) {
    GTEST_SKIP() << "cannot run as user 65534 here";
  }
  EXPECT_EQ(watching, 0) << "watched what cannot be read";
}

} // namespace
