// What the readers of the formats share: a text line by line, its words
// and integers, and an instance filled part by part within the supported
// sizes.
#pragma once

#include "instance.h"
#include "shop_model.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace shop::formats {

// The lines of a text, numbered from 1, without a byte order mark before
// the first or the carriage return of a CR LF ending.
class LineReader {
public:
  explicit LineReader(std::string_view text);
  // The next line; false past the last. A final line break ends the last
  // line, it starts no empty one.
  bool Next(std::string_view &line);
  // The number of the line Next gave last, 0 before the first.
  [[nodiscard]] std::int64_t Number() const { return Line; }

private:
  std::string_view Rest;
  std::int64_t Line = 0;
};

[[nodiscard]] std::string_view Trim(std::string_view text);
[[nodiscard]] inline bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}
// Cuts the next word off text at blanks (spaces, tabs); false when none is
// left.
bool NextWord(std::string_view &text, std::string_view &word);

// A decimal integer with an optional minus: false for anything else. Its
// magnitude is held at 2^62, beyond every limit a caller checks (and a
// number of the formats' is either in them or an error).
[[nodiscard]] bool ParseInteger(std::string_view word, std::int64_t &value);

// The integers of a line one by one, in one pass over its bytes: the
// readers' hot loop.
class IntegerScanner {
public:
  enum Result : std::uint8_t { Number, End, NotNumber };

  explicit IntegerScanner(std::string_view line)
      : At(line.data()), Stop(line.data() + line.size()) {}

  // The next word: an integer into value, held as ParseInteger holds it,
  // or a word that is none into word.
  Result Next(std::int64_t &value, std::string_view &word) {
    while (At != Stop && IsBlank(*At)) {
      ++At;
    }
    if (At == Stop) {
      return End;
    }
    const char *start = At;
    const bool negative = *At == '-';
    At += negative ? 1 : 0;
    const char *digits = At;
    std::uint64_t magnitude = 0;
    for (; At != Stop && static_cast<unsigned char>(*At - '0') < 10; ++At) {
      magnitude = magnitude * 10 + static_cast<unsigned char>(*At - '0');
    }
    // Eighteen digits cannot wrap; more are held.
    constexpr std::uint64_t Held = std::uint64_t{1} << 62;
    if (At - digits > 18) {
      magnitude = Held;
    }
    if (At == digits || (At != Stop && !IsBlank(*At))) {
      while (At != Stop && !IsBlank(*At)) {
        ++At;
      }
      word = {start, At};
      return NotNumber;
    }
    const auto signedMagnitude = static_cast<std::int64_t>(magnitude);
    value = negative ? -signedMagnitude : signedMagnitude;
    return Number;
  }

private:
  const char *At;
  const char *Stop;
};

// A word for an error's text: at most a few dozen bytes, cut between
// characters of UTF-8.
[[nodiscard]] std::string Excerpt(std::string_view word);

// The error for a word that is no integer, on its line.
[[nodiscard]] DataError NotAnInteger(std::string_view word, std::int64_t line);

// n parts of m operations each, as the readers of rectangular formats take
// them: each count within the supported sizes, and n * m operations too.
[[nodiscard]] LoadError CheckSizes(std::int64_t parts, std::int64_t machines,
                                   std::int64_t line);

// An operation's machine, numbered in the file from first, and its time:
// within the instance and the supported times, or the error on line.
[[nodiscard]] LoadError CheckMachine(std::int64_t machine, std::int32_t first,
                                     std::int32_t machineCount,
                                     std::int32_t part, std::int32_t operation,
                                     std::int64_t line);
[[nodiscard]] LoadError CheckTime(std::int64_t time, std::int32_t part,
                                  std::int32_t operation, std::int64_t line);

// Appends operations to instance part by part, each step its position in
// the route.
class RouteBuilder {
public:
  // Empties instance, with room for operations in all.
  RouteBuilder(Instance &instance, std::int32_t machineCount,
               std::size_t operations);
  // machine 0-based, checked by the caller as the time is.
  void Add(std::int32_t machine, Time duration) {
    const auto step = static_cast<std::int32_t>(Target.Operations.size() -
                                                Target.PartBegin.back() + 1);
    Target.Operations.push_back({machine, step, duration});
  }
  void EndPart();

private:
  Instance &Target;
};

} // namespace shop::formats
