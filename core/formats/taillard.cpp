// Taillard's text: a header, its numbers, then the times and the machines
// as two n x m matrices.
#include "format.h"
#include "format_parts.h"
#include "messages.h"
#include "text_scan.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace shop {

namespace {

using formats::LineReader;

// WriteTaillard writes this line in full, while reading compares only its first three words, so a
// header whose later columns are named otherwise still passes.
constexpr std::string_view Header = "Nb of jobs, Nb of Machines, Time seed, "
                                    "Machine seed, Upper bound, Lower bound";

// The case of ASCII letters aside.
bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values other than EOF, and a plain char above 0x7F may be
    // negative, hence the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

} // namespace

namespace formats {

bool IsTaillardHeader(std::string_view line) {
  constexpr std::string_view Start = "Nb of jobs";
  // Indented headers pass because blanks go first. The line is then cut to the length of Start,
  // since SameWord refuses texts of unequal length.
  line = formats::Trim(line);
  return line.size() >= Start.size() &&
         SameWord(line.substr(0, Start.size()), Start);
}

} // namespace formats

namespace {

// Each matrix row: the next line that is not blank, its words all integers.
class MatrixReader {
public:
  explicit MatrixReader(std::string_view text) : Lines(text) {}

  // Blank lines are skipped here but still counted by Lines, so Number() is the line's place in
  // the whole text. Once the text runs out, it stays at the last line read.
  bool NextLine(std::string_view &line) {
    while (Lines.Next(line)) {
      if (!formats::Trim(line).empty()) {
        return true;
      }
    }
    return false;
  }
  [[nodiscard]] std::int64_t Number() const { return Lines.Number(); }

  // A row of m integers for part; missing() names what a short row lacks,
  // and a word that is no integer is the row's line's fault, unless it is
  // the next matrix's title, which tells that the row is missing.
  template <class Missing>
  LoadError Row(std::int32_t part, std::int32_t m, Missing missing,
                std::string_view missingRow,
                std::vector<std::int64_t> &values) {
    std::string_view line;
    // With n = 3 and two rows of times, the third call meets the title "Machines" and reports row
    // 3 as missing, rather than a word that is no integer.
    if (!NextLine(line) || SameWord(formats::Trim(line), "Machines")) {
      return DataError{std::string(missingRow), Number(), {}};
    }
    values.clear();
    formats::IntegerScanner numbers(line);
    std::string_view word;
    std::int64_t value = 0;
    for (auto read = numbers.Next(value, word);
         read != formats::IntegerScanner::End;
         read = numbers.Next(value, word)) {
      if (read == formats::IntegerScanner::NotNumber) {
        return formats::NotAnInteger(word, Number());
      }
      // Tested before the value is stored, so values never grows past m: with m = 3, a fourth
      // integer ends the row as operation 4.
      if (static_cast<std::int32_t>(values.size()) == m) {
        return DataError{messages::ExtraOperation(part, m + 1), Number(), {}};
      }
      values.push_back(value);
    }
    // The first operation lacking is one past those read: three values where m is 5 name operation
    // 4.
    if (static_cast<std::int32_t>(values.size()) < m) {
      return DataError{
          missing(part, static_cast<std::int32_t>(values.size()) + 1),
          Number(),
          {}};
    }
    return std::nullopt;
  }

private:
  LineReader Lines;
};

} // namespace

LoadError ReadTaillard(std::string_view text, const ReadOptions &,
                       Instance &instance) {
  MatrixReader reader(text);
  std::string_view line;
  if (!reader.NextLine(line) || !formats::IsTaillardHeader(line)) {
    return DataError{messages::NoTaillardHeader, reader.Number(), {}};
  }
  std::int64_t numbers[6] = {};
  int count = 0;
  // Without a second line clean is false, the loop is skipped and the check below reports the
  // numbers as missing.
  bool clean = reader.NextLine(line);
  std::string_view word;
  while (clean && formats::NextWord(line, word)) {
    // The count is tested first, so a seventh word ends the loop without being written past the
    // array. That leaves count at 7, and five words leave it at 5; both fail below.
    clean = count < 6 && formats::ParseInteger(word, numbers[count]);
    ++count;
  }
  if (!clean || count != 6) {
    return DataError{messages::NoTaillardNumbers, reader.Number(), {}};
  }
  const std::int64_t sizeLine = reader.Number();
  // The sizes are checked as 64-bit values, before they are narrowed. From here on n and m are at
  // least 1 and n * m is within MaxOperations.
  if (LoadError error = formats::CheckSizes(numbers[0], numbers[1], sizeLine)) {
    return error;
  }
  const auto n = static_cast<std::int32_t>(numbers[0]);
  const auto m = static_cast<std::int32_t>(numbers[1]);
  if (!reader.NextLine(line) || !SameWord(formats::Trim(line), "Times")) {
    return DataError{messages::NoTimesLine, reader.Number(), {}};
  }
  const auto width = static_cast<std::size_t>(m);
  std::vector<Time> times;
  // Room for what the text could hold: a time takes two bytes at least.
  times.reserve(std::min(static_cast<std::size_t>(n) * width, text.size() / 2));
  std::vector<std::int64_t> row;
  for (std::int32_t part = 1; part <= n; ++part) {
    if (LoadError error = reader.Row(part, m, messages::OperationTimeMissing,
                                     messages::MissingTimesRow(part), row)) {
      return error;
    }
    for (std::size_t op = 0; op < width; ++op) {
      if (LoadError error = formats::CheckTime(
              row[op], part, static_cast<std::int32_t>(op + 1),
              reader.Number())) {
        return error;
      }
      times.push_back(row[op]);
    }
  }
  // A row of times beyond the n promised ends up here too, as a line that is not the title.
  if (!reader.NextLine(line) || !SameWord(formats::Trim(line), "Machines")) {
    return DataError{messages::NoMachinesLine, reader.Number(), {}};
  }
  // The builder empties instance at this point: an error before it leaves the caller's instance
  // untouched, one after it leaves the parts read so far.
  formats::RouteBuilder builder(instance, m, times.size(), text.size());
  for (std::int32_t part = 1; part <= n; ++part) {
    if (LoadError error = reader.Row(part, m, messages::OperationMachineMissing,
                                     messages::MissingMachinesRow(part), row)) {
      return error;
    }
    for (std::size_t op = 0; op < width; ++op) {
      // The file numbers machines from 1 to m. The check has to come before the narrowing and the
      // shift to 0-based below.
      if (LoadError error = formats::CheckMachine(
              row[op], 1, m, part, static_cast<std::int32_t>(op + 1),
              reader.Number())) {
        return error;
      }
      // The times lie row after row: with m = 3, the first operation of part 2 takes times[(2 - 1)
      // * 3 + 0], the fourth entry.
      builder.Add(static_cast<std::int32_t>(row[op] - 1),
                  static_cast<std::int32_t>(op + 1),
                  times[static_cast<std::size_t>(part - 1) * width + op]);
    }
    builder.EndPart();
  }
  // Only blank lines may follow the last row. A further header gets a message of its own, as the
  // text then holds a second instance.
  if (reader.NextLine(line)) {
    return DataError{formats::IsTaillardHeader(line)
                         ? messages::SecondTaillardInstance
                         : messages::ExtraLine,
                     reader.Number(),
                     {}};
  }
  // A bound of 0 says nothing: it is what a file without one writes.
  if (numbers[4] > 0) {
    // Both bounds are stored after the builder has reset instance, which would otherwise wipe
    // them. The third and fourth numbers are parsed but not kept.
    instance.Known.UpperBound = numbers[4];
  }
  if (numbers[5] > 0) {
    instance.Known.LowerBound = numbers[5];
  }
  return std::nullopt;
}

namespace formats {

namespace {

// A blank goes before each number, so rows start with one; the scanner skips it on reading.
// Machines are shifted back to the file's count from 1.
void AppendRow(std::string &out, const Instance &instance, std::int32_t part,
               bool machines) {
  for (const Operation &op : instance.Route(part)) {
    out += ' ';
    out += std::to_string(machines ? op.Machine + 1 : op.Duration);
  }
  out += '\n';
}

} // namespace

LoadError WriteTaillard(const Instance &instance, std::string &out) {
  // Checked before anything is appended, so a refused instance leaves out as it was.
  if (LoadError error = CheckRectangular(instance, "taillard")) {
    return error;
  }
  // A proven optimum is both bounds, as Taillard's files give it.
  const KnownBounds &known = instance.Known;
  // A bound of its own goes before the optimum. With only an optimum of 1231 both come out as
  // 1231; with nothing known both are 0, which ReadTaillard takes as no bound. An optimum
  // therefore reads back as two bounds, not as Optimum.
  const Time upper = known.UpperBound.value_or(known.Optimum.value_or(0));
  const Time lower = known.LowerBound.value_or(known.Optimum.value_or(0));
  out += std::string(Header) + '\n';
  // Instance holds no seeds, so zeros keep the six places the reader counts.
  out += ' ' + std::to_string(instance.PartCount()) + ' ' +
         std::to_string(instance.MachineCount) + " 0 0 " +
         std::to_string(upper) + ' ' + std::to_string(lower) + '\n';
  out += "Times\n";
  for (std::int32_t p = 0; p < instance.PartCount(); ++p) {
    AppendRow(out, instance, p, false);
  }
  out += "Machines\n";
  for (std::int32_t p = 0; p < instance.PartCount(); ++p) {
    AppendRow(out, instance, p, true);
  }
  return std::nullopt;
}

} // namespace formats

} // namespace shop
