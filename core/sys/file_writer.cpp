#include "sys/file_writer.h"

#include "messages.h"
#include "sys/descriptor.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <deque>
#include <fcntl.h>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace shop {

namespace {

// Writes all of bytes, synchronises and closes.
[[nodiscard]] std::error_code WriteAndClose(Descriptor &file,
                                            std::string_view bytes) {
  if (const std::error_code failed = WriteAll(file.Get(), bytes)) {
    return failed;
  }
  // A FIFO or a device cannot be synchronised (EINVAL); that is no failure.
  if (::fsync(file.Get()) != 0 && errno != EINVAL) {
    return LastError();
  }
  return file.Close();
}

// O_NOFOLLOW: the plan followed the links it trusts, and a link put in the
// target's place since is not one of them.
[[nodiscard]] std::error_code WriteInPlace(const std::string &name,
                                           std::string_view bytes) {
  Descriptor file(
      ::open(name.c_str(),
             O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW,
             0666));
  if (file.Get() < 0) {
    return LastError();
  }
  return WriteAndClose(file, bytes);
}

// A file of a name not taken yet beside name; the name in temp.
int CreateBeside(const std::string &name, mode_t mode, std::string &temp) {
  static constexpr char Letters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::minstd_rand random(static_cast<std::minstd_rand::result_type>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^
      ::getpid()));
  std::uniform_int_distribution<std::size_t> letter(0, sizeof Letters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = name + '.';
    for (int i = 0; i < 6; ++i) {
      temp += Letters[letter(random)];
    }
    // O_EXCL: never a name that is there, not even a dangling link.
    const int fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) {
      return fd;
    }
  }
  return -1; // errno is EEXIST
}

// While it lives, the signals that ask a program to end wait: their
// handler may end it at once, and the new file must be renamed or removed
// first.
class EndingSignalsHeld {
public:
  EndingSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int number : EndingSignals) {
      sigaddset(&held, number);
    }
    ::pthread_sigmask(SIG_BLOCK, &held, &Before);
  }
  ~EndingSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &Before, nullptr); }
  EndingSignalsHeld(const EndingSignalsHeld &) = delete;
  EndingSignalsHeld &operator=(const EndingSignalsHeld &) = delete;

private:
  sigset_t Before{};
};

// The new file of a replacement under way, for a handler that ends the
// program at once on another thread, where the signals are not held.
std::atomic<const char *> BeingReplaced = nullptr;
static_assert(std::atomic<const char *>::is_always_lock_free);

// Names the new file in BeingReplaced while it lives.
class NewFileNamed {
public:
  explicit NewFileNamed(const std::string &temp) {
    BeingReplaced.store(temp.c_str());
  }
  ~NewFileNamed() { BeingReplaced.store(nullptr); }
  NewFileNamed(const NewFileNamed &) = delete;
  NewFileNamed &operator=(const NewFileNamed &) = delete;
};

[[nodiscard]] std::error_code ReplaceWhole(const WritePlan &plan,
                                           std::string_view bytes) {
  const EndingSignalsHeld held;
  std::string temp;
  // Private until it has the old file's bits; a new one gets the umask's.
  Descriptor file(CreateBeside(plan.Target, plan.Old ? 0600 : 0666, temp));
  if (file.Get() < 0) {
    return LastError();
  }
  const NewFileNamed named(temp);
  std::error_code failed;
  // The group first: a change of group may clear the set-id bits.
  if (plan.Old &&
      (::fchown(file.Get(), static_cast<uid_t>(-1), plan.Old->Group) != 0 ||
       ::fchmod(file.Get(), plan.Old->Mode) != 0)) {
    failed = LastError();
  }
  if (!failed) {
    failed = WriteAndClose(file, bytes);
  }
  if (!failed && ::rename(temp.c_str(), plan.Target.c_str()) != 0) {
    failed = LastError();
  }
  if (failed) {
    ::unlink(temp.c_str());
  }
  return failed;
}

// The folder part of path, with its slash; empty for a bare name.
std::string FolderOf(const std::string &path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The folder path lies in, as a name of its own.
std::string FolderName(const std::string &path) {
  const std::string folder = FolderOf(path);
  return folder.empty() ? std::string(".") : folder;
}

// Whether a file can be made beside path, by the kernel's own check
// (permissions, access lists, a read-only mount).
bool FolderTakesNewFiles(const std::string &path) {
  return ::faccessat(AT_FDCWD, FolderName(path).c_str(), W_OK | X_OK,
                     AT_EACCESS) == 0;
}

// Whether a new file of the runner's beside path may be given this group:
// one of the runner's, or the one the folder gives its new files.
bool MayGiveGroup(const std::string &path, gid_t group) {
  if (::geteuid() == 0 || ::getegid() == group) {
    return true;
  }
  std::vector<gid_t> groups(
      static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
  groups.resize(static_cast<std::size_t>(std::max(
      ::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
  if (std::ranges::find(groups, group) != groups.end()) {
    return true;
  }
  struct stat folder {};
  return ::stat(FolderName(path).c_str(), &folder) == 0 &&
         (folder.st_mode & S_ISGID) != 0 && folder.st_gid == group;
}

// Whether path has extended attributes (an access list among them), which
// a new file would not have. Where they cannot be listed, it is taken to
// have some.
bool HasExtendedAttributes(const std::string &path) {
  const ssize_t size = ::llistxattr(path.c_str(), nullptr, 0);
  return size != 0 && !(size < 0 && errno == ENOTSUP);
}

// Whether new files in path's folder get an access list of their own (a
// default one): with the old file's bits, its entries could grant what the
// old file did not.
bool FolderGivesAccessLists(const std::string &path) {
  return ::getxattr(FolderName(path).c_str(), "system.posix_acl_default",
                    nullptr, 0) >= 0;
}

// Rule for the regular file target (its status old): a replacement is the
// same file to everyone who knew the old one, with the same permissions.
bool Replaceable(const std::string &target, const struct stat &old) {
  return old.st_nlink == 1 && old.st_uid == ::geteuid() &&
         ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0 &&
         FolderTakesNewFiles(target) && MayGiveGroup(target, old.st_gid) &&
         !HasExtendedAttributes(target) && !FolderGivesAccessLists(target);
}

// A path's names between slashes, without the empty ones and ".".
std::deque<std::string> Components(const std::string &path) {
  std::deque<std::string> names;
  std::size_t from = 0;
  while (from <= path.size()) {
    std::size_t slash = path.find('/', from);
    if (slash == std::string::npos) {
      slash = path.size();
    }
    const std::string name = path.substr(from, slash - from);
    if (!name.empty() && name != ".") {
      names.push_back(name);
    }
    from = slash + 1;
  }
  return names;
}

// The text of a symbolic link, or the system's reason.
std::error_code ReadLink(const std::string &link, std::string &text) {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t length =
        ::readlink(link.c_str(), buffer.data(), buffer.size());
    if (length < 0) {
      return LastError();
    }
    if (static_cast<std::size_t>(length) < buffer.size()) {
      text.assign(buffer.data(), static_cast<std::size_t>(length));
      return {};
    }
    buffer.resize(buffer.size() * 2);
  }
}

class WriteRefusalCategoryType : public std::error_category {
public:
  [[nodiscard]] const char *name() const noexcept override {
    return "write refusal";
  }
  [[nodiscard]] std::string message(int value) const override {
    switch (static_cast<WriteRefusal>(value)) {
    case WriteRefusal::ForeignLink:
      return messages::ForeignLink;
    case WriteRefusal::KeptFile:
      return messages::KeptFile;
    }
    return {};
  }
};

} // namespace

void RemoveFileBeingReplaced() {
  // Not taken: a handler on another thread that found none would end the
  // program before this one had removed it. A second unlink does no harm.
  if (const char *temp = BeingReplaced.load()) {
    ::unlink(temp);
  }
}

std::error_code WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return LastError();
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

const std::error_category &WriteRefusalCategory() {
  static const WriteRefusalCategoryType category;
  return category;
}

std::error_code make_error_code(WriteRefusal refusal) {
  return {static_cast<int>(refusal), WriteRefusalCategory()};
}

WritePlan PlanWholeFile(const std::string &name, const std::string &kept) {
  // As many links as the kernel follows in one path.
  constexpr int MaxLinks = 40;
  WritePlan plan;
  const uid_t runner = ::geteuid();
  // The path is walked a component at a time, as the kernel walks it, so
  // that every link on the way is seen, in a folder of the path as much as
  // at its end: resolved holds no link, and ".." in it is the folder's own.
  std::deque<std::string> ahead = Components(name);
  std::string resolved = name.starts_with('/') ? "/" : "";
  std::optional<uid_t> lastLinkOwner; // of a link that was the last component
  struct stat at {};
  int links = 0;
  if (ahead.empty()) {
    ahead.push_back(name.starts_with('/') ? "." : name); // "/", or "" as is
  }
  while (!ahead.empty()) {
    const std::string component = std::move(ahead.front());
    ahead.pop_front();
    if (component == ".." && resolved == "/") {
      continue;
    }
    if (component == ".." && !resolved.empty() && resolved != "../" &&
        !resolved.ends_with("/../")) {
      resolved = FolderOf(resolved.substr(0, resolved.size() - 1));
      continue;
    }
    const std::string next = resolved + component;
    if (::lstat(next.c_str(), &at) != 0) {
      plan.Target = next;
      for (const std::string &rest : ahead) {
        plan.Target += '/' + rest;
      }
      if (errno != ENOENT) {
        plan.Error = LastError();
      } else if (ahead.empty() && lastLinkOwner && *lastLinkOwner != runner) {
        // A link that points nowhere makes a new file where it points.
        plan.Error = WriteRefusal::ForeignLink;
      } else {
        plan.Way = FolderTakesNewFiles(plan.Target) ? WriteWay::Replace
                                                    : WriteWay::Into;
      }
      return plan;
    }
    if (!S_ISLNK(at.st_mode)) {
      resolved = ahead.empty() ? next : next + '/';
      continue;
    }
    // The kernel's rule for links in sticky folders, wherever this one is.
    if (at.st_uid != runner && at.st_uid != 0) {
      plan.Error = WriteRefusal::ForeignLink;
      return plan;
    }
    if (links++ == MaxLinks) {
      plan.Error = {ELOOP, std::system_category()};
      return plan;
    }
    std::string text;
    if (const std::error_code failed = ReadLink(next, text)) {
      plan.Error = failed;
      return plan;
    }
    if (ahead.empty()) {
      lastLinkOwner = at.st_uid;
    }
    std::deque<std::string> target = Components(text);
    ahead.insert(ahead.begin(), target.begin(), target.end());
    if (text.starts_with('/')) {
      resolved = "/";
    }
  }
  plan.Target = resolved.empty() ? std::string(".") : resolved;
  struct stat keptFile {};
  if (!kept.empty() && ::stat(kept.c_str(), &keptFile) == 0 &&
      keptFile.st_dev == at.st_dev && keptFile.st_ino == at.st_ino) {
    plan.Error = WriteRefusal::KeptFile;
    return plan;
  }
  if (!S_ISREG(at.st_mode)) {
    plan.Way = WriteWay::Into;
  } else if (Replaceable(plan.Target, at)) {
    plan.Way = WriteWay::Replace;
    plan.Old = WritePlan::KeptIdentity{at.st_mode & 07777, at.st_gid};
  } else {
    plan.Way = WriteWay::Truncate;
  }
  return plan;
}

std::error_code WriteWholeFile(const WritePlan &plan, std::string_view bytes) {
  if (plan.Error) {
    return plan.Error;
  }
  return plan.Way == WriteWay::Replace ? ReplaceWhole(plan, bytes)
                                       : WriteInPlace(plan.Target, bytes);
}

} // namespace shop
