// Reading a file the user names, in chunks: the data file and a plan.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace shop {

// The most bytes read of any file: a full table or plan takes a few hundred,
// and what never ends (a sparse file of gigabytes, /proc/self/pagemap, a
// pipe) ends here.
inline constexpr std::size_t MaxReadBytes = 16 * 1024 * 1024;

// The file name that stands for standard input, as for most Unix tools.
inline constexpr std::string_view StandardInputName = "-";

// Why a file was not read: the system's error number, or 0 for a FIFO, a
// device or a socket, which is not read at all (it could wait or run for
// ever), or for more than MaxReadBytes (TooLarge). A directory gives EISDIR,
// the system's own words for it.
struct ReadFault {
  int Error = 0;
  bool TooLarge = false;
};

// Besides a regular file, what a file to read may be: a pipe (a FIFO,
// waited for its writer, or another, read to its end), with
// StandardInputName for standard input, as only a user gives. Devices are
// never read.
enum class Pipes : bool { Refused, Read };

// Hands the file at path to feed, chunk after chunk, until the file ends or
// feed returns false. Past the point where feed stops, the rest is still
// counted: more than MaxReadBytes is a fault whatever they hold, so that
// two readers of the same file refuse the same.
[[nodiscard]] std::optional<ReadFault>
ReadFileChunks(const std::string &path, Pipes pipes,
               const std::function<bool(std::string_view)> &feed);

} // namespace shop
