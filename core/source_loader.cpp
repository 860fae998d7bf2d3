#include "source_loader.h"

#include "messages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace shop {

namespace {

constexpr int PieceLength = 78; // the most characters one read takes
constexpr char CtrlZ = '\x1a';

bool IsConversionSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

// Reads a decimal integer as "%d" does, but keeps the low 32 bits of a value
// out of range instead of clamping it. False when no digit follows.
bool ReadInteger(const char *text, std::int32_t &value) {
  while (IsConversionSpace(*text)) {
    ++text;
  }
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') {
    ++text;
  }
  if (*text < '0' || *text > '9') {
    return false;
  }
  std::uint32_t magnitude = 0; // wraps modulo 2^32 by design
  for (; *text >= '0' && *text <= '9'; ++text) {
    magnitude = magnitude * 10U + static_cast<std::uint32_t>(*text - '0');
  }
  value = static_cast<std::int32_t>(negative ? 0U - magnitude : magnitude);
  return true;
}

// Cuts the input into pieces the way a text-mode line reader with a short
// buffer does, and scans each piece as a line of its own. Holds one piece
// at a time, so memory does not grow with the file.
class SourceScanner {
public:
  explicit SourceScanner(ShopModel &model) : Model(model) {
    std::memset(Model.SourceTables, 0, sizeof Model.SourceTables);
    std::memset(Model.SourceLines, 0, sizeof Model.SourceLines);
  }

  // False once nothing more is to be read: an error, or a Ctrl-Z.
  bool Feed(std::string_view bytes) {
    for (const char c : bytes) {
      if (Stopped) {
        break;
      }
      if (c == '\r') {
        continue;
      }
      if (c == CtrlZ) {
        Stopped = true;
        break;
      }
      Buffer[1 + Length++] = c;
      if (c == '\n' || Length == PieceLength) {
        ScanPiece();
      }
    }
    return !Stopped;
  }

  LoadResult Finish() {
    if (!Error && Length > 0) {
      ScanPiece();
    }
    return std::move(Error);
  }

private:
  void Fail(const char *text) {
    Error = DataError{text, Line, {}};
    Stopped = true;
  }

  void ScanPiece() {
    Buffer[0] = ' ';
    Buffer[1 + Length] = '\0';
    const bool endsLine = Buffer[Length] == '\n';
    Length = 0;
    ScanLine();
    if (endsLine) {
      ++Line;
    }
  }

  void ScanLine() {
    for (int i = 0; Buffer[i] != '\0' && Buffer[i] != ';'; ++i) {
      if (Buffer[i] == '>') {
        Block = RouteBlock;
        Row = 0;
      } else if (Buffer[i] == ' ' && Buffer[i + 1] != ' ') {
        std::int32_t value = 0;
        if (ReadInteger(&Buffer[i + 1], value)) {
          Model.SourceTables[Block][Column][Row] = value;
          Model.SourceLines[Block][Column][Row] = Line;
          if (++Column > MaxCount - 1) {
            Fail(messages::TooManyParts);
            return;
          }
        }
      }
    }
    if (Column != 0 && ++Row > MaxCount - 1) {
      Fail(messages::TooManyOperations);
      return;
    }
    Column = 0;
  }

  ShopModel &Model;
  // A leading space, one piece and its terminator.
  char Buffer[PieceLength + 2] = {};
  int Length = 0;
  std::int64_t Line = 1;
  int Block = TimeBlock;
  int Row = 0;
  int Column = 0;
  bool Stopped = false;
  LoadResult Error;
};

struct FileCloser {
  void operator()(std::FILE *file) const { std::fclose(file); }
};

DataError FileError(int error) {
  return DataError{messages::FileNotFound, 0, std::strerror(error)};
}

} // namespace

std::string SourcePathFor(std::string_view executablePath) {
  const std::size_t slash = executablePath.rfind('/');
  const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = executablePath.rfind('.');
  const std::size_t stemEnd = dot != std::string_view::npos && dot >= nameStart
                                  ? dot
                                  : executablePath.size();
  return std::string(executablePath.substr(0, stemEnd)) + ".txt";
}

LoadResult ScanSourceText(ShopModel &model, std::string_view text) {
  SourceScanner scanner(model);
  scanner.Feed(text);
  return scanner.Finish();
}

LoadResult ScanSourceFile(ShopModel &model, const std::string &path) {
  const std::unique_ptr<std::FILE, FileCloser> file(
      std::fopen(path.c_str(), "rb"));
  if (!file) {
    return FileError(errno);
  }
  SourceScanner scanner(model);
  char chunk[64 * 1024];
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
    // A read error must not pass for the end of the data.
    if (std::ferror(file.get())) {
      return FileError(errno);
    }
    if (!scanner.Feed(std::string_view(chunk, got)) || got < sizeof chunk) {
      break;
    }
  }
  return scanner.Finish();
}

StepKind KindOfStep(const TSourceTables &tables, int part, int step) {
  const std::int32_t m = tables[RouteBlock][part][step];
  if (m == 0) {
    return StepKind::Gap; // later steps still count
  }
  if (m < 0 || m > MaxCount) {
    return StepKind::BadMachine;
  }
  const std::int32_t t = tables[TimeBlock][part][m - 1];
  if (t == 0) {
    return StepKind::MissingTime;
  }
  return t < 0 ? StepKind::NegativeTime : StepKind::Operation;
}

LoadResult BuildOperations(ShopModel &model) {
  ClearLists(model);
  const auto &times = model.TimeTable();
  const auto &routes = model.RouteTable();
  std::int64_t total = 0;
  for (int p = 0; p < MaxCount; ++p) {
    std::unique_ptr<TOperation> *tail = &model.Parts[p].FirstOp;
    for (int s = 0; s < MaxCount; ++s) {
      const std::int32_t m = routes[p][s];
      const std::int64_t routeLine = model.SourceLines[RouteBlock][p][s];
      switch (KindOfStep(model.SourceTables, p, s)) {
      case StepKind::Gap:
        continue;
      case StepKind::BadMachine:
        return DataError{messages::BadMachine(p + 1, m), routeLine, {}};
      case StepKind::MissingTime:
        return DataError{messages::MissingTime(p + 1, m), routeLine, {}};
      case StepKind::NegativeTime:
        return DataError{messages::NegativeTime(p + 1, m),
                         model.SourceLines[TimeBlock][p][m - 1],
                         {}};
      case StepKind::Operation:
        break;
      }
      const std::int32_t t = times[p][m - 1];
      total += t;
      *tail = std::make_unique<TOperation>(TOperation{m - 1, t, nullptr});
      tail = &(*tail)->Next;
    }
  }
  // The sum bounds every finish time, so dispatching ends and nothing
  // overflows.
  if (total >= FarFuture) {
    return DataError{messages::TimeTooLarge, 0, {}};
  }
  for (int i = 0; i < MaxCount; ++i) {
    model.Parts[i].CurrentOp = model.Parts[i].FirstOp.get();
    model.Parts[i].State = psIdle;
    model.Machines[i].Free = 1;
  }
  return std::nullopt;
}

LoadResult LoadSourceText(ShopModel &model, std::string_view text) {
  if (LoadResult error = ScanSourceText(model, text)) {
    return error;
  }
  return BuildOperations(model);
}

LoadResult LoadSourceData(ShopModel &model, const std::string &path) {
  if (LoadResult error = ScanSourceFile(model, path)) {
    return error;
  }
  return BuildOperations(model);
}

ProgramSource FindProgramSource(const std::string &executablePath) {
  // Byte for byte, whatever the folders' names are.
  std::error_code unresolved;
  const std::filesystem::path executable =
      std::filesystem::canonical(executablePath, unresolved);
  if (unresolved) {
    return {{}, DataError{messages::FileNotFound, 0, unresolved.message()}};
  }
  return {SourcePathFor(executable.native()), std::nullopt};
}

} // namespace shop
