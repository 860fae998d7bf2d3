#include "file_writer.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace shop {

namespace {

std::error_code LastError() { return {errno, std::system_category()}; }

// An open file descriptor, closed when it goes unless closed before.
class Descriptor {
public:
  explicit Descriptor(int fd) : Fd(fd) {}
  ~Descriptor() {
    if (Fd >= 0) {
      ::close(Fd);
    }
  }
  Descriptor(const Descriptor &) = delete;
  Descriptor &operator=(const Descriptor &) = delete;

  [[nodiscard]] int Get() const { return Fd; }
  // Some file systems report a failed write only here.
  [[nodiscard]] std::error_code Close() {
    const int fd = Fd;
    Fd = -1;
    return ::close(fd) == 0 ? std::error_code() : LastError();
  }

private:
  int Fd;
};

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

[[nodiscard]] std::error_code WriteInPlace(const std::string &name,
                                           std::string_view bytes) {
  Descriptor file(::open(name.c_str(),
                         O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC,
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

// keptMode: the permission bits of the regular file that is replaced; none
// when name is absent.
[[nodiscard]] std::error_code ReplaceWhole(const std::string &name,
                                           std::string_view bytes,
                                           std::optional<mode_t> keptMode) {
  const EndingSignalsHeld held;
  std::string temp;
  // Private until it has the old file's bits; a new one gets the umask's.
  Descriptor file(CreateBeside(name, keptMode ? 0600 : 0666, temp));
  if (file.Get() < 0) {
    // A folder closed to new files may still hold a writable result file.
    return errno == EACCES ? WriteInPlace(name, bytes) : LastError();
  }
  std::error_code failed;
  if (keptMode && ::fchmod(file.Get(), *keptMode) != 0) {
    failed = LastError();
  }
  if (!failed) {
    failed = WriteAndClose(file, bytes);
  }
  if (!failed && ::rename(temp.c_str(), name.c_str()) != 0) {
    failed = LastError();
  }
  if (failed) {
    ::unlink(temp.c_str());
  }
  return failed;
}

} // namespace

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

std::error_code WriteWholeFile(const std::string &name,
                               std::string_view bytes) {
  struct stat old {};
  if (::lstat(name.c_str(), &old) != 0) {
    return errno == ENOENT ? ReplaceWhole(name, bytes, std::nullopt)
                           : WriteInPlace(name, bytes);
  }
  // Renamed over only a regular file that a plain open could write: one
  // the user may not write is not replaced behind their back.
  if (S_ISREG(old.st_mode) &&
      ::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) == 0) {
    return ReplaceWhole(name, bytes, old.st_mode & 07777);
  }
  return WriteInPlace(name, bytes);
}

} // namespace shop
