// Writing a file whole: the result file, and every chart, table or page the
// program saves.
#pragma once

#include <csignal>
#include <string>
#include <string_view>
#include <system_error>

namespace shop {

// The signals that ask a program to end (a logout, Ctrl+C, kill). A file
// is replaced with them held, as their handler may end the program at once
// and no temporary file must be left.
inline constexpr int EndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Makes the file name (a path as the system's bytes, relative ones in the
// working directory) hold exactly bytes; empty on success, else the
// system's reason.
//
// Where name is absent or a regular file (not a symbolic link), the bytes
// go to a new file beside it that is renamed over it when complete, so that
// a failure keeps the old file whole; the new file keeps the old one's
// permission bits, or has those of a plain create. Where no file can be
// created beside it for want of permission, and in every other case (a
// symbolic link, a FIFO, a device), the name itself is opened, created or
// truncated, and written: the kernel follows links with its own
// protections, and a FIFO without a reader is an error, not a wait.
[[nodiscard]] std::error_code WriteWholeFile(const std::string &name,
                                             std::string_view bytes);

// Writes all of bytes to the open descriptor fd, going on after a write that
// was interrupted or took only part; empty on success, else the system's
// reason.
[[nodiscard]] std::error_code WriteAll(int fd, std::string_view bytes);

} // namespace shop
