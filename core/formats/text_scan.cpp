/*
 * Cuts text into lines, words and integers, and checks the numbers against the supported limits
 * before a reader stores them. Lines and words are views into the caller's text, not copies, so
 * that text must outlive them. A check returns nullopt for a value that passes and otherwise an
 * error carrying the line it was given. RouteBuilder trusts those checks: operations are added in
 * route order, and EndPart closes each part.
 */
#include "text_scan.h"

#include "messages.h"

#include <algorithm>

namespace shop::formats {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t ExcerptBytes = 40;

} // namespace

LineReader::LineReader(std::string_view text) : Rest(text) {
  // Left in place, the mark would stick to the first word, as Trim does not count its bytes as
  // blanks.
  if (Rest.starts_with(ByteOrderMark)) {
    Rest.remove_prefix(ByteOrderMark.size());
  }
}

bool LineReader::Next(std::string_view &line) {
  if (Rest.empty()) {
    return false;
  }
  const std::size_t end = Rest.find('\n');
  line = Rest.substr(0, end);
  // The last line may lack a break; npos + 1 would wrap to 0 and give the same line forever.
  Rest.remove_prefix(end == std::string_view::npos ? Rest.size() : end + 1);
  if (line.ends_with('\r')) {
    line.remove_suffix(1);
  }
  ++Line;
  return true;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

bool NextWord(std::string_view &text, std::string_view &word) {
  std::size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) {
    ++start;
  }
  if (start == text.size()) {
    // word keeps its old value here; only a true result sets it.
    text = {};
    return false;
  }
  std::size_t end = start;
  while (end < text.size() && !IsBlank(text[end])) {
    ++end;
  }
  word = text.substr(start, end - start);
  text.remove_prefix(end);
  return true;
}

bool ParseInteger(std::string_view word, std::int64_t &value) {
  const bool negative = word.starts_with('-');
  if (negative) {
    word.remove_prefix(1);
  }
  // A lone minus is no integer.
  if (word.empty()) {
    return false;
  }
  constexpr std::int64_t Held = std::int64_t{1} << 62;
  std::int64_t magnitude = 0;
  for (const char c : word) {
    if (c < '0' || c > '9') {
      return false;
    }
    // Capping before the multiplication avoids signed overflow. The loop still runs on, so a later
    // character that is no digit is found.
    magnitude = magnitude > Held / 10
                    ? Held
                    : std::min(magnitude * 10 + (c - '0'), Held);
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

std::string Excerpt(std::string_view word) {
  if (word.size() <= ExcerptBytes) {
    return std::string(word);
  }
  // If a two-byte character fills bytes 39 and 40, word[40] is a continuation byte and the cut
  // moves back to 39.
  std::size_t cut = ExcerptBytes;
  // Back to the first byte of a character: continuation bytes are 10xxxxxx.
  while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) {
    --cut;
  }
  return std::string(word.substr(0, cut)) + "…";
}

DataError NotAnInteger(std::string_view word, std::int64_t line) {
  return {messages::NotAnInteger(Excerpt(word)), line, {}};
}

LoadError CheckSizes(std::int64_t parts, std::int64_t machines,
                     std::int64_t line) {
  if (parts < 1 || parts > MaxParts) {
    return DataError{messages::PartCountOutOfRange(parts), line, {}};
  }
  if (machines < 1 || machines > MaxMachines) {
    return DataError{messages::MachineCountOutOfRange(machines), line, {}};
  }
  // Both factors are in range by now, so the product is at most 10^9 and cannot overflow.
  if (parts * machines > MaxOperations) {
    return DataError{messages::TooManyOperationsInAll, line, {}};
  }
  return std::nullopt;
}

LoadError CheckMachine(std::int64_t machine, std::int32_t first,
                       std::int32_t machineCount, std::int32_t part,
                       std::int32_t operation, std::int64_t line) {
  // With first = 1 and 15 machines, 1 to 15 pass.
  if (machine < first || machine >= first + machineCount) {
    return DataError{
        messages::OperationMachineOutside(part, operation, machine, first,
                                          first + machineCount - 1),
        line,
        {}};
  }
  return std::nullopt;
}

LoadError CheckTime(std::int64_t time, std::int32_t part,
                    std::int32_t operation, std::int64_t line) {
  if (time == 0) {
    return DataError{messages::ZeroOperationTime(part, operation), line, {}};
  }
  if (time < 0) {
    return DataError{
        messages::NegativeOperationTime(part, operation), line, {}};
  }
  // Numbers held at 2^62 by the parsers end here as well.
  if (time > MaxDuration) {
    return DataError{
        messages::OperationTimeTooLarge(part, operation), line, {}};
  }
  return std::nullopt;
}

RouteBuilder::RouteBuilder(Instance &instance, std::int32_t machineCount,
                           std::size_t operations, std::size_t textBytes)
    : Target(instance) {
  // This also clears names and known bounds, so callers set those afterwards.
  Target = Instance{};
  Target.MachineCount = machineCount;
  // Two numbers and their blanks: four bytes at least an operation.
  Target.Operations.reserve(std::min(operations, textBytes / 4 + 1));
}

// Each part's end is the next one's start: two parts of three operations turn {0} into {0, 3, 6}.
void RouteBuilder::EndPart() {
  Target.PartBegin.push_back(
      static_cast<std::uint32_t>(Target.Operations.size()));
}

} // namespace shop::formats
