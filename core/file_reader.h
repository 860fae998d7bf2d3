// Reading a file the user names, in chunks: the data file and a plan.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace shop {

// Why a file was not read: the system's error number, or 0 for a FIFO, a
// device or a socket, which is not read at all (it could wait or run for
// ever). A directory gives EISDIR, the system's own words for it.
struct ReadFault {
  int Error = 0;
};

// Hands the regular file at path to feed, chunk after chunk, until the file
// ends or feed returns false.
[[nodiscard]] std::optional<ReadFault>
ReadRegularFile(const std::string &path,
                const std::function<bool(std::string_view)> &feed);

} // namespace shop
