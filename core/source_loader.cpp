#include "source_loader.h"

#include "messages.h"
#include "route.h"
#include "sys/file_reader.h"
#include "sys/program_path.h"
#include "sys/terminal_text.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include <sys/stat.h>

namespace shop {

namespace {

constexpr char CtrlZ = '\x1a';
// UTF-8's, which some editors put at the start of every file they save.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool IsConversionSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

const char *SkipConversionSpace(const char *text) {
  while (IsConversionSpace(*text)) {
    ++text;
  }
  return text;
}

// A sign or none, then a digit: where "%d" finds a number.
bool StartsNumber(const char *text) {
  if (*text == '-' || *text == '+') {
    ++text;
  }
  return *text >= '0' && *text <= '9';
}

// Reads a decimal integer as "%d" does once past the white space. A value
// out of the 32-bit range comes back as one that is out of it too, so that
// the caller can refuse it. Gives where its digits end; null when no number
// starts here.
const char *ReadInteger(const char *text, std::int64_t &value) {
  if (!StartsNumber(text)) {
    return nullptr;
  }
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') {
    ++text;
  }
  // Beyond the range for either sign; held there, so that no digit string
  // overflows.
  constexpr std::int64_t Beyond = std::int64_t{INT32_MAX} + 2;
  std::int64_t magnitude = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    magnitude = std::min(magnitude * 10 + (*text - '0'), Beyond);
  }
  value = negative ? -magnitude : magnitude;
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// What follows a line's first ";" is a table's other columns, not a
// comment, only when it is numbers separated by ";" and nothing else, as
// "2;4" of "3;2;4": a comment that starts with a number ("12 was the old
// time") is read as the comment it is.
bool IsRestOfTable(const char *text) {
  bool number = false;
  for (;;) {
    while (IsBlank(*text)) {
      ++text;
    }
    if (*text == '-' || *text == '+') {
      ++text;
    }
    if (!IsDigit(*text)) {
      // Nothing more after a ";" that ends the line: "3;2;4;".
      return number && (*text == '\n' || *text == '\0');
    }
    while (IsDigit(*text)) {
      ++text;
    }
    // A spreadsheet's decimals, "2,5" or "2.5": its cells all the same.
    if ((*text == ',' || *text == '.') && IsDigit(text[1])) {
      while (IsDigit(*++text)) {
      }
    }
    number = true;
    while (IsBlank(*text)) {
      ++text;
    }
    if (*text != ';') {
      return *text == '\n' || *text == '\0';
    }
    ++text;
  }
}

// Cuts the input into pieces the way a text-mode line reader with a short
// buffer does, and scans each piece as a line of its own. Holds one piece
// at a time, so memory does not grow with the file.
class SourceScanner {
public:
  explicit SourceScanner(ShopModel &model) : Model(model) {
    Model.SourceTables = {};
    Model.SourceLines = {};
    Model.Notes.clear();
  }

  // False once nothing more is to be read: an error, or a Ctrl-Z. The
  // first call must hold the input's first three bytes (or all of a
  // shorter input), so that a byte order mark is seen whole.
  bool Feed(std::string_view bytes) {
    if (AtStart) {
      AtStart = false;
      if (bytes.starts_with(ByteOrderMark)) {
        bytes.remove_prefix(ByteOrderMark.size());
      }
    }
    const char *next = bytes.data();
    const char *const end = next + bytes.size();
    while (next != end && !Stopped) {
      next = InComment ? SkipComment(next, end) : TakePiece(next, end);
    }
    return !Stopped;
  }

  LoadError Finish() {
    if (!Error && Length > 0) {
      ScanPiece(Length);
    }
    return std::move(Error);
  }

private:
  void Fail(const char *text) {
    Error = DataError{text, Line, {}};
    Stopped = true;
  }

  // Takes bytes into the piece up to its end (a line feed, or PieceLength
  // characters), a Ctrl-Z or the end of the bytes; scans a piece that is
  // complete. Gives the first byte not taken.
  const char *TakePiece(const char *next, const char *end) {
    // Kept in a local: a member would be read back from memory after each
    // byte stored into Buffer, which may alias it.
    int length = Length;
    for (; next != end; ++next) {
      const char c = *next;
      if (c == '\r') {
        continue;
      }
      if (c == CtrlZ) {
        Stopped = true;
        break;
      }
      Buffer[1 + length++] = c;
      if (c == '\n' || length == PieceLength) {
        Length = 0;
        ScanPiece(length);
        return next + 1;
      }
    }
    Length = length;
    return next;
  }

  // Passes over a comment's tail up to its line feed or a Ctrl-Z.
  const char *SkipComment(const char *next, const char *end) {
    for (; next != end; ++next) {
      if (*next == CtrlZ) {
        Stopped = true;
        return next;
      }
      if (*next == '\n') {
        InComment = false;
        NextLine();
        return next + 1;
      }
    }
    return next;
  }

  // Once per kind and line, up to MaxNotes.
  void Note(NoteKind kind) {
    const unsigned bit = 1U << static_cast<unsigned>(kind);
    if ((LineNotes & bit) == 0 && Model.Notes.size() < MaxNotes) {
      LineNotes |= bit;
      Model.Notes.push_back({Line, kind});
    }
  }

  void NextLine() {
    ++Line;
    LineNotes = 0;
    Continuation = false;
  }

  void ScanPiece(int length) {
    Buffer[0] = ' ';
    Buffer[1 + length] = '\0';
    const bool endsLine = Buffer[length] == '\n';
    const bool comment = ScanLine();
    if (endsLine) {
      NextLine();
    } else {
      // A comment runs to the end of its line, however long: the rest of
      // the line is no piece of its own.
      InComment = comment;
      Continuation = true;
    }
  }

  // True when the scan stopped at a comment.
  bool ScanLine() {
    // Locals for the same reason as TakePiece's length: the tables' cells
    // may alias members.
    int block = Block;
    int row = Row;
    int column = 0;
    const char *lastRead = nullptr; // where the last number read starts
    // A "-" standing alone, as some write for a cell left empty: skipped,
    // so that the numbers after it move one column to the left.
    bool loneMinus = false;
    int i = 0;
    for (; Buffer[i] != '\0' && Buffer[i] != ';'; ++i) {
      if (Buffer[i] == '>') {
        block = RouteBlock;
        row = 0;
      } else if (Buffer[i] == ' ' && Buffer[i + 1] != ' ') {
        const char *start = SkipConversionSpace(&Buffer[i + 1]);
        std::int64_t value = 0;
        if (const char *end = ReadInteger(start, value)) {
          if (value < INT32_MIN || value > INT32_MAX) {
            Fail(messages::NumberTooLarge);
            return false;
          }
          // A space before a tab reads what the space after it reads.
          if (start == lastRead) {
            Note(NoteKind::ReadTwice);
          }
          if (Continuation) {
            Note(NoteKind::LongLine);
          }
          if (end[0] == ',' && IsDigit(end[1])) {
            Note(NoteKind::DecimalComma);
          }
          if (loneMinus) {
            Note(NoteKind::LoneMinus);
          }
          lastRead = start;
          Model.SourceTables[block][column][row] =
              static_cast<std::int32_t>(value);
          Model.SourceLines[block][column][row] = Line;
          if (++column > SlotCount - 1) {
            Fail(messages::TooManyParts);
            return false;
          }
        }
      } else if (Buffer[i] == '\t' && &Buffer[i + 1] != lastRead &&
                 StartsNumber(&Buffer[i + 1])) {
        // Unless a space before the tab read it.
        Note(NoteKind::TabBeforeNumber);
      } else if (Buffer[i] == '-' && IsBlank(Buffer[i - 1]) &&
                 (IsConversionSpace(Buffer[i + 1]) || Buffer[i + 1] == '\0')) {
        loneMinus = true;
      }
    }
    // Numbers, then a ";" and only numbers separated by ";": a table's
    // columns.
    if (Buffer[i] == ';' && column != 0 && IsRestOfTable(&Buffer[i + 1])) {
      Note(NoteKind::NumbersInComment);
    }
    if (column != 0 && ++row > SlotCount - 1) {
      Fail(messages::TooManyOperations);
      return false;
    }
    Block = block;
    Row = row;
    return Buffer[i] == ';';
  }

  ShopModel &Model;
  // A leading space, one piece and its terminator.
  char Buffer[PieceLength + 2] = {};
  int Length = 0;
  std::int64_t Line = 1;
  int Block = TimeBlock;
  int Row = 0;
  bool AtStart = true;
  bool Stopped = false;
  bool InComment = false;    // skipping a comment's tail up to its line feed
  bool Continuation = false; // this piece goes on a line cut at PieceLength
  unsigned LineNotes = 0;    // the kinds noted on this line, a bit each
  LoadError Error;
};

// A part with a time and no route step is never scheduled: noted at the
// first line of its times, in file order among the scan's notes.
void NoteUnroutedParts(ShopModel &model) {
  for (std::int32_t p = 0; p < SlotCount; ++p) {
    const auto &route = model.RouteTable()[p];
    if (std::any_of(std::begin(route), std::end(route),
                    [](std::int32_t m) { return m != 0; })) {
      continue;
    }
    std::int64_t line = 0;
    for (int m = 0; m < SlotCount; ++m) {
      const std::int64_t at = model.SourceLines[TimeBlock][p][m];
      if (model.TimeTable()[p][m] != 0 && (line == 0 || at < line)) {
        line = at;
      }
    }
    if (line != 0 && model.Notes.size() < MaxNotes) {
      const auto after =
          std::upper_bound(model.Notes.begin(), model.Notes.end(), line,
                           [](std::int64_t l, const ReadingNote &note) {
                             return l < note.Line;
                           });
      model.Notes.insert(after, {line, NoteKind::PartWithoutRoute, p + 1});
    }
  }
}

} // namespace

bool MisreadsNumbers(NoteKind kind) {
  return kind != NoteKind::PartWithoutRoute && kind != NoteKind::LooksLikeOrLib;
}

std::string SourcePathFor(std::string_view executablePath) {
  const std::size_t slash = executablePath.rfind('/');
  const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = executablePath.rfind('.');
  const std::size_t stemEnd = dot != std::string_view::npos && dot >= nameStart
                                  ? dot
                                  : executablePath.size();
  return std::string(executablePath.substr(0, stemEnd)) + ".txt";
}

LoadError ScanSourceText(ShopModel &model, std::string_view text) {
  SourceScanner scanner(model);
  scanner.Feed(text);
  return scanner.Finish();
}

namespace {

// A file ReadFileChunks would not read, in the loader's words: the window's
// copy of the file and the loader refuse the same files alike.
DataError ReadError(const std::error_code &fault) {
  if (fault == ReadRefusal::TooLarge) {
    return DataError{messages::SourceTooLarge(FaultText(fault)), 0, {}};
  }
  return DataError{messages::FileNotFound, 0, FaultText(fault)};
}

// Pipes and standard input only from the user.
Pipes PipesOf(SourceKind kind) {
  return kind == SourceKind::Named ? Pipes::Read : Pipes::Refused;
}

} // namespace

LoadError ScanSourceFile(ShopModel &model, const std::string &path,
                         SourceKind kind) {
  SourceScanner scanner(model);
  if (const std::error_code fault = ReadFileChunks(
          path, PipesOf(kind),
          [&scanner](std::string_view chunk) { return scanner.Feed(chunk); })) {
    return ReadError(fault);
  }
  return scanner.Finish();
}

LoadError ReadSourceFile(const std::string &path, std::string &bytes,
                         SourceKind kind) {
  bytes.clear();
  if (const std::error_code fault =
          ReadFileChunks(path, PipesOf(kind), [&bytes](std::string_view chunk) {
            bytes += chunk;
            return true;
          })) {
    return ReadError(fault);
  }
  return std::nullopt;
}

LoadError BuildOperations(ShopModel &model) {
  Instance &shop = model.Shop;
  shop = Instance{};
  shop.Horizon = FarFuture;
  const auto &times = model.TimeTable();
  const auto &routes = model.RouteTable();
  std::int32_t parts = 0;
  for (int p = 0; p < SlotCount; ++p) {
    for (int s = 0; s < SlotCount; ++s) {
      if (times[p][s] != 0) {
        shop.MachineCount = std::max(shop.MachineCount, s + 1);
      }
      if (times[p][s] != 0 || routes[p][s] != 0) {
        parts = p + 1;
      }
    }
  }
  for (int p = 0; p < parts; ++p) {
    for (int s = 0; s < SlotCount; ++s) {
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
      shop.Operations.push_back({m - 1, s + 1, times[p][m - 1]});
    }
    shop.PartBegin.push_back(
        static_cast<std::uint32_t>(shop.Operations.size()));
  }
  NoteUnroutedParts(model);
  return std::nullopt;
}

LoadError LoadSourceText(ShopModel &model, std::string_view text) {
  if (LoadError error = ScanSourceText(model, text)) {
    return error;
  }
  return BuildOperations(model);
}

LoadError LoadSourceData(ShopModel &model, const std::string &path,
                         SourceKind kind) {
  const ProgramSource source{path, std::nullopt, kind};
  model.SourcePath = source.FileName();
  if (LoadError error = ScanSourceFile(model, path, kind)) {
    return error;
  }
  return BuildOperations(model);
}

namespace {

// A bundled text that did not read as written: the hint where it looks
// like an OR-Library file, after the error or the last note.
LoadError HintOrLib(ShopModel &model, std::string_view text, LoadError error) {
  // Any note says the text was not read as its writer meant: numbers
  // misread, or parts left without a route.
  if ((!error && model.Notes.empty()) || !LooksLikeOrLib(text)) {
    return error;
  }
  if (error) {
    error->Text += '\n';
    error->Text += messages::OrLibHint;
    return error;
  }
  if (model.Notes.size() == MaxNotes) {
    model.Notes.pop_back();
  }
  model.Notes.push_back({0, NoteKind::LooksLikeOrLib});
  return error;
}

// Another format's reader into the model, whose tables stay zero.
LoadError ReadOther(ShopModel &model, Format format, std::string_view text,
                    const ReadOptions &options) {
  model.SourceTables = {};
  model.SourceLines = {};
  model.Notes.clear();
  model.Shop = Instance{};
  model.Schedule = Timetable{};
  switch (format) {
  case Format::OrLib:
    return ReadOrLib(text, options, model.Shop);
  case Format::Taillard:
    return ReadTaillard(text, options, model.Shop);
  case Format::Json:
    return ReadJson(text, options, model.Shop);
  case Format::Table:
    return ReadTable(text, options, model.Shop);
  case Format::Native:
    break;
  }
  return LoadSourceText(model, text);
}

} // namespace

LoadError LoadInstance(ShopModel &model, Format format, std::string_view text,
                       const ReadOptions &options) {
  model.SourceFormat = format;
  model.InstanceName = options.InstanceName;
  if (format != Format::Native) {
    return ReadOther(model, format, text, options);
  }
  return HintOrLib(model, text, LoadSourceText(model, text));
}

LoadError LoadInstanceFile(ShopModel &model, Format format,
                           const std::string &path, SourceKind kind,
                           const ReadOptions &options) {
  std::string bytes;
  if (LoadError error = ReadSourceFile(path, bytes, kind)) {
    model.SourcePath = ProgramSource{path, std::nullopt, kind}.FileName();
    return error;
  }
  LoadError error = LoadInstance(model, format, bytes, options);
  model.SourcePath = ProgramSource{path, std::nullopt, kind}.FileName();
  return error;
}

bool ProgramSource::IsStandardInput() const {
  return Kind == SourceKind::Named && Path == StandardInputName;
}

std::string ProgramSource::Where() const {
  if (Error) {
    return messages::NoProgramLocation;
  }
  if (Kind == SourceKind::Clipboard) {
    return messages::Clipboard;
  }
  return IsStandardInput() ? messages::StandardInput : FromTerminal(Path);
}

bool ProgramSource::CanReadAgain() const {
  struct stat status = {};
  return !IsStandardInput() && Kind != SourceKind::Clipboard &&
         (::stat(Path.c_str(), &status) != 0 || S_ISREG(status.st_mode));
}

std::string ProgramSource::DataFilePath() const {
  return IsStandardInput() ? "/proc/self/fd/0" : Path;
}

std::string ProgramSource::FileName() const {
  return IsStandardInput() ? std::string() : Path;
}

ProgramSource FindProgramSource(const std::string &executablePath) {
  std::error_code unresolved;
  const std::string executable = RealProgramPath(executablePath, unresolved);
  if (unresolved) {
    return {{}, DataError{messages::FileNotFound, 0, FaultText(unresolved)}};
  }
  return {SourcePathFor(executable), std::nullopt};
}

ProgramSource SourceOf(const std::optional<std::string> &file,
                       const std::string &executablePath) {
  return file ? ProgramSource{*file, std::nullopt, SourceKind::Named}
              : FindProgramSource(executablePath);
}

} // namespace shop
