// Reading a file the user names, in chunks: the data file and a plan.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace shop {

// The most bytes read of any file: a full table or plan takes a few hundred,
// and what never ends (a sparse file of gigabytes, /proc/self/pagemap, a
// pipe) ends here.
inline constexpr std::size_t MaxReadBytes = 16 * 1024 * 1024;

// The file name that stands for standard input, as for most Unix tools.
inline constexpr std::string_view StandardInputName = "-";

// Why a file is not read at all, although the system would allow it; any
// other fault is the system's (a directory gives EISDIR, its own words).
enum class ReadRefusal {
  // A FIFO, a device or a socket where only a regular file is read: it
  // could wait or run for ever.
  NotARegularFile = 1,
  // More than MaxReadBytes.
  TooLarge,
};

const std::error_category &ReadRefusalCategory();
std::error_code make_error_code(ReadRefusal refusal);

// Besides a regular file, what a file to read may be: a pipe (a FIFO,
// waited for its writer, or another, read to its end), with
// StandardInputName for standard input, as only a user gives. Devices are
// never read.
enum class Pipes : bool { Refused, Read };

// Hands the file at path to feed, chunk after chunk, until the file ends or
// feed returns false. Past the point where feed stops, the rest is still
// counted: more than MaxReadBytes is a fault whatever they hold, so that
// two readers of the same file refuse the same.
// Empty when the file was read to its end, else the system's reason or a
// ReadRefusal.
[[nodiscard]] std::error_code
ReadFileChunks(const std::string &path, Pipes pipes,
               const std::function<bool(std::string_view)> &feed);

} // namespace shop

template <>
struct std::is_error_code_enum<shop::ReadRefusal> : std::true_type {};
