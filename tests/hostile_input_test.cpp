// Files a data file should never be, and what loading each of them gives:
// an outcome, never a crash or a hang. Big ones go through the file reader,
// which holds one 64 KiB chunk and one piece at a time.
#include "dispatch.h"
#include "files.h"
#include "messages.h"
#include "param_name.h"
#include "result_file.h"
#include "schedule_check.h"
#include "source_loader.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace shop {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

// Gives the path to load, making whatever it needs inside dir.
using MakePath = std::function<std::string(const fs::path &dir)>;

MakePath File(std::string (*bytes)()) {
  return [bytes](const fs::path &dir) {
    const fs::path path = dir / "algorithm5.txt";
    WriteFile(path, bytes());
    return path.string();
  };
}

MakePath Link(const fs::path &target) {
  return [target](const fs::path &dir) {
    const fs::path path = dir / "algorithm5.txt";
    fs::create_symlink(target, path);
    return path.string();
  };
}

// A FIFO that nobody writes.
std::string Fifo(const fs::path &dir) {
  const fs::path path = dir / "algorithm5.txt";
  EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
  return path.string();
}

// Random bytes with no digit, space, ">" or Ctrl-Z, so nothing in them can
// be read as a number, a block mark or an end; then one good line of each
// block, which must still be found behind them.
std::string Garbage() {
  std::mt19937 random(4);
  std::string bytes;
  while (bytes.size() < 100'000) {
    const auto c = static_cast<char>(random() & 0xFF);
    if ((c < '0' || c > '9') && c != ' ' && c != '>' && c != '\x1a') {
      bytes += c;
    }
  }
  return bytes + "\n5\n>\n1\n";
}

// One 10 MiB line of "123456789 ": read in pieces of 78 characters, each
// holds at most nine numbers, and the tenth piece is the tenth row.
std::string DigitsAndSpaces() {
  std::string line;
  while (line.size() < 10 * 1024 * 1024) {
    line += "123456789 ";
  }
  return line;
}

// A 10 MiB line read to its end: a 3 at its start, then spaces, then "12"
// cut by a piece boundary near the end, so the line holds three rows.
std::string LongLineEnd() {
  const std::size_t cut = 78 * (10 * 1024 * 1024 / 78); // a piece starts here
  std::string line = "3" + std::string(cut - 2, ' ') + "12";
  return line + "\n>\n1\n3\n";
}

// Data of exactly size bytes: lines before a comment that runs to the end.
std::string Padded(const std::string &lines, std::size_t size) {
  return lines + ';' + std::string(size - lines.size() - 1, ' ');
}

// The bound in words, as the user reads it.
const DataError TooLarge{
    "Слишком много исходных данных: больше 16 МиБ.", 0, {}};

struct HostileCase {
  const char *Name;
  MakePath Path;
  LoadError Expected;
  std::string Result; // the result text, when the load succeeds
  SourceKind Kind = SourceKind::ProgramFile;
};

class HostileInput : public testing::TestWithParam<HostileCase> {
protected:
  TempDir Dir;
};

TEST_P(HostileInput, LoadsToItsOutcome) {
  const HostileCase &c = GetParam();
  const std::string path = c.Path(Dir.Path());
  ShopModel model;
  ASSERT_EQ(LoadSourceData(model, path, c.Kind), c.Expected);
  if (!c.Expected) {
    ASSERT_EQ(Schedule(model), std::nullopt);
    EXPECT_EQ(CheckSchedule(model), "");
    EXPECT_EQ(ResultText(model.Shop), c.Result);
  }

  // The window reads the bytes first and loads them: the same outcome,
  // notes included.
  std::string bytes;
  ShopModel fromBytes;
  LoadError error = ReadSourceFile(path, bytes, c.Kind);
  if (!error) {
    error = LoadSourceText(fromBytes, bytes);
  }
  EXPECT_EQ(error, c.Expected);
  EXPECT_EQ(fromBytes.Notes, model.Notes);
  if (!error) {
    ASSERT_EQ(Schedule(fromBytes), std::nullopt);
    EXPECT_EQ(ResultText(fromBytes.Shop), c.Result);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Loader, HostileInput,
    testing::Values(
        HostileCase{"EmptyFile", File([] { return ""s; }), {}, ""},
        HostileCase{"BinaryGarbage", File(Garbage), {}, "1 1 5\r\n"},
        HostileCase{"TenMegabytesOfDigitsAndSpacesOnOneLine",
                    File(DigitsAndSpaces),
                    DataError{messages::TooManyOperations, 1, {}}, ""},
        HostileCase{"TenMegabyteLineIsReadToItsEnd",
                    File(LongLineEnd),
                    {},
                    "1 1 3\r\n1 3 2\r\n"},
        HostileCase{"HundredThousandEmptyLines", File([] {
                      return std::string(100'000, '\n') +
                             "1 2 3 4 5 6 7 8 9 10\n";
                    }),
                    DataError{messages::TooManyParts, 100'001, {}}, ""},
        // A NUL ends the scan of its line, not the file.
        HostileCase{"NulBytesInsideALine",
                    File([] { return "5\0 9\n7\n>\n1\n2\n"s; }),
                    {},
                    "1 1 5\r\n1 2 7\r\n"},
        HostileCase{"FortyDigitNumber", File([] {
                      return "1234567890123456789012345678901234567890\n"
                             ">\n1\n"s;
                    }),
                    DataError{messages::NumberTooLarge, 1, {}}, ""},
        HostileCase{"MinusZeroIsNoTimePlusSevenIsSeven",
                    File([] { return "+7 -0\n>\n1 1\n"s; }),
                    DataError{messages::MissingTime(2, 1), 3, {}}, ""},
        // Saved by an editor that marks UTF-8: the first number still
        // counts.
        HostileCase{"ByteOrderMark",
                    File([] {
                      return "\xEF\xBB\xBF"
                             "5 4\n>\n1 1\n"s;
                    }),
                    {},
                    "1 1 5\r\n2 1 4\r\n"},
        // The mark starts the routes before the tenth line of times is
        // counted, so its number is kept: machine 10 has a time.
        HostileCase{"MachineTenThroughTheRouteMark",
                    File([] {
                      std::string lines;
                      for (int i = 0; i < 9; ++i) {
                        lines += " 1\n";
                      }
                      return lines + " 7 >\n 10\n";
                    }),
                    {},
                    "1 10 7\r\n"},
        HostileCase{"OnlyComments",
                    File([] { return "; times\n;; 1 2 > 3\n"s; }),
                    {},
                    ""},
        HostileCase{"OnlyARouteMark", File([] { return ">"s; }), {}, ""},
        HostileCase{"PathIsADirectory",
                    [](const fs::path &dir) { return dir.string(); },
                    DataError{messages::FileNotFound, 0, std::strerror(EISDIR)},
                    ""},
        // Would wait for a writer, or read for ever.
        HostileCase{
            "FifoWithoutAWriter", Fifo,
            DataError{messages::FileNotFound, 0, messages::NotARegularFile},
            ""},
        // Named by the user, a regular file when loaded, and then a FIFO
        // in its place: read again, it would wait for a writer.
        HostileCase{
            "FifoReadAgain", Fifo,
            DataError{messages::FileNotFound, 0, messages::NotARegularFile}, "",
            SourceKind::ReadAgain},
        HostileCase{
            "LinkToDevZero", Link("/dev/zero"),
            DataError{messages::FileNotFound, 0, messages::NotARegularFile},
            ""},
        HostileCase{"LinkToARegularFile",
                    [](const fs::path &dir) {
                      std::ofstream(dir / "data", std::ios::binary)
                          << "5\n>\n1\n";
                      return Link(dir / "data")(dir);
                    },
                    {},
                    "1 1 5\r\n"},
        // Opens, but reading at offset 0 fails: nothing is mapped there.
        HostileCase{"FileThatCannotBeRead",
                    [](const fs::path &) { return "/proc/self/mem"s; },
                    DataError{messages::FileNotFound, 0, std::strerror(EIO)},
                    ""},
        // The user may name a pipe, not a device.
        HostileCase{
            "NamedDevZero", [](const fs::path &) { return "/dev/zero"s; },
            DataError{messages::FileNotFound, 0, messages::NotARegularFile}, "",
            SourceKind::Named},
        HostileCase{"NamedRegularFile",
                    File([] { return "5\n>\n1\n"s; }),
                    {},
                    "1 1 5\r\n",
                    SourceKind::Named},
        // Read whole, as are those of the bound to the byte.
        HostileCase{"DataOfTheBound",
                    File([] { return Padded("5\n>\n1\n", MaxReadBytes); }),
                    {},
                    "1 1 5\r\n"},
        HostileCase{"OneByteBeyondTheBound",
                    File([] { return Padded("5\n>\n1\n", MaxReadBytes + 1); }),
                    TooLarge, ""},
        // Refused by its size whatever comes first, a fault or the end of
        // the data: the scan and the window's copy of the file agree.
        HostileCase{"AFaultBeforeTheBound", File([] {
                      return Padded("1 2 3 4 5 6 7 8 9 10\n",
                                    MaxReadBytes + 100);
                    }),
                    TooLarge, ""},
        HostileCase{"CtrlZBeforeTheBound", File([] {
                      return Padded("5\n>\n1\n\x1a", MaxReadBytes * 2);
                    }),
                    TooLarge, ""},
        // Read only as far as the bound, not for seconds.
        HostileCase{"SparseFileOfFourGigabytes",
                    [](const fs::path &dir) {
                      const fs::path path = dir / "algorithm5.txt";
                      WriteFile(path, "5\n>\n1\n");
                      fs::resize_file(path, std::uintmax_t{4} << 30);
                      return path.string();
                    },
                    TooLarge, ""},
        // A regular file that never ends.
        HostileCase{"Pagemap",
                    [](const fs::path &) { return "/proc/self/pagemap"s; },
                    TooLarge, ""}),
    support::ByName());

// A regular file that has nothing to read yet and says so (EAGAIN), as
// the kernel's log is to root: refused, never asked again and again. It
// takes what the log holds, as any reader of it does.
TEST(HostileInput, KernelLogIsRefusedNotReadForEver) {
  const char *const log = "/proc/kmsg";
  const int probe = ::open(log, O_RDONLY | O_NONBLOCK);
  if (probe < 0) {
    GTEST_SKIP() << log << ": " << std::strerror(errno) << " (it takes root)";
  }
  ::close(probe);
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(30); // a bound on a read that would spin for ever
    ShopModel model;
    const LoadError error = LoadSourceData(model, log, SourceKind::Named);
    _exit(error == DataError{messages::FileNotFound, 0, std::strerror(EAGAIN)}
              ? 0
              : 1);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << (WIFSIGNALED(status) ? "still reading after 30 s" : "another error");
}

} // namespace
} // namespace shop
