// The document without any window: loaded, read again on request (F5),
// followed quietly as the watch sees the file change, another file opened;
// what it says by its signals. Its own executable on a core application:
// nothing here may need a widget.
#include "child_process.h"
#include "dispatch.h"
#include "document/data_watcher.h"
#include "document/document.h"
#include "document/recent_files.h"
#include "event_loop.h"
#include "example_data.h"
#include "files.h"
#include "messages.h"
#include "param_name.h"
#include "reload_cases.h"
#include "result_file.h"
#include "source_loader.h"
#include "standard_input.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The result text of data, as the window would write it.
std::string ResultOf(const std::string &data) {
  shop::ShopModel model;
  EXPECT_EQ(shop::LoadSourceText(model, data), std::nullopt);
  EXPECT_EQ(shop::Schedule(model), std::nullopt);
  return shop::ResultText(model.Shop);
}

// What a document said by its signals.
struct Heard {
  explicit Heard(Document &document) {
    QObject::connect(&document, &Document::Changed, [this] { ++Changes; });
    QObject::connect(&document, &Document::SourceChanged,
                     [this] { ++SourceChanges; });
    QObject::connect(&document, &Document::LoadFailed,
                     [this](const shop::DataError &error,
                            const shop::ProgramSource &source) {
                       Failed.push_back(
                           error.Text + " | " +
                           shop::messages::ErrorDetail(source.Where(), error));
                     });
    QObject::connect(
        &document, &Document::FollowFailed,
        [this](const shop::DataError &error, const shop::ProgramSource &) {
          Quiet.push_back(error.Text);
        });
    QObject::connect(&document, &Document::NumbersMisread,
                     [this](const std::vector<shop::ReadingNote> &notes) {
                       Misread.push_back(notes.size());
                     });
  }
  int Changes = 0;
  int SourceChanges = 0;
  std::vector<std::string> Failed; // loud: text | detail
  std::vector<std::string> Quiet;
  std::vector<std::size_t> Misread; // how many notes each time
};

class Reload : public testing::TestWithParam<ReloadCase> {};

TEST_P(Reload, TakesGoodDataAndKeepsTheLastGoodOnesOtherwise) {
  const ReloadCase &reload = GetParam();
  TempDir dir;
  const fs::path shown = dir / "algorithm5.txt";
  WriteFile(shown, ExampleData);
  Document document(shop::ProgramSource{shown.string(), std::nullopt});
  ASSERT_TRUE(document.Load());
  Heard heard(document);
  // What the windows find when they follow the change.
  std::string sourceWhenChanged;
  QObject::connect(&document, &Document::Changed,
                   [&] { sourceWhenChanged = document.Source().Path; });

  const fs::path data = reload.Open ? dir / "other.txt" : shown;
  if (reload.NewData) {
    WriteFile(data, reload.NewData);
  } else {
    fs::remove(data);
  }
  EXPECT_EQ(reload.Open ? document.Open(data.string()) : document.Reload(),
            reload.Shown);
  // The file read again from now on, and named.
  const fs::path source = reload.Shown ? data : shown;
  EXPECT_EQ(document.Model().SourcePath, source.string());
  EXPECT_EQ(document.Source().Path, source.string());
  EXPECT_EQ(heard.SourceChanges, reload.Shown && reload.Open ? 1 : 0);
  EXPECT_EQ(heard.Changes, reload.Shown ? 1 : 0);
  EXPECT_EQ(sourceWhenChanged, reload.Shown ? source.string() : "");
  EXPECT_EQ(shop::ResultText(document.Model().Shop),
            reload.Shown ? TwoRowsResult : ExampleResult);
  EXPECT_EQ(document.ShownBytes(),
            reload.Shown ? TwoRowsData : std::string(ExampleData));
  if (reload.Shown) {
    EXPECT_TRUE(heard.Failed.empty());
    EXPECT_FALSE(document.Unread());
    return;
  }
  EXPECT_EQ(heard.Failed,
            std::vector<std::string>{reload.Error + " | " + data.string() +
                                     reload.Detail});
  // The file shown does not read now; a file that would not open is not
  // that.
  if (reload.Open) {
    EXPECT_FALSE(document.Unread());
  } else {
    ASSERT_TRUE(document.Unread());
    EXPECT_EQ(document.Unread()->Error.Text, reload.Error);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Reload, testing::ValuesIn(ReloadCases()),
                         support::ByName());

TEST(Load, FailsLoudlyWithTheSourcesError) {
  TempDir dir;
  const fs::path data = dir / "algorithm5.txt";
  WriteFile(data, "1 0\n0 3\n>\n 1 1\n");
  Document document(shop::ProgramSource{data.string(), std::nullopt});
  const Heard heard(document);
  EXPECT_FALSE(document.Load());
  EXPECT_EQ(heard.Failed,
            std::vector<std::string>{
                "Не указано время обработки 2 детали на 1 станке. | " +
                data.string() + ", строка 4"});
  EXPECT_EQ(heard.Changes, 0);
}

TEST(Reload, NothingOnceClosed) {
  TempDir dir;
  WriteFile(dir / "algorithm5.txt", ExampleData);
  Document document(
      shop::ProgramSource{(dir / "algorithm5.txt").string(), std::nullopt});
  ASSERT_TRUE(document.Load());
  const Heard heard(document);
  document.Close();
  WriteFile(dir / "algorithm5.txt", TwoRowsData);
  WriteFile(dir / "other.txt", TwoRowsData);
  EXPECT_FALSE(document.Reload());
  EXPECT_FALSE(document.Open((dir / "other.txt").string()));
  document.Follow();
  EXPECT_EQ(heard.Changes, 0);
  // The tables are kept for the result file.
  EXPECT_EQ(shop::ResultText(document.Model().Shop), ExampleResult);
}

struct OpenedFormat {
  const char *Name;
  const char *File; // of tests/instances
  std::optional<shop::Format> Asked;
  bool Opens;
  std::int32_t Parts;
};

// A document that shows the example from its file, loaded.
class OverTheExample : public testing::Test {
protected:
  OverTheExample() { WriteFile(Data(), ExampleData); }
  void SetUp() override { ASSERT_TRUE(Doc.Load()); }
  [[nodiscard]] fs::path Data() const { return Dir / "algorithm5.txt"; }

  TempDir Dir;
  Document Doc{shop::ProgramSource{Data().string(), std::nullopt}};
};

class Opened : public OverTheExample,
               public testing::WithParamInterface<OpenedFormat> {};

// A file opened in the window is read in the format of its dialog's
// filter, or (dropped, or of «Все файлы») as what its content is; what is
// not that stays unshown, and the next file opened without a format is
// read as the one before was.
TEST_P(Opened, InTheFormatAskedOrThatItIs) {
  const OpenedFormat &c = GetParam();
  const std::string path = std::string(ALGORITHM5_INSTANCES) + '/' + c.File;
  EXPECT_EQ(Doc.Open(path, c.Asked), c.Opens);
  EXPECT_EQ(Doc.Model().Shop.PartCount(), c.Parts);
  EXPECT_EQ(Doc.Open(Data().string()), c.Opens == false);
}

INSTANTIATE_TEST_SUITE_P(
    Open, Opened,
    testing::Values(
        OpenedFormat{"OrLibAsked", "ft06.txt", shop::Format::OrLib, true, 6},
        OpenedFormat{"JsonByContent", "ft10.json", std::nullopt, true, 10},
        OpenedFormat{"TaillardByContent", "ta01.taillard.txt", std::nullopt,
                     true, 15},
        // Nothing tells OR-Library's text by content: read as the bundled
        // format, it fails, and the example stays.
        OpenedFormat{"OrLibNotTold", "la01.txt", std::nullopt, false, 3}),
    support::ByName());

struct PastedCase {
  const char *Name;
  std::string Text;
  bool Pastes;
  shop::Format ReadAs;
  std::string Result; // of the data shown after the paste
};

class Pasted : public OverTheExample,
               public testing::WithParamInterface<PastedCase> {};

// The clipboard's text in the format it is, or as a table of commas, or
// bundled: the data from then on, with no file behind them to read again,
// watch or remember; the result at close is theirs. What does not read
// leaves the file shown as it was, its error placed in the clipboard.
TEST_P(Pasted, IsTheDataFromThenOnWithNoFileBehindThem) {
  const PastedCase &c = GetParam();
  Document &document = Doc;
  const Heard heard(document);
  const std::vector<std::string> recent = RecentFiles::List();
  EXPECT_EQ(document.Paste(c.Text), c.Pastes);
  EXPECT_EQ(shop::ResultText(document.Model().Shop), c.Result);
  if (!c.Pastes) {
    ASSERT_EQ(heard.Failed.size(), 1U);
    EXPECT_NE(heard.Failed.front().find(" | буфер обмена"), std::string::npos)
        << heard.Failed.front();
    EXPECT_TRUE(document.Source().CanReadAgain());
    EXPECT_EQ(heard.Changes, 0);
    return;
  }
  EXPECT_EQ(document.Model().SourceFormat, c.ReadAs);
  EXPECT_EQ(document.Model().SourcePath, "");
  EXPECT_EQ(document.ShownBytes(), c.Text);
  EXPECT_EQ(heard.Changes, 1);
  EXPECT_EQ(heard.SourceChanges, 1);
  EXPECT_FALSE(document.Source().CanReadAgain());
  EXPECT_EQ(document.Source().DataFilePath(), "");
  EXPECT_FALSE(document.Reload());
  // The file it replaced is no longer followed, nor is the paste
  // remembered.
  WriteFile(Data(), TwoRowsData);
  document.Follow();
  EXPECT_EQ(heard.Changes, 1);
  EXPECT_EQ(RecentFiles::List(), recent);
}

INSTANTIATE_TEST_SUITE_P(
    Paste, Pasted,
    testing::Values(
        PastedCase{"SpreadsheetTabs",
                   "\tКорпус\tВал\nТокарный\t4\t0\nФрезерный\t0\t0\n"
                   "Шлифовальный\t0\t2\n>\n\t1\t3\n",
                   true, shop::Format::Table, TwoRowsResult},
        PastedCase{"Commas", "4,0\n0,0\n0,2\n>\n1,3\n", true,
                   shop::Format::Table, TwoRowsResult},
        PastedCase{"Bundled", TwoRowsData, true, shop::Format::Native,
                   TwoRowsResult},
        PastedCase{"Json",
                   R"({"duration_matrix": [[4, 2]],
                       "machines_matrix": [[0, 1]]})",
                   true, shop::Format::Json, "1 1 4\r\n1 2 2\r\n"},
        PastedCase{"Faulty", "1 0\n0 3\n>\n 1 1\n", false, shop::Format::Native,
                   ExampleResult},
        PastedCase{"NoText", " \n\t\n", false, shop::Format::Native,
                   ExampleResult},
        PastedCase{"TooLarge", std::string(shop::MaxReadBytes + 1, ' '), false,
                   shop::Format::Native, ExampleResult}),
    support::ByName());

// Data from a pipe come once: not read again, until another file is opened.
TEST(Reload, NotForDataFromStandardInput) {
  const support::StandardInputFrom input(support::PipeHolding(ExampleData));
  Document document(
      shop::ProgramSource{"-", std::nullopt, shop::SourceKind::Named});
  ASSERT_TRUE(document.Load());
  const Heard heard(document);
  EXPECT_FALSE(document.Source().CanReadAgain());
  EXPECT_FALSE(document.Reload());
  document.Follow();
  EXPECT_TRUE(heard.Failed.empty());
  EXPECT_EQ(heard.Changes, 0);
  EXPECT_EQ(document.Model().SourcePath, "");
  TempDir dir;
  WriteFile(dir / "shop.txt", TwoRowsData);
  ASSERT_TRUE(document.Open((dir / "shop.txt").string()));
  EXPECT_EQ(heard.SourceChanges, 1);
  EXPECT_TRUE(document.Source().CanReadAgain());
  EXPECT_TRUE(document.Reload());
}

// Numbers misread are told before the data are taken, on every loud load;
// the notes go to standard error on each.
TEST(Open, TellsOfNumbersMisreadAndPrintsTheNotes) {
  TempDir dir;
  WriteFile(dir / "algorithm5.txt", ExampleData);
  WriteFile(dir / "tabs.txt", "3\n>\n1\t2\n");
  Document document(
      shop::ProgramSource{(dir / "algorithm5.txt").string(), std::nullopt});
  ASSERT_TRUE(document.Load());
  const Heard heard(document);
  bool takenBefore = false;
  QObject::connect(&document, &Document::NumbersMisread, [&] {
    takenBefore = shop::ResultText(document.Model().Shop) != ExampleResult;
  });
  testing::internal::CaptureStderr();
  EXPECT_TRUE(document.Open((dir / "tabs.txt").string()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "строка 3: число после табуляции не прочитано\n");
  EXPECT_EQ(heard.Misread, std::vector<std::size_t>{1});
  EXPECT_FALSE(takenBefore);
  WriteFile(dir / "tabs.txt", "3\n>\n1\t3\n");
  EXPECT_TRUE(document.Reload());
  EXPECT_EQ(heard.Misread, (std::vector<std::size_t>{1, 1}));
}

// Long enough for the watch to start and a change to settle, with room for
// a slow machine.
constexpr auto Settled =
    DataWatcher::StartDelay + ReloadTiming::SettleTime + 800ms;

// A data file in a folder of its own, and a watch on it that counts its
// calls.
class Watch : public testing::Test {
protected:
  void SetUp() override {
    WriteFile(File(), ExampleData);
    Watcher = std::make_unique<DataWatcher>(File().string());
    QObject::connect(Watcher.get(), &DataWatcher::Changed, [this] { ++Calls; });
    // The look at the start.
    ASSERT_TRUE(RunUntil([this] { return Calls > 0; }, Settled));
    ASSERT_FALSE(RunUntil([this] { return Calls > 1; }, Settled));
    Calls = 0;
  }
  [[nodiscard]] fs::path File() const { return Dir / "algorithm5.txt"; }
  // True when exactly one more call comes.
  bool OneCallMore() {
    const int expected = Calls + 1;
    return RunUntil([&] { return Calls >= expected; }, 10 * Settled) &&
           !RunUntil([&] { return Calls > expected; }, Settled);
  }

  TempDir Dir;
  std::unique_ptr<DataWatcher> Watcher;
  int Calls = 0;
};

TEST_F(Watch, AWriteInPlaceIsOneChange) {
  // A burst: truncate, then the lines one by one.
  WriteFile(File(), "");
  for (const char *line : {"4 0\n", "0 0\n", "0 2\n", ">\n", "1 3\n"}) {
    std::FILE *file = std::fopen(File().c_str(), "ab");
    ASSERT_NE(file, nullptr);
    std::fputs(line, file);
    std::fclose(file);
  }
  EXPECT_TRUE(OneCallMore());
}

TEST_F(Watch, AFileRenamedOverItIsAChangeAndIsWatchedFromThen) {
  WriteFile(Dir / "algorithm5.txt.tmp", TwoRowsData);
  fs::rename(Dir / "algorithm5.txt.tmp", File());
  EXPECT_TRUE(OneCallMore());
  // The watch follows the new file: an edit in place is seen too.
  WriteFile(File(), ExampleData);
  EXPECT_TRUE(OneCallMore());
}

TEST_F(Watch, OtherFilesInTheFolderAreNoChange) {
  WriteFile(Dir / "Optim_5.txt", ExampleResult);
  WriteFile(Dir / "notes.txt", "x");
  fs::remove(Dir / "notes.txt");
  EXPECT_FALSE(RunUntil([this] { return Calls > 0; }, Settled));
}

// The document of d/algorithm5.txt with the example, its watch started;
// nothing loud may come.
class Following : public testing::Test {
protected:
  void SetUp() override { Open(Dir.Path()); }
  void TearDown() override { EXPECT_TRUE(Told->Failed.empty()); }
  void Open(const fs::path &root) {
    Root = root;
    fs::create_directory(Folder());
    WriteFile(Data(), ExampleData);
    Doc = std::make_unique<Document>(
        shop::ProgramSource{Data().string(), std::nullopt});
    ASSERT_TRUE(Doc->Load());
    Told = std::make_unique<Heard>(*Doc);
    RunFor(Settled);
  }
  [[nodiscard]] fs::path Folder() const { return Root / "d"; }
  [[nodiscard]] fs::path Data() const { return Folder() / "algorithm5.txt"; }
  [[nodiscard]] std::string Shown() const {
    return shop::ResultText(Doc->Model().Shop);
  }
  // True once the document holds the result.
  bool ShowsSoon(const std::string &result) {
    return RunUntil([&] { return Shown() == result; }, Soon);
  }

  TempDir Dir;
  fs::path Root;
  std::unique_ptr<Document> Doc;
  std::unique_ptr<Heard> Told;
};

// Each of the ways a folder goes, and comes back with other data.
struct FolderCase {
  const char *Name;
  std::function<void(const fs::path &root)> Go;
  std::function<void(const fs::path &root)> Come;
};

class FolderGoes : public Following,
                   public testing::WithParamInterface<FolderCase> {};

TEST_P(FolderGoes, AndTheWatchTakesTheFileUpAgain) {
  GetParam().Go(Root);
  // Found gone, quietly.
  ASSERT_TRUE(RunUntil([this] { return Doc->Unread().has_value(); }, Soon));
  GetParam().Come(Root);
  EXPECT_TRUE(ShowsSoon(TwoRowsResult));
  // And an edit in place in the folder come back.
  WriteFile(Data(), ExampleData);
  EXPECT_TRUE(ShowsSoon(ExampleResult));
  EXPECT_FALSE(Doc->Unread());
  EXPECT_EQ(Told->Quiet.size(), 1U);
}

void MakeTwoRowsFolder(const fs::path &folder) {
  fs::create_directories(folder);
  WriteFile(folder / "algorithm5.txt", TwoRowsData);
}

INSTANTIATE_TEST_SUITE_P(
    Watch, FolderGoes,
    testing::Values(
        FolderCase{"Removed",
                   [](const fs::path &root) { fs::remove_all(root / "d"); },
                   [](const fs::path &root) { MakeTwoRowsFolder(root / "d"); }},
        FolderCase{"MovedAway",
                   [](const fs::path &root) {
                     fs::rename(root / "d", root / "d.old");
                   },
                   [](const fs::path &root) { MakeTwoRowsFolder(root / "d"); }},
        FolderCase{"ReplacedByOneMovedIn",
                   [](const fs::path &root) { fs::remove_all(root / "d"); },
                   [](const fs::path &root) {
                     MakeTwoRowsFolder(root / "d.new");
                     fs::rename(root / "d.new", root / "d");
                   }}),
    support::ByName());

// The file itself busy, or its folder: looked at within a second of the
// first change however long that goes on.
struct BusyCase {
  const char *Name;
  std::function<void(const fs::path &folder, int i)> Act;
};

class Busy : public Following, public testing::WithParamInterface<BusyCase> {};

TEST_P(Busy, FolderOrFileStillReloads) {
  const fs::path folder = Folder();
  WriteFile(Data(), TwoRowsData);
  const EveryTenth busy(
      [folder, act = GetParam().Act](int i) { act(folder, i); });
  // While the activity goes on.
  EXPECT_TRUE(ShowsSoon(TwoRowsResult));
}

INSTANTIATE_TEST_SUITE_P(
    Watch, Busy,
    testing::Values(BusyCase{"OtherFilesComeAndGo",
                             [](const fs::path &folder, int i) {
                               const fs::path other =
                                   folder / ("other" + std::to_string(i));
                               WriteFile(other, "x");
                               fs::remove(other);
                             }},
                    BusyCase{"TheFileRewrittenAsItIs",
                             [](const fs::path &folder, int) {
                               WriteFile(folder / "algorithm5.txt",
                                         TwoRowsData);
                             }}),
    support::ByName());

// An error on disk is told once however often the file is looked at, and
// again only when it is another (a folder in the file's place is not found
// for another reason); the numbers misread of a quiet load never.
TEST_F(Following, EachErrorOnDiskIsToldOnceAndQuietly) {
  fs::remove(Data());
  ASSERT_TRUE(RunUntil([this] { return Doc->Unread().has_value(); }, Soon));
  WriteFile(Folder() / "other", "x");
  fs::create_directory(Data());
  RunFor(Settled);
  fs::remove(Data());
  WriteFile(Data(), "1 0\n0 3\n>\n 1 1\n");
  ASSERT_TRUE(RunUntil([this] { return Told->Quiet.size() == 3; }, Soon));
  WriteFile(Data(), "1 0\n0 3\n>\n 1 1\n");
  RunFor(Settled);
  EXPECT_EQ(Told->Quiet,
            (std::vector<std::string>{
                shop::messages::FileNotFound, shop::messages::FileNotFound,
                "Не указано время обработки 2 детали на 1 станке."}));
  EXPECT_EQ(Shown(), ExampleResult);
  EXPECT_EQ(Told->Changes, 0);
  WriteFile(Data(), "3\t2\n>\n1\n");
  EXPECT_TRUE(ShowsSoon(ResultOf("3\t2\n>\n1\n")));
  EXPECT_FALSE(Doc->Unread());
  EXPECT_TRUE(Told->Misread.empty());
}

// A file named on the command line, as the user may name a FIFO: one put
// in its place is no file to read again, and no wait for its writer.
TEST_F(Following, ANamedFileBecomingAFifoIsRefusedAtOnce) {
  Told.reset();
  Doc = std::make_unique<Document>(shop::ProgramSource{
      Data().string(), std::nullopt, shop::SourceKind::Named});
  ASSERT_TRUE(Doc->Load());
  Told = std::make_unique<Heard>(*Doc);
  RunFor(Settled);
  fs::remove(Data());
  ASSERT_EQ(::mkfifo(Data().c_str(), 0600), 0);
  ASSERT_TRUE(RunUntil([this] { return Doc->Unread().has_value(); }, Soon));
  EXPECT_EQ(Doc->Unread()->Error.Reason, shop::messages::NotARegularFile);
  EXPECT_EQ(Shown(), ExampleResult);
}

TEST_F(Following, AFileEmptiedAndWrittenAgainIsOneSave) {
  bool everEmpty = false;
  WriteFile(Data(), "");
  // Long past the settling, as an editor that stops after the truncation.
  RunUntil(
      [&] {
        everEmpty = everEmpty || Shown().empty();
        return false;
      },
      3 * ReloadTiming::SettleTime);
  WriteFile(Data(), TwoRowsData);
  EXPECT_TRUE(RunUntil(
      [&] {
        everEmpty = everEmpty || Shown().empty();
        return Shown() == TwoRowsResult;
      },
      Soon));
  EXPECT_FALSE(everEmpty);
  EXPECT_FALSE(Doc->Unread());
}

TEST_F(Following, AFileThatStaysEmptyIsShownAfterTheGrace) {
  QElapsedTimer clock;
  clock.start();
  WriteFile(Data(), "");
  EXPECT_TRUE(ShowsSoon(""));
  EXPECT_GE(clock.elapsed(), ReloadTiming::EmptyGrace.count());
  EXPECT_TRUE(Told->Quiet.empty());
}

// A file system whose times tell only whole seconds (ext4 with 128-byte
// inodes), made on a file and mounted over a loop device: where the
// system allows it, that is, for root.
class CoarseTimes : public Following {
protected:
  void SetUp() override {
    const fs::path image = Dir / "ext4.img";
    fs::create_directory(Dir / "mnt");
    {
      std::FILE *file = std::fopen(image.c_str(), "wb");
      ASSERT_NE(file, nullptr);
      ASSERT_EQ(::ftruncate(::fileno(file), 4 * 1024 * 1024), 0);
      std::fclose(file);
    }
    const auto run = [](const std::vector<std::string> &argv) {
      return support::RunToEnd(
          argv, {.Environment = support::InheritedEnvironment()}, 60s);
    };
    const support::Outcome made =
        run({"mkfs.ext4", "-q", "-I", "128", image.string()});
    if (made.Status != 0) {
      GTEST_SKIP() << "no ext4 with whole-second times: mkfs.ext4: "
                   << made.Stderr;
    }
    const support::Outcome mounted =
        run({"mount", "-o", "loop", image.string(), (Dir / "mnt").string()});
    if (mounted.Status != 0) {
      GTEST_SKIP() << "cannot mount an ext4 image here (needs root and a "
                      "loop device): "
                   << mounted.Stderr;
    }
    Mounted = true;
    Open(Dir / "mnt");
  }
  void TearDown() override {
    Told.reset();
    Doc.reset();
    if (Mounted) {
      EXPECT_EQ(::umount2((Dir / "mnt").c_str(), MNT_DETACH), 0)
          << std::strerror(errno);
    }
  }

  bool Mounted = false;
};

struct Stamp {
  off_t Size;
  timespec Modified;
  timespec Changed;
  bool operator==(const Stamp &other) const {
    return Size == other.Size && Modified.tv_sec == other.Modified.tv_sec &&
           Modified.tv_nsec == other.Modified.tv_nsec &&
           Changed.tv_sec == other.Changed.tv_sec &&
           Changed.tv_nsec == other.Changed.tv_nsec;
  }
};

Stamp StampOf(const fs::path &path) {
  struct stat file {};
  EXPECT_EQ(::stat(path.c_str(), &file), 0);
  return {file.st_size, file.st_mtim, file.st_ctim};
}

// Waits for the wall clock's next second plus offset.
void AtSecondPlus(std::chrono::milliseconds offset) {
  const auto now = std::chrono::system_clock::now();
  const auto second = std::chrono::floor<std::chrono::seconds>(now);
  std::this_thread::sleep_until(second + 1s + offset);
}

TEST_F(CoarseTimes, TwoEditsOfOneSizeInOneSecondAreBothSeen) {
  // Two other sets of times, of the example's size.
  std::string first = ExampleData;
  std::string second = ExampleData;
  first.replace(first.find("3 2 4"), 5, "5 2 4");
  second.replace(second.find("3 2 4"), 5, "6 2 4");
  // Until both writes fall into one second of the file's times.
  for (int attempt = 0; attempt < 5; ++attempt) {
    AtSecondPlus(50ms);
    WriteFile(Data(), first);
    const Stamp firstStamp = StampOf(Data());
    ASSERT_TRUE(ShowsSoon(ResultOf(first)));
    AtSecondPlus(-350ms);
    WriteFile(Data(), second);
    if (StampOf(Data()) == firstStamp) {
      EXPECT_TRUE(ShowsSoon(ResultOf(second)));
      return;
    }
    ASSERT_TRUE(ShowsSoon(ResultOf(second)));
  }
  FAIL() << "the two writes never fell into one second";
}

// The core application, made only when tests run; the recent files of the
// tests, never the user's.
class CoreApplication : public testing::Environment {
public:
  CoreApplication(int &argc, char **argv) : Argc(argc), Argv(argv) {}
  void SetUp() override {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(Settings.Path().string()));
    App = std::make_unique<QCoreApplication>(Argc, Argv);
  }
  void TearDown() override { App.reset(); }

private:
  int &Argc;
  char **Argv;
  TempDir Settings;
  std::unique_ptr<QCoreApplication> App;
};

} // namespace

int main(int argc, char **argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new CoreApplication(argc, argv));
  return RUN_ALL_TESTS();
}
