// The Debian package as `make package` makes it (built by the package_build
// fixture): what it holds and declares, what Debian's own tools say of it
// and of its files, and the program unpacked from it as from an install.
#include "child_process.h"
#include "dispatch.h"
#include "files.h"
#include "param_name.h"
#include "schedule_table.h"
#include "source_loader.h"
#include "temp_dir.h"
#include "ui_texts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto Timeout = 120s;

// A tool run to its end with our environment and a UTF-8 locale of 80
// columns (for man); what it says is shown when it fails.
support::Outcome RunTool(const std::vector<std::string> &argv) {
  std::vector<std::string> environment = support::InheritedEnvironment();
  environment.emplace_back("LC_ALL=C.UTF-8");
  environment.emplace_back("MANWIDTH=80");
  support::Outcome run =
      support::RunToEnd(argv, {.Environment = environment}, Timeout);
  EXPECT_TRUE(run.Status) << argv[0] << " did not end";
  return run;
}

std::string Said(const support::Outcome &run) {
  return run.Stdout + run.Stderr;
}

// What a tool prints, without the line end; empty when it fails.
std::string Output(const std::vector<std::string> &argv) {
  support::Outcome run = RunTool(argv);
  EXPECT_EQ(run.Status, 0) << argv[0] << ":\n" << Said(run);
  while (!run.Stdout.empty() && run.Stdout.back() == '\n') {
    run.Stdout.pop_back();
  }
  return run.Stdout;
}

std::string Architecture() { return Output({"dpkg", "--print-architecture"}); }

// Named as Debian names packages: algorithm5_<version>_<architecture>.deb.
fs::path Deb() {
  return fs::path(ALGORITHM5_PACKAGE_TREE) /
         ("algorithm5_" ALGORITHM5_VERSION "_" + Architecture() + ".deb");
}

struct Entry {
  std::string Mode;
  std::string Target; // of a symbolic link
};

// `dpkg-deb -c`: path to mode and link target.
std::map<std::string, Entry> Contents() {
  std::map<std::string, Entry> entries;
  const std::string listing = Output({"dpkg-deb", "-c", Deb().string()});
  const std::regex line(
      R"((\S+) +\S+ +\d+ +\S+ +\S+ +(\S+)(?: -> (\S+))?(?:\n|$))");
  for (std::sregex_iterator entry(listing.begin(), listing.end(), line);
       entry != std::sregex_iterator(); ++entry) {
    entries[(*entry)[2]] = {(*entry)[1], (*entry)[3]};
  }
  return entries;
}

TEST(Package, HoldsTheProgramBesideItsSampleTheLinkAndWhatDesktopsRead) {
  ASSERT_TRUE(fs::exists(Deb())) << Deb();
  const std::map<std::string, Entry> entries = Contents();
  const std::map<std::string, std::string> expected = {
      {"./usr/lib/algorithm5/algorithm5", "-rwxr-xr-x"},
      {"./usr/lib/algorithm5/algorithm5.txt", "-rw-r--r--"},
      {"./usr/lib/algorithm5/libalgorithm5_paper.so", "-rw-r--r--"},
      {"./usr/lib/algorithm5/libalgorithm5_solver.so", "-rw-r--r--"},
      {"./usr/lib/algorithm5/examples/far_from_optimal.txt", "-rw-r--r--"},
      {"./usr/lib/algorithm5/examples/ft06.txt", "-rw-r--r--"},
      {"./usr/lib/algorithm5/examples/week.txt", "-rw-r--r--"},
      {"./usr/bin/algorithm5", "lrwxrwxrwx"},
      {"./usr/share/applications/algorithm5.desktop", "-rw-r--r--"},
      {"./usr/share/icons/hicolor/scalable/apps/algorithm5.svg", "-rw-r--r--"},
      {"./usr/share/man/man1/algorithm5.1.gz", "-rw-r--r--"},
      {"./usr/share/man/ru/man1/algorithm5.1.gz", "-rw-r--r--"},
      {"./usr/share/metainfo/org.example.algorithm5.metainfo.xml",
       "-rw-r--r--"},
      {"./usr/share/doc/algorithm5/copyright", "-rw-r--r--"},
      {"./usr/share/doc/algorithm5/changelog.gz", "-rw-r--r--"},
      {"./usr/share/lintian/overrides/algorithm5", "-rw-r--r--"}};
  for (const auto &[path, mode] : expected) {
    const auto entry = entries.find(path);
    ASSERT_NE(entry, entries.end()) << path;
    EXPECT_EQ(entry->second.Mode, mode) << path;
  }
  // Relative, within /usr, as Debian wants it.
  EXPECT_EQ(entries.at("./usr/bin/algorithm5").Target,
            "../lib/algorithm5/algorithm5");
  // Nothing of CMake's default prefix or of the build's staging tree.
  for (const auto &[path, entry] : entries) {
    EXPECT_EQ(path.rfind("./usr/", 0), 0U) << path;
    EXPECT_NE(path.rfind("./usr/local", 0), 0U) << path;
  }
}

// `dpkg-deb -f`: each field's value, continuation lines kept.
std::map<std::string, std::string> ControlFields() {
  std::map<std::string, std::string> fields;
  std::istringstream lines(Output({"dpkg-deb", "-f", Deb().string()}));
  std::string name;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line[0] == ' ') {
      fields[name] += '\n' + line;
    } else if (const auto colon = line.find(": "); colon != line.npos) {
      name = line.substr(0, colon);
      fields[name] = line.substr(colon + 2);
    }
  }
  return fields;
}

TEST(Package, DeclaresItsVersionTheLibrariesAndTheChartsFont) {
  std::map<std::string, std::string> fields = ControlFields();
  EXPECT_EQ(fields["Package"], "algorithm5");
  EXPECT_EQ(fields["Version"], ALGORITHM5_VERSION);
  EXPECT_EQ(fields["Architecture"], Architecture());
  EXPECT_EQ(fields["Section"], "math");
  EXPECT_TRUE(std::regex_match(fields["Maintainer"],
                               std::regex("[^<>]+ <[^<>@ ]+@[^<>@ ]+>")))
      << fields["Maintainer"];
  EXPECT_NE(fields["Description"].find("\n Algorithm 5 (Алгоритм 5)"),
            std::string::npos)
      << fields["Description"];

  std::set<std::string> depends;
  const std::regex relation("([a-z0-9.+-]+)[^,]*(, )?");
  for (std::sregex_iterator match(fields["Depends"].begin(),
                                  fields["Depends"].end(), relation);
       match != std::sregex_iterator(); ++match) {
    depends.insert((*match)[1]);
  }
  // Gecode's run-time library for the solver module.
  for (const char *package : {"libqt6core6", "libqt6gui6", "libqt6widgets6",
                              "libc6", "libgecode49", "fonts-dejavu-core"}) {
    EXPECT_TRUE(depends.count(package))
        << package << " not in " << fields["Depends"];
  }
}

TEST(Package, HasNoLintianWarnings) {
  const support::Outcome run =
      RunTool({"lintian", "--fail-on", "warning", "--no-tag-display-limit",
               Deb().string()});
  EXPECT_EQ(run.Status, 0) << Said(run);
}

// The package's files in a folder of their own, as dpkg would install them.
class Unpacked : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(RunTool({"dpkg", "-x", Deb().string(), Root.string()}).Status, 0);
  }
  TempDir Dir;
  fs::path Root = Dir / "root";
};

TEST_F(Unpacked, MenuEntryStartsTheLinkAndTheMetainfoLaunchesTheEntry) {
  const std::string entry =
      ReadFile(Root / "usr/share/applications/algorithm5.desktop");
  std::smatch exec;
  ASSERT_TRUE(std::regex_search(entry, exec, std::regex("\nExec=([^\n]*)")))
      << entry;
  EXPECT_TRUE(std::regex_match(exec[1].str(),
                               std::regex("\"?/usr/bin/algorithm5\"?( .*)?")))
      << exec[1];

  const std::string metainfo =
      ReadFile(Root / "usr/share/metainfo/org.example.algorithm5.metainfo.xml");
  EXPECT_NE(metainfo.find("<id>org.example.algorithm5</id>"),
            std::string::npos);
  std::smatch launchable;
  ASSERT_TRUE(std::regex_search(
      metainfo, launchable,
      std::regex("<launchable type=\"desktop-id\">([^<]*)</launchable>")));
  EXPECT_TRUE(fs::exists(Root / "usr/share/applications" / launchable[1].str()))
      << launchable[1];
}

TEST_F(Unpacked, ManualPageHoldsTheProgramsOwnHelpAndVersion) {
  const std::string page = Output(
      {"man", "-l", (Root / "usr/share/man/man1/algorithm5.1.gz").string()});
  for (const char *text :
       {ui::texts::HelpOption, ui::texts::VersionOption, "--print",
        "algorithm5 " ALGORITHM5_VERSION, "EXIT STATUS", "READING NOTES"}) {
    EXPECT_NE(page.find(text), std::string::npos) << text << " in\n" << page;
  }
}

// The page says on its first line that it is UTF-8, which man's converter
// takes over what it would assume of the page's folder: Latin-1 for
// /usr/share/man, which turns its Russian into nonsense.
TEST_F(Unpacked, ManualPageDeclaresItsEncoding) {
  const fs::path page = Dir / "algorithm5.1";
  ASSERT_EQ(RunTool({"sh", "-c", "gzip -dc \"$0\" > \"$1\"",
                     (Root / "usr/share/man/man1/algorithm5.1.gz").string(),
                     page.string()})
                .Status,
            0);
  EXPECT_TRUE(ReadFile(page).starts_with("'\\\" -*- coding: UTF-8 -*-\n"));
  const std::string read = Output({"/usr/libexec/man-db/manconv", "-f",
                                   "ISO-8859-1", "-t", "UTF-8", page.string()});
  EXPECT_NE(read.find(ui::texts::HelpOption), std::string::npos);
}

// man's own cache: a reader under LANG=C has the page formatted without its
// Cyrillic and kept so in the cache of its folder; a later reader of a
// Russian locale still reads it in Russian, from the Russian folder.
TEST_F(Unpacked, ManualPageStaysRussianThroughMansCache) {
  const fs::path pages = Dir / "man";
  for (const char *folder : {"man1", "cat1", "ru/man1", "ru/cat1"}) {
    fs::create_directories(pages / folder);
  }
  for (const char *folder : {"man1", "ru/man1"}) {
    fs::copy_file(Root / "usr/share/man" / folder / "algorithm5.1.gz",
                  pages / folder / "algorithm5.1.gz");
  }
  // Made for the test where the system has none, as any user may.
  const fs::path locales = Dir / "locales";
  fs::create_directory(locales);
  if (RunTool({"localedef", "-i", "ru_RU", "-f", "UTF-8",
               (locales / "ru_RU.UTF-8").string()})
          .Status != 0) {
    GTEST_SKIP() << "no ru_RU.UTF-8 locale can be made here (locales?)";
  }
  const auto man = [&](const char *lang) {
    return support::RunToEnd(
        {"man", "algorithm5"},
        {.Environment = {"PATH=/usr/bin:/bin", "MANPATH=" + pages.string(),
                         "LOCPATH=" + locales.string(),
                         std::string("LANG=") + lang, "MANPAGER=cat",
                         "MANWIDTH=80"}},
        Timeout);
  };
  const support::Outcome english = man("C");
  ASSERT_EQ(english.Status, 0);
  EXPECT_NE(english.Stdout.find("EXIT STATUS"), std::string::npos);
  ASSERT_TRUE(fs::exists(pages / "cat1/algorithm5.1.gz"))
      << "man kept nothing in its cache: the case is not made";
  const support::Outcome russian = man("ru_RU.UTF-8");
  ASSERT_EQ(russian.Status, 0) << Said(russian);
  for (const char *text : {ui::texts::HelpOption, "ОПИСАНИЕ", "КОД ВОЗВРАТА",
                           "Пользовательские команды"}) {
    EXPECT_NE(russian.Stdout.find(text), std::string::npos) << text << " in\n"
                                                            << russian.Stdout;
  }
}

// The Russian page says what the English one says, in Russian: the same
// sections and items, one for one, and none of the English words of its
// frame.
TEST_F(Unpacked, RussianManualPageKeepsInStepWithTheEnglish) {
  const auto page = [this](const char *folder) {
    return Output(
        {"gzip", "-dc",
         (Root / "usr/share/man" / folder / "algorithm5.1.gz").string()});
  };
  const std::string english = page("man1");
  const std::string russian = page("ru/man1");
  const auto count = [](const std::string &text, const std::string &request) {
    std::ptrdiff_t found = 0;
    for (std::size_t at = text.find('\n' + request); at != std::string::npos;
         at = text.find('\n' + request, at + 1)) {
      ++found;
    }
    return found;
  };
  for (const char *request : {".SH ", ".SS ", ".TP\n", ".PP\n", ".EX\n"}) {
    EXPECT_EQ(count(russian, request), count(english, request)) << request;
  }
  for (const char *word :
       {"NAME", "SYNOPSIS", "DESCRIPTION", "FILES", "EXAMPLES", "EXIT STATUS",
        "User Commands", "January", "The program", "the schedule"}) {
    EXPECT_EQ(russian.find(word), std::string::npos) << word;
  }
}

// The sample's schedule, as the core makes it.
std::string SampleSchedule() {
  shop::ShopModel model;
  EXPECT_EQ(shop::LoadSourceData(model, ALGORITHM5_SAMPLE_DATA), std::nullopt);
  EXPECT_EQ(shop::Schedule(model), std::nullopt);
  return shop::ScheduleCsv(model);
}

// --print through the link, with no display to be had: on the data file
// named, and on the one it finds beside the program it links to.
struct PrintCase {
  const char *Name;
  std::vector<std::string> Files; // in the package
};

class Printed : public Unpacked,
                public testing::WithParamInterface<PrintCase> {};

TEST_P(Printed, IsTheSamplesScheduleWithoutADisplay) {
  std::vector<std::string> argv = {(Root / "usr/bin/algorithm5").string(),
                                   "--print"};
  for (const std::string &file : GetParam().Files) {
    argv.push_back((Root / file).string());
  }
  std::vector<std::string> environment;
  for (const std::string &entry : support::InheritedEnvironment()) {
    if (entry.rfind("DISPLAY=", 0) != 0 &&
        entry.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
        entry.rfind("QT_QPA_PLATFORM=", 0) != 0) {
      environment.push_back(entry);
    }
  }
  const support::Outcome run = support::RunToEnd(
      argv, {.Environment = environment, .WorkDir = Dir.Path().string()},
      Timeout);
  EXPECT_EQ(run.Status, 0) << run.Stderr;
  EXPECT_EQ(run.Stdout, SampleSchedule());
  EXPECT_EQ(run.Stderr, "");
}

INSTANTIATE_TEST_SUITE_P(
    Sample, Printed,
    testing::Values(PrintCase{"Named", {"usr/lib/algorithm5/algorithm5.txt"}},
                    PrintCase{"BesideTheProgram", {}}),
    support::ByName());

// Each file that desktops and man read passes its own checker: status 0 and
// not a word on standard error (man's warnings go there).
struct CheckCase {
  const char *Name;
  std::vector<std::string> Checker; // the file's path comes last
  const char *File;
};

class Checked : public Unpacked,
                public testing::WithParamInterface<CheckCase> {};

TEST_P(Checked, ByItsOwnToolWithoutAWarning) {
  std::vector<std::string> argv = GetParam().Checker;
  argv.push_back((Root / GetParam().File).string());
  const support::Outcome run = RunTool(argv);
  EXPECT_EQ(run.Status, 0) << Said(run);
  EXPECT_EQ(run.Stderr, "");
}

INSTANTIATE_TEST_SUITE_P(
    Files, Checked,
    testing::Values(
        CheckCase{"MenuEntry",
                  {"desktop-file-validate"},
                  "usr/share/applications/algorithm5.desktop"},
        CheckCase{"Metainfo",
                  {"appstreamcli", "validate", "--no-net"},
                  "usr/share/metainfo/org.example.algorithm5.metainfo.xml"},
        CheckCase{"ManualPage",
                  {"man", "--warnings", "-l"},
                  "usr/share/man/man1/algorithm5.1.gz"},
        CheckCase{"Icon",
                  {"xmllint", "--noout"},
                  "usr/share/icons/hicolor/scalable/apps/algorithm5.svg"}),
    support::ByName());

} // namespace
