// Loading a module of the program: only the file the build stamped, owned
// by root or the user and written by nobody else, and only when its entry
// gives what the program expects. Anything else is a reason, not a crash.
// The stamp's digest too.
#include "fake_module_stamp.h"
#include "files.h"
#include "messages.h"
#include "param_name.h"
#include "sys/program_module.h"
#include "sys/sha256.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace shop {
namespace {

namespace fs = std::filesystem;

// Another user than root or whoever runs the tests: nobody, unless that is
// who runs them.
uid_t AnotherUser() { return ::geteuid() == 65534 ? 65533 : 65534; }

struct ModuleCase {
  const char *Name;
  // Makes path the module's copy as the case has it; false (with the
  // reason in skip) where this user cannot.
  std::function<bool(const fs::path &path, std::string &skip)> Prepare;
  const char *Entry = "fake_entry";
  const char *Reason = nullptr; // after the path; none: it loads
};

class ModuleFile : public testing::TestWithParam<ModuleCase> {};

TEST_P(ModuleFile, LoadsOnlyTheStampedModuleAndItsRightEntry) {
  const ModuleCase &c = GetParam();
  TempDir dir;
  const fs::path path = dir / FakeModuleStamp.FileName;
  fs::copy_file(ALGORITHM5_FAKE_MODULE, path);
  fs::permissions(path, fs::perms(0644));
  std::string skip;
  if (!c.Prepare(path, skip)) {
    GTEST_SKIP() << skip;
  }
  std::string error;
  void *object = LoadModuleFile(path, FakeModuleStamp, c.Entry, 7, error);
  if (!c.Reason) {
    ASSERT_NE(object, nullptr) << error;
    EXPECT_EQ(*static_cast<int *>(object), 42);
    return;
  }
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(error, path.string() + ": " + c.Reason);
}

bool AsBuilt(const fs::path &, std::string &) { return true; }

// Keeps the module's first size bytes.
std::function<bool(const fs::path &, std::string &)> Cut(std::size_t size) {
  return [size](const fs::path &path, std::string &) {
    fs::resize_file(path, size);
    return true;
  };
}

bool ByteChanged(const fs::path &path, std::string &) {
  std::string bytes = ReadFile(path);
  bytes[bytes.size() / 2] ^= 1;
  WriteFile(path, bytes);
  return true;
}

std::function<bool(const fs::path &, std::string &)> Mode(int mode) {
  return [mode](const fs::path &path, std::string &) {
    fs::permissions(path, fs::perms(mode));
    return true;
  };
}

// Given to another user, with mode: only root may.
std::function<bool(const fs::path &, std::string &)> Others(int mode) {
  return [mode](const fs::path &path, std::string &skip) {
    if (::chown(path.c_str(), AnotherUser(), AnotherUser()) != 0) {
      skip = "only root can give a file to another user: chown: " +
             std::string(std::strerror(errno));
      return false;
    }
    fs::permissions(path, fs::perms(mode));
    return true;
  };
}

INSTANTIATE_TEST_SUITE_P(
    Module, ModuleFile,
    testing::Values(
        ModuleCase{"AsBuilt", AsBuilt},
        // Mapped, it would end the program with a bus error.
        ModuleCase{"Truncated", Cut(FakeModuleStamp.Size / 2), "fake_entry",
                   messages::ModuleNotOfThisBuild},
        ModuleCase{"Empty", Cut(0), "fake_entry",
                   messages::ModuleNotOfThisBuild},
        ModuleCase{"AByteChanged", ByteChanged, "fake_entry",
                   messages::ModuleNotOfThisBuild},
        ModuleCase{"WritableByAll", Mode(0666), "fake_entry",
                   messages::ModuleWritableByOthers},
        ModuleCase{"WritableByItsGroup", Mode(0664), "fake_entry",
                   messages::ModuleWritableByOthers},
        ModuleCase{"OfAnotherUser", Others(0644), "fake_entry",
                   messages::ModuleOfAnotherUser},
        // Whoever runs the program, root most of all, must not run code
        // that anyone could have put there.
        ModuleCase{"WritableByAllAndOfAnotherUser", Others(0666), "fake_entry",
                   messages::ModuleOfAnotherUser},
        ModuleCase{"Missing",
                   [](const fs::path &path, std::string &) {
                     return fs::remove(path);
                   },
                   "fake_entry", std::strerror(ENOENT)},
        ModuleCase{"ADirectory",
                   [](const fs::path &path, std::string &) {
                     return fs::remove(path) && fs::create_directory(path);
                   },
                   "fake_entry", messages::NotARegularFile},
        // Opening it would wait for a writer.
        ModuleCase{"AFifo",
                   [](const fs::path &path, std::string &) {
                     return fs::remove(path) &&
                            ::mkfifo(path.c_str(), 0644) == 0;
                   },
                   "fake_entry", messages::NotARegularFile},
        // The file as built, but its entry gives no object of the kind.
        ModuleCase{"EntryGivesNothing", AsBuilt, "null_entry",
                   messages::ModuleNotOfThisBuild},
        ModuleCase{"EntryOfAnotherKind", AsBuilt, "foreign_entry",
                   messages::ModuleNotOfThisBuild},
        ModuleCase{"EntryOfAnOlderInterface", AsBuilt, "older_entry",
                   messages::ModuleNotOfThisBuild},
        ModuleCase{"EntryWithoutAnObject", AsBuilt, "empty_entry",
                   messages::ModuleNotOfThisBuild}),
    support::ByName());

struct DigestCase {
  const char *Name;
  std::string Bytes;
  const char *Sha256; // as sha256sum gives it
};

class Digest : public testing::TestWithParam<DigestCase> {};

// FIPS 180-2's examples, and lengths about the ends of the last block.
TEST_P(Digest, IsSha256) {
  EXPECT_EQ(Sha256Hex(GetParam().Bytes), GetParam().Sha256);
}

INSTANTIATE_TEST_SUITE_P(
    Module, Digest,
    testing::Values(
        DigestCase{"Empty", "",
                   "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7"
                   "852b855"},
        DigestCase{"Abc", "abc",
                   "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f"
                   "20015ad"},
        DigestCase{"TwoBlocks",
                   "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                   "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd41"
                   "9db06c1"},
        DigestCase{"LengthFitsTheBlock", std::string(55, 'a'),
                   "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910"
                   "f734318"},
        DigestCase{"OneShortOfABlock", std::string(63, 'a'),
                   "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457"
                   "ddc2f34"},
        DigestCase{"ABlock", std::string(64, 'a'),
                   "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df1"
                   "54668eb"},
        DigestCase{"LengthBeyondTheSecondBlock", std::string(119, 'a'),
                   "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6"
                   "584dcfb"}),
    support::ByName());

TEST(ModuleFile, AMissingEntrySaysSo) {
  TempDir dir;
  const fs::path path = dir / FakeModuleStamp.FileName;
  fs::copy_file(ALGORITHM5_FAKE_MODULE, path);
  std::string error;
  EXPECT_EQ(LoadModuleFile(path, FakeModuleStamp, "no_entry", 7, error),
            nullptr);
  EXPECT_TRUE(error.starts_with(path.string() + ": ")) << error;
  EXPECT_NE(error.find("no_entry"), std::string::npos) << error;
}

} // namespace
} // namespace shop
