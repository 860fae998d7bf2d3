// Data the user names rather than the program's own file: standard input
// ("-") and pipes, read to their end, and what the window may do with such
// a source afterwards (watch it, read it again, write over it).
#include "example_data.h"
#include "files.h"
#include "messages.h"
#include "param_name.h"
#include "source_loader.h"
#include "standard_input.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace shop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using support::PipeHolding;
using support::StandardInputFrom;

const DataError NotRegular{messages::FileNotFound, 0,
                           messages::NotARegularFile};

// The tables of the worked example, as a regular file gives them.
bool HoldsTheExample(const ShopModel &model) {
  ShopModel expected;
  return LoadSourceText(expected, ExampleData) == std::nullopt &&
         model.SourceTables == expected.SourceTables;
}

int OpenFile(const fs::path &path, const std::string &bytes) {
  WriteFile(path, bytes);
  return ::open(path.c_str(), O_RDONLY);
}

struct InputCase {
  const char *Name;
  // What descriptor 0 becomes, made in the folder given.
  std::function<int(const fs::path &)> Open;
  LoadError Expected; // the example's tables when none
};

class StandardInput : public testing::TestWithParam<InputCase> {};

TEST_P(StandardInput, IsReadForTheFileMinus) {
  TempDir dir;
  const StandardInputFrom input(GetParam().Open(dir.Path()));
  ShopModel model;
  EXPECT_EQ(LoadSourceData(model, "-", SourceKind::Named), GetParam().Expected);
  if (!GetParam().Expected) {
    EXPECT_TRUE(HoldsTheExample(model));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Source, StandardInput,
    testing::Values(
        InputCase{"Pipe",
                  [](const fs::path &) { return PipeHolding(ExampleData); },
                  std::nullopt},
        InputCase{"RedirectedFile",
                  [](const fs::path &dir) {
                    return OpenFile(dir / "shop.txt", ExampleData);
                  },
                  std::nullopt},
        // As a terminal would be: a device, not read.
        InputCase{
            "DevNull",
            [](const fs::path &) { return ::open("/dev/null", O_RDONLY); },
            NotRegular},
        InputCase{"Directory",
                  [](const fs::path &dir) {
                    return ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
                  },
                  DataError{messages::FileNotFound, 0, std::strerror(EISDIR)}}),
    support::ByName());

// Whoever hands a pipe over may have left it non-blocking; its data come
// later and in pieces.
TEST(StandardInputSlow, ANonBlockingPipeIsWaitedForToItsEnd) {
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_NONBLOCK), 0);
  std::thread writer([write = ends[1]] {
    const std::string data = ExampleData;
    for (std::size_t at = 0; at < data.size(); at += 7) {
      std::this_thread::sleep_for(10ms);
      const std::size_t size = std::min<std::size_t>(7, data.size() - at);
      EXPECT_EQ(::write(write, data.data() + at, size),
                static_cast<ssize_t>(size));
    }
    ::close(write);
  });
  const StandardInputFrom input(ends[0]);
  ShopModel model;
  EXPECT_EQ(LoadSourceData(model, "-", SourceKind::Named), std::nullopt);
  writer.join();
  EXPECT_TRUE(HoldsTheExample(model));
}

// A pipe that never ends is read as far as the bound.
TEST(StandardInputSlow, APipeBeyondTheBoundIsRefused) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  std::thread writer([write = ends[1]] {
    const std::string spaces(MaxReadBytes + 1, ' ');
    EXPECT_EQ(::write(write, spaces.data(), spaces.size()),
              static_cast<ssize_t>(spaces.size()));
    ::close(write);
  });
  const StandardInputFrom input(ends[0]);
  ShopModel model;
  EXPECT_EQ(
      LoadSourceData(model, "-", SourceKind::Named),
      (DataError{"Слишком много исходных данных: больше 16 МиБ.", 0, {}}));
  writer.join();
}

struct FifoCase {
  const char *Name;
  std::chrono::milliseconds WriterAfter; // opens it that much later
  std::string Data;
};

class NamedFifo : public testing::TestWithParam<FifoCase> {};

// As any reader of a FIFO does, the load waits for its writer, however
// soon or late that comes and goes.
TEST_P(NamedFifo, IsReadFromItsWriterToTheEnd) {
  const FifoCase &c = GetParam();
  TempDir dir;
  const fs::path fifo = dir / "shop.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&] {
    std::this_thread::sleep_for(c.WriterAfter);
    const int write = ::open(fifo.c_str(), O_WRONLY);
    EXPECT_GE(write, 0) << std::strerror(errno);
    EXPECT_EQ(::write(write, c.Data.data(), c.Data.size()),
              static_cast<ssize_t>(c.Data.size()));
    ::close(write);
  });
  ShopModel model;
  const LoadError error = LoadSourceData(model, fifo, SourceKind::Named);
  writer.join();
  EXPECT_EQ(error, std::nullopt);
  ShopModel expected;
  ASSERT_EQ(LoadSourceText(expected, c.Data), std::nullopt);
  EXPECT_EQ(model.SourceTables, expected.SourceTables);
}

INSTANTIATE_TEST_SUITE_P(
    Source, NamedFifo,
    testing::Values(FifoCase{"WriterWaitingFirst", 0ms, ExampleData},
                    FifoCase{"WriterComingLater", 200ms, ExampleData},
                    FifoCase{"WriterWritingNothing", 200ms, ""}),
    support::ByName());

// What the window may do with a source it has read: watch it and read it
// again, or not; know the result file for the data file.
class Afterwards : public testing::Test {
protected:
  void SetUp() override {
    WriteFile(File(), ExampleData);
    ASSERT_EQ(::mkfifo(Fifo().c_str(), 0600), 0);
  }
  [[nodiscard]] fs::path File() const { return Dir / "shop.txt"; }
  [[nodiscard]] fs::path Fifo() const { return Dir / "shop.fifo"; }
  static ProgramSource Named(const fs::path &path) {
    return {path.string(), std::nullopt, SourceKind::Named};
  }

  TempDir Dir;
};

TEST_F(Afterwards, WhereNamesThePathStandardInputOrTheMissingProgram) {
  EXPECT_EQ(Named(File()).Where(), File().string());
  EXPECT_EQ(Named("-").Where(), messages::StandardInput);
  // The program's own file is a path, whatever its name.
  EXPECT_EQ((ProgramSource{"-", std::nullopt}).Where(), "-");
  EXPECT_EQ(
      (ProgramSource{{}, DataError{messages::FileNotFound, 0, "x"}}).Where(),
      messages::NoProgramLocation);
}

TEST_F(Afterwards, OnlyAFileCanBeReadAgain) {
  EXPECT_TRUE(Named(File()).CanReadAgain());
  EXPECT_TRUE((ProgramSource{File().string(), std::nullopt}).CanReadAgain());
  // Gone now: reading it again says so.
  EXPECT_TRUE(Named(Dir / "gone.txt").CanReadAgain());
  EXPECT_FALSE(Named(Fifo()).CanReadAgain());
  EXPECT_FALSE(Named("-").CanReadAgain());
}

TEST_F(Afterwards, TheDataFileOnStandardInputIsKnownForWhatItIs) {
  EXPECT_EQ(Named(File()).DataFilePath(), File().string());
  {
    const StandardInputFrom input(::open(File().c_str(), O_RDONLY));
    EXPECT_TRUE(fs::equivalent(Named("-").DataFilePath(), File()));
  }
  // Nothing on disk to keep: no file's name is a pipe's.
  const StandardInputFrom input(PipeHolding(ExampleData));
  EXPECT_FALSE(fs::equivalent(Named("-").DataFilePath(), File()));
}

} // namespace
} // namespace shop
