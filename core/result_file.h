// SourceTables to the content of the result file, that content to the file
// itself, and the schedule as a table for other programs.
#pragma once

#include "shop_model.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace shop {

// "part machine time" per operation, part by part in route order, CR LF
// ends.
std::string ResultText(const ShopModel &model);

// One operation of the schedule. Part and machine are 1-based; step is the
// 1-based row of the route block that names the operation, gaps counted.
struct ScheduledOperation {
  std::int32_t Part = 0;
  std::int32_t Step = 0;
  std::int32_t Machine = 0;
  std::int32_t Start = 0;
  std::int32_t Finish = 0;
};

// Every operation of the schedule, by machine and then by start.
std::vector<ScheduledOperation> ScheduleRows(const ShopModel &model);

// The schedule as a table: ASCII CSV with LF ends, the header line
// "part,step,machine,start,finish", then ScheduleRows, one a line.
std::string ScheduleCsv(const ShopModel &model);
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
std::error_code WriteResultFile(const std::string &name,
                                std::string_view bytes);

// Writes all of bytes to the open descriptor fd, going on after a write that
// was interrupted or took only part; empty on success, else the system's
// reason.
std::error_code WriteAll(int fd, std::string_view bytes);

} // namespace shop
