// What the readers of the formats share: a text line by line, its words
// and integers, and an instance filled part by part within the supported
// sizes.
#pragma once

#include "instance.h"
#include "shop_model.h"

#include <bit>
#include <cstdint>
#include <cstring>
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
    return Stop - At >= 8 && EightAtOnce(value) ? Number
                                                : OneByOne(value, word);
  }

private:
  // Up to seven digits and the blank after them, from eight bytes at once
  // without a branch per digit: false for anything else, left to OneByOne.
  bool EightAtOnce(std::int64_t &value) {
    std::uint64_t chunk = 0;
    std::memcpy(&chunk, At, sizeof chunk);
    constexpr std::uint64_t Zeros = 0x3030303030303030;
    constexpr std::uint64_t High = 0x8080808080808080;
    // A byte's high bit: below '0' (the subtraction borrows) or above '9'
    // (the addition reaches 0x80). Carries only run on to later bytes,
    // past the first that is no digit.
    const std::uint64_t nonDigits =
        ((chunk - Zeros) | (chunk + 0x4646464646464646)) & High;
    if (nonDigits == 0) {
      return false;
    }
    const int length = std::countr_zero(nonDigits) / 8;
    if (length == 0 || !IsBlank(At[length])) {
      return false;
    }
    // The digits at the top of the word, zeros before them, summed in
    // pairs, fours and eights (the first character is the lowest byte);
    // most numbers have four digits at most, which two steps sum.
    if (length <= 4) {
      auto digits = static_cast<std::uint32_t>(chunk - Zeros)
                    << (8 * (4 - length));
      digits = (digits & 0x0F0F0F0F) * 2561 >> 8;
      digits = (digits & 0x00FF00FF) * 6553601 >> 16;
      value = static_cast<std::int64_t>(digits);
    } else {
      std::uint64_t digits = (chunk - Zeros) << (8 * (8 - length));
      digits = (digits & 0x0F0F0F0F0F0F0F0F) * 2561 >> 8;
      digits = (digits & 0x00FF00FF00FF00FF) * 6553601 >> 16;
      digits = (digits & 0x0000FFFF0000FFFF) * 42949672960001 >> 32;
      value = static_cast<std::int64_t>(digits);
    }
    At += length;
    return true;
  }

  Result OneByOne(std::int64_t &value, std::string_view &word) {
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

// Appends operations to instance part by part.
class RouteBuilder {
public:
  // Empties instance, with room for operations in all: as many as the
  // file says, or what its bytes could hold, whichever is less, so that a
  // header alone reserves no more than its file could fill.
  RouteBuilder(Instance &instance, std::int32_t machineCount,
               std::size_t operations, std::size_t textBytes);
  // machine 0-based and step from 1, checked by the caller as the time is.
  void Add(std::int32_t machine, std::int32_t step, Time duration) {
    Target.Operations.push_back({machine, step, duration});
  }
  void EndPart();

private:
  Instance &Target;
};

} // namespace shop::formats
