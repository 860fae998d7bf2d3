// A job-shop instance as a JSON object: the matrices of durations and
// machines, a name, and what is known of its makespan.
#include "format.h"
#include "format_parts.h"
#include "messages.h"
#include "text_scan.h"

#include <cstdio>
#include <limits>
#include <vector>

namespace shop {

namespace {

// Nesting beyond it in members passed over is refused, not recursed into.
constexpr int MaxDepth = 200;

// The rows of one matrix: every number with its line, row by row.
struct Matrix {
  // Rows lie end to end here, and Lines runs parallel to it, so that a bad value can be reported
  // on its own line.
  std::vector<std::int64_t> Values;
  std::vector<std::int64_t> Lines;
  // One entry more than there are rows, the last being the end of the values. Rows [1, 2] and [3]
  // give 0, 2, 3, so the first row's length is 2 - 0 and the second's 3 - 2.
  std::vector<std::size_t> RowBegin{0};
  // Kept per row as well, since a short or empty row has no value whose line an error could name.
  std::vector<std::int64_t> RowLines;
  std::int64_t Line = 0; // where it starts; 0 when the object has none

  [[nodiscard]] std::size_t Rows() const { return RowBegin.size() - 1; }
  [[nodiscard]] std::size_t Length(std::size_t row) const {
    return RowBegin[row + 1] - RowBegin[row];
  }
};

// What the object said, before the matrices are held against each other. Members may come in
// either order, so that comparison waits for BuildInstance.
struct Document {
  std::string Name;
  Matrix Durations;
  Matrix Machines;
  KnownBounds Known;
};

// Reads the text once from front to back by recursive descent, At being the next character not yet
// taken. It keeps pointers into the text, which must outlive it. Methods that read a value leave
// At just past it, where the caller looks for a comma or a closing bracket.
class JsonReader {
public:
  explicit JsonReader(std::string_view text)
      : At(text.data()), End(text.data() + text.size()) {
    // A UTF-8 byte order mark before the object is passed over.
    if (text.starts_with("\xEF\xBB\xBF")) {
      At += 3;
    }
  }

  LoadError Read(Document &document) {
    SkipSpace();
    if (At == End || *At != '{') {
      return DataError{messages::JsonNotAnObject, Line, {}};
    }
    if (LoadError error = Members(
            [&](const std::string &key) { return Member(key, document); })) {
      return error;
    }
    SkipSpace();
    // Only white space may follow the object; a second value after it is an error.
    if (At != End) {
      return Syntax("лишние знаки после объекта");
    }
    return std::nullopt;
  }

private:
  DataError Syntax(std::string_view detail) const {
    return {messages::JsonSyntax(detail), Line, {}};
  }
  DataError Expected(std::string_view what) const {
    return Syntax("ожидалось " + std::string(what));
  }

  // The one place where Line rises. That is enough, because a raw line break inside a string is
  // refused and no number or word contains one.
  void SkipSpace() {
    for (; At != End; ++At) {
      if (*At == '\n') {
        ++Line;
      } else if (*At != ' ' && *At != '\t' && *At != '\r') {
        return;
      }
    }
  }

  // White space is skipped even when c is not found, so an error raised after a failed Take
  // carries the line of the character that stands there instead.
  bool Take(char c) {
    SkipSpace();
    if (At != End && *At == c) {
      ++At;
      return true;
    }
    return false;
  }

  // An object's members, each value read by member(key); At on its "{".
  template <class Member> LoadError Members(Member member) {
    // The empty object is settled here, since the loop below demands a member first and again
    // after each comma; "{}" passes and a comma before "}" does not.
    ++At;
    if (Take('}')) {
      return std::nullopt;
    }
    do {
      std::string key;
      SkipSpace();
      if (LoadError error = String(key)) {
        return error;
      }
      if (!Take(':')) {
        return Expected("«:»");
      }
      // member must take the whole value, or the test for a comma below would meet the rest of it.
      if (LoadError error = member(key)) {
        return error;
      }
    } while (Take(','));
    return Take('}') ? LoadError() : Expected("«,» или «}»");
  }

  // A key given twice is read twice: a later name or matrix replaces the earlier one.
  LoadError Member(const std::string &key, Document &document) {
    if (key == "name") {
      SkipSpace();
      if (At == End || *At != '"') {
        return DataError{messages::JsonNameNotString, Line, {}};
      }
      return String(document.Name);
    }
    if (key == "duration_matrix" || key == "machines_matrix") {
      return ReadMatrix(key, key == "duration_matrix" ? document.Durations
                                                      : document.Machines);
    }
    SkipSpace();
    // Metadata that is not an object is not an error; it falls through to SkipValue like an
    // unknown member.
    if (key == "metadata" && At != End && *At == '{') {
      return Members([&](const std::string &name) {
        if (name == "optimum") {
          return Bound(name, document.Known.Optimum);
        }
        if (name == "lower_bound") {
          return Bound(name, document.Known.LowerBound);
        }
        if (name == "upper_bound") {
          return Bound(name, document.Known.UpperBound);
        }
        // Starts at 1, as the metadata object already surrounds this value; the outermost object
        // is not counted.
        return SkipValue(1);
      });
    }
    return SkipValue(0);
  }

  // At on a string's opening quote; its text, escapes decoded, into out.
  LoadError String(std::string &out) {
    if (At == End || *At != '"') {
      return Syntax("ожидалась строка в кавычках");
    }
    ++At;
    out.clear();
    while (At != End && *At != '"') {
      const char c = *At++;
      // The cast matters where char is signed: the bytes of non-ASCII UTF-8 text would be negative
      // there and pass for control characters.
      if (static_cast<unsigned char>(c) < 0x20) {
        return Syntax("управляющий знак в строке");
      }
      if (c != '\\') {
        out += c;
        continue;
      }
      if (LoadError error = Escape(out)) {
        return error;
      }
    }
    if (At == End) {
      return Syntax("строка не закрыта кавычкой");
    }
    ++At;
    return std::nullopt;
  }

  // Called with At just past the backslash; appends the one character that the escape stands for.
  LoadError Escape(std::string &out) {
    if (At == End) {
      return Syntax("строка не закрыта кавычкой");
    }
    const char c = *At++;
    switch (c) {
    case '"':
    case '\\':
    case '/':
      out += c;
      return std::nullopt;
    case 'b':
      out += '\b';
      return std::nullopt;
    case 'f':
      out += '\f';
      return std::nullopt;
    case 'n':
      out += '\n';
      return std::nullopt;
    case 'r':
      out += '\r';
      return std::nullopt;
    case 't':
      out += '\t';
      return std::nullopt;
    case 'u':
      break;
    default:
      return Syntax("неверная последовательность после «\\»");
    }
    std::uint32_t code = 0;
    if (!Hex4(code)) {
      return Syntax("неверная последовательность после «\\»");
    }
    if (code >= 0xD800 && code <= 0xDBFF) {
      std::uint32_t low = 0;
      if (!Word("\\u") || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) {
        return Syntax("неверная последовательность после «\\»");
      }
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    } else if (code >= 0xDC00 && code <= 0xDFFF) {
      // A low half with no high half before it stands for no character and has no valid UTF-8
      // form.
      return Syntax("неверная последовательность после «\\»");
    }
    AppendUtf8(out, code);
    return std::nullopt;
  }

  // Digits are shifted into code, so it must come in as 0: "00e9" gives 14 and then 14 * 16 + 9 =
  // 233. On failure At may be left among the digits, which is fine as the callers give up.
  bool Hex4(std::uint32_t &code) {
    if (End - At < 4) {
      return false;
    }
    for (int i = 0; i < 4; ++i) {
      const char c = *At++;
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) {
        return false;
      }
      code = code * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
  }

  // One to four bytes, the first telling how many and each later one carrying six bits. 0xE9 takes
  // two: 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
  static void AppendUtf8(std::string &out, std::uint32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  // A number's text as JSON writes one, At past it; integral when it has
  // neither a fraction nor an exponent.
  LoadError NumberText(std::string_view &text, bool &integral) {
    const char *start = At;
    auto digits = [&] {
      const char *first = At;
      while (At != End && *At >= '0' && *At <= '9') {
        ++At;
      }
      return At - first;
    };
    if (At != End && *At == '-') {
      ++At;
    }
    const char *whole = At;
    // JSON allows no leading zero: "0" and "-0" pass, "01" does not. The sign is outside whole, so
    // it does not count as a digit.
    if (digits() == 0 || (*whole == '0' && At - whole > 1)) {
      return Syntax("неверное число");
    }
    integral = true;
    if (At != End && *At == '.') {
      ++At;
      integral = false;
      if (digits() == 0) {
        return Syntax("неверное число");
      }
    }
    if (At != End && (*At == 'e' || *At == 'E')) {
      ++At;
      integral = false;
      if (At != End && (*At == '+' || *At == '-')) {
        ++At;
      }
      if (digits() == 0) {
        return Syntax("неверное число");
      }
    }
    // A view into the source text, sign included, with nothing copied.
    text = {start, At};
    return std::nullopt;
  }

  // A number that must be an integer, At on its first character: read in
  // one pass when it is one, else its syntax error or the fraction it is.
  LoadError Integer(std::int64_t &value) {
    const char *start = At;
    // Reads *At without looking for the end, so the caller must have seen AtNumber return true.
    const char *digits = At + (*At == '-' ? 1 : 0);
    const char *stop = digits;
    while (stop != End && *stop >= '0' && *stop <= '9') {
      ++stop;
    }
    // True for "12" or "-7"; false for "012", a lone "-", "1.5" or "1e3", which take the slower
    // way below to find the right error.
    const bool plain =
        stop != digits && (stop - digits == 1 || *digits != '0') &&
        (stop == End || (*stop != '.' && *stop != 'e' && *stop != 'E'));
    if (plain) {
      std::string_view word;
      formats::IntegerScanner({start, static_cast<std::size_t>(stop - start)})
          .Next(value, word);
      At = stop;
      return std::nullopt;
    }
    std::string_view text;
    bool integral = false;
    if (LoadError error = NumberText(text, integral)) {
      return error;
    }
    // Reached when the number is well formed but has a fraction or an exponent, so "5.0" is
    // refused as "5.5" is.
    return formats::NotAnInteger(text, Line);
  }

  bool AtNumber() const {
    return At != End && (*At == '-' || (*At >= '0' && *At <= '9'));
  }

  LoadError Bound(const std::string &name, std::optional<Time> &bound) {
    SkipSpace();
    // A null counts as a bound that is not known and leaves the field as it was.
    if (Word("null")) {
      return std::nullopt;
    }
    std::string_view text;
    bool integral = false;
    if (!AtNumber()) {
      return DataError{messages::JsonNotInteger(name), Line, {}};
    }
    if (LoadError error = NumberText(text, integral)) {
      return error;
    }
    std::int64_t value = 0;
    // An exponent or a fraction is refused even where the value is whole, as in "1e3".
    if (!integral || !formats::ParseInteger(text, value)) {
      return DataError{messages::JsonNotInteger(name), Line, {}};
    }
    bound = value;
    return std::nullopt;
  }

  // Compares a prefix and does not look at what follows it: in "nullx" the x is left over, and the
  // caller then fails to find its comma or bracket.
  bool Word(std::string_view word) {
    if (std::string_view(At, End).starts_with(word)) {
      At += word.size();
      return true;
    }
    return false;
  }

  LoadError ReadMatrix(const std::string &name, Matrix &matrix) {
    // Begins afresh, so that a repeated key does not add its rows to those of the first.
    matrix = Matrix{};
    SkipSpace();
    // Lines count from 1, so even an empty matrix gets a nonzero Line, and BuildInstance can tell
    // it from an absent one.
    matrix.Line = Line;
    const DataError notMatrix{messages::JsonNotMatrix(name), Line, {}};
    if (!Take('[')) {
      return notMatrix;
    }
    if (Take(']')) {
      return std::nullopt;
    }
    do {
      SkipSpace();
      matrix.RowLines.push_back(Line);
      if (!Take('[')) {
        return DataError{messages::JsonNotMatrix(name), Line, {}};
      }
      // An empty row is accepted here and repeats the last RowBegin entry; CheckRow later judges
      // its length.
      if (!Take(']')) {
        do {
          SkipSpace();
          if (!AtNumber()) {
            return DataError{messages::JsonNotMatrix(name), Line, {}};
          }
          std::int64_t value = 0;
          if (LoadError error = Integer(value)) {
            return error;
          }
          matrix.Values.push_back(value);
          // Integer does not cross a line break, so Line is still the value's own.
          matrix.Lines.push_back(Line);
        } while (Take(','));
        if (!Take(']')) {
          return Expected("«,» или «]»");
        }
      }
      // The end of this row is the beginning of the next; without an entry for each row, empty
      // ones too, Rows and Length would be wrong.
      matrix.RowBegin.push_back(matrix.Values.size());
    } while (Take(','));
    return Take(']') ? LoadError() : Expected("«,» или «]»");
  }

  // Any value, read only to be passed over; depth counts the containers
  // around it.
  LoadError SkipValue(int depth) {
    SkipSpace();
    // SkipValue and Members call each other for nested containers, so this limits the stack they
    // use: a value at depth 200 is still read, one at 201 is refused.
    if (depth > MaxDepth) {
      return Syntax("слишком глубокая вложенность");
    }
    if (At == End) {
      return Expected("значение");
    }
    if (*At == '"') {
      std::string ignored;
      // Text passed over must still be valid: a bad escape or number in an unknown member fails
      // the whole file.
      return String(ignored);
    }
    if (*At == '{') {
      return Members([&](const std::string &) { return SkipValue(depth + 1); });
    }
    if (*At == '[') {
      ++At;
      if (Take(']')) {
        return std::nullopt;
      }
      do {
        if (LoadError error = SkipValue(depth + 1)) {
          return error;
        }
      } while (Take(','));
      return Take(']') ? LoadError() : Expected("«,» или «]»");
    }
    if (AtNumber()) {
      std::string_view text;
      bool integral = false;
      return NumberText(text, integral);
    }
    if (Word("true") || Word("false") || Word("null")) {
      return std::nullopt;
    }
    return Expected("значение");
  }

  const char *At;
  const char *End;
  std::int64_t Line = 1;
};

// A row of the matrix for part, m values long; missing names what a
// short one lacks.
template <class Missing>
LoadError CheckRow(const Matrix &matrix, std::size_t part, std::size_t m,
                   Missing missing) {
  const std::size_t length = matrix.Length(part);
  const auto p = static_cast<std::int32_t>(part + 1);
  if (length < m) {
    // length + 1 is the first operation missing: with m of 3 and two values, operation 3. It has
    // no line of its own, so the row's is given.
    return DataError{missing(p, static_cast<std::int32_t>(length + 1)),
                     matrix.RowLines[part],
                     {}};
  }
  if (length > m) {
    return DataError{
        messages::ExtraOperation(p, static_cast<std::int32_t>(m + 1)),
        matrix.Lines[matrix.RowBegin[part] + m],
        {}};
  }
  return std::nullopt;
}

LoadError BuildInstance(const Document &document, Instance &instance) {
  const Matrix &durations = document.Durations;
  const Matrix &machines = document.Machines;
  // Both matrices must be known to exist before their rows are compared, or an absent one would be
  // reported as a wrong row count.
  if (durations.Line == 0) {
    return DataError{messages::JsonMissingMember("duration_matrix"), 0, {}};
  }
  if (machines.Line == 0) {
    return DataError{messages::JsonMissingMember("machines_matrix"), 0, {}};
  }
  if (durations.Rows() != machines.Rows()) {
    return DataError{messages::JsonRowCounts(durations.Rows(), machines.Rows()),
                     machines.Line,
                     {}};
  }
  const std::size_t n = durations.Rows();
  // The first row of durations sets the number of machines; CheckRow then holds every row of both
  // matrices to it. Without rows there is no first one to ask.
  const std::size_t m = n == 0 ? 0 : durations.Length(0);
  // The sizes are checked while still 64 bits wide, before m is narrowed and n * m is formed.
  if (LoadError error =
          formats::CheckSizes(static_cast<std::int64_t>(n),
                              static_cast<std::int64_t>(m), durations.Line)) {
    return error;
  }
  const auto machineCount = static_cast<std::int32_t>(m);
  formats::RouteBuilder builder(instance, machineCount, n * m,
                                std::numeric_limits<std::size_t>::max());
  for (std::size_t part = 0; part < n; ++part) {
    // Both rows are checked before the loop over operations, which indexes m values in each
    // without looking at their ends. A part short in both is reported for its machines.
    if (LoadError error =
            CheckRow(machines, part, m, messages::OperationMachineMissing)) {
      return error;
    }
    if (LoadError error =
            CheckRow(durations, part, m, messages::OperationTimeMissing)) {
      return error;
    }
    const auto p = static_cast<std::int32_t>(part + 1);
    for (std::size_t op = 0; op < m; ++op) {
      const std::size_t mi = machines.RowBegin[part] + op;
      const std::size_t di = durations.RowBegin[part] + op;
      const auto o = static_cast<std::int32_t>(op + 1);
      // Machines count from 0 in this format. The check must come before the cast to 32 bits in
      // Add, which could turn a huge number into a valid machine.
      if (LoadError error = formats::CheckMachine(
              machines.Values[mi], 0, machineCount, p, o, machines.Lines[mi])) {
        return error;
      }
      if (LoadError error = formats::CheckTime(durations.Values[di], p, o,
                                               durations.Lines[di])) {
        return error;
      }
      builder.Add(static_cast<std::int32_t>(machines.Values[mi]), o,
                  durations.Values[di]);
    }
    // Closes the part's route, so it comes once per row, after all m operations.
    builder.EndPart();
  }
  instance.Name = document.Name;
  instance.Known = document.Known;
  return std::nullopt;
}

void AppendString(std::string &out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      // Room for the six characters of the escape and the closing zero.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x",
                    static_cast<unsigned>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
}

// One row per part in route order. The same walk serves both matrices, so the value at a given row
// and column in each belongs to the same operation.
void AppendMatrix(std::string &out, const Instance &instance, bool machines) {
  out += "[\n";
  for (std::int32_t p = 0; p < instance.PartCount(); ++p) {
    out += "    [";
    const char *separator = "";
    for (const Operation &op : instance.Route(p)) {
      out += separator;
      out += std::to_string(machines ? op.Machine : op.Duration);
      separator = ", ";
    }
    // JSON allows no comma after the last row.
    out += p + 1 < instance.PartCount() ? "],\n" : "]\n";
  }
  out += "  ]";
}

} // namespace

// Parses the whole object first and builds the instance after, so a syntax error is reported
// before any fault in the matrices. The options go unused, as an object holds one instance.
LoadError ReadJson(std::string_view text, const ReadOptions &,
                   Instance &instance) {
  Document document;
  if (LoadError error = JsonReader(text).Read(document)) {
    return error;
  }
  return BuildInstance(document, instance);
}

namespace formats {

LoadError WriteJson(const Instance &instance, std::string &out) {
  // The reader requires rows of equal length, so an instance with uneven routes is refused before
  // anything is appended.
  if (LoadError error = CheckRectangular(instance, "json")) {
    return error;
  }
  out += "{\n";
  if (!instance.Name.empty()) {
    out += "  \"name\": ";
    AppendString(out, instance.Name);
    out += ",\n";
  }
  out += "  \"duration_matrix\": ";
  AppendMatrix(out, instance, false);
  out += ",\n  \"machines_matrix\": ";
  AppendMatrix(out, instance, true);
  const KnownBounds &known = instance.Known;
  std::string metadata;
  for (const auto &[key, value] :
       {std::pair{"optimum", known.Optimum},
        std::pair{"lower_bound", known.LowerBound},
        std::pair{"upper_bound", known.UpperBound}}) {
    // Tests whether the bound is known, not its value: a known 0 is written.
    if (value) {
      // An optimum of 55 and a lower bound of 50 give "optimum": 55, "lower_bound": 50; the comma
      // depends on what is already there, so any of the three may be absent.
      metadata += (metadata.empty() ? "" : ", ") + std::string("\"") + key +
                  "\": " + std::to_string(*value);
    }
  }
  // With no bound known the member is left out altogether, which the reader accepts.
  if (!metadata.empty()) {
    out += ",\n  \"metadata\": {" + metadata + "}";
  }
  out += "\n}\n";
  return std::nullopt;
}

} // namespace formats

} // namespace shop
