// Writing a file whole: the result file, and every chart, table or page the
// program saves.
#pragma once

#include <csignal>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <system_error>
#include <type_traits>

namespace shop {

// The signals that ask a program to end (a logout, Ctrl+C, kill). A file
// is replaced with them held, as their handler may end the program at once
// and no temporary file must be left.
inline constexpr int EndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Why a name is not written at all, although the system would allow it.
enum class WriteRefusal {
  // A symbolic link on the way belongs to another user (neither the runner
  // nor root), or a link that points nowhere is not the runner's: whoever
  // may write a folder could otherwise choose what the runner overwrites or
  // creates.
  ForeignLink = 1,
  // The name is, or its links end at, the file the caller keeps (its data).
  KeptFile,
};

const std::error_category &WriteRefusalCategory();
std::error_code make_error_code(WriteRefusal refusal);

enum class WriteWay {
  // A new file beside the target, renamed over it when complete: a failure
  // keeps the old file whole.
  Replace,
  // The target, an existing regular file, truncated and written in place,
  // keeping its owner, group and every name it has: a failure part-way
  // leaves it incomplete.
  Truncate,
  // The target opened, or created where there is none, and written: a
  // FIFO, a device, a new file where none can be made beside it.
  Into,
};

// How WriteWholeFile would write a name, decided before anything is
// written, so that a caller can say so first. The name's symbolic links,
// in its folders as at its end, are followed here, each only when it is
// the runner's or root's, and the target is then never opened through a
// link at its end.
//
// A regular file is replaced only when it has one name, is the runner's, a
// plain open could write it, a file can be made in its folder and the new
// file can be given the old one's group, and when neither it has extended
// attributes (an access list among them) nor its folder a default access
// list, so that the new file's permissions are exactly the old one's; every
// other one is truncated. An absent file is made by Replace where its
// folder takes new files.
struct WritePlan {
  // When set, nothing is written: a WriteRefusal, or the system's reason
  // why the name cannot even be looked at.
  std::error_code Error;
  // The file written: the name, or the file its links end at.
  std::string Target;
  WriteWay Way = WriteWay::Into;
  // What the new file takes from the one it replaces; none for a new file.
  struct KeptIdentity {
    mode_t Mode; // permission bits
    gid_t Group;
  };
  std::optional<KeptIdentity> Old;
};

// name and kept are paths as the system's bytes, relative ones in the
// working directory; kept (empty for none) is a file that must not be
// overwritten, under any of its names.
[[nodiscard]] WritePlan PlanWholeFile(const std::string &name,
                                      const std::string &kept = {});

// Makes the plan's target hold exactly bytes, the way the plan says; empty
// on success, else the plan's error or the system's reason. A FIFO without
// a reader is an error, not a wait.
[[nodiscard]] std::error_code WriteWholeFile(const WritePlan &plan,
                                             std::string_view bytes);

// Removes the new file of a replacement under way, if there is one: for a
// signal handler that ends the program at once, maybe on a thread where the
// ending signals are not held. Async-signal-safe.
void RemoveFileBeingReplaced();

// Writes all of bytes to the open descriptor fd, going on after a write that
// was interrupted or took only part; empty on success, else the system's
// reason.
[[nodiscard]] std::error_code WriteAll(int fd, std::string_view bytes);

} // namespace shop

template <>
struct std::is_error_code_enum<shop::WriteRefusal> : std::true_type {};
