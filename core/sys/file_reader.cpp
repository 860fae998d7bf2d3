#include "sys/file_reader.h"

#include "messages.h"
#include "sys/descriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shop {

namespace {

class ReadRefusalCategoryType : public std::error_category {
public:
  [[nodiscard]] const char *name() const noexcept override {
    return "read refusal";
  }
  [[nodiscard]] std::string message(int value) const override {
    switch (static_cast<ReadRefusal>(value)) {
    case ReadRefusal::NotARegularFile:
      return messages::NotARegularFile;
    case ReadRefusal::TooLarge:
      return messages::MoreThan(MaxReadBytes);
    }
    return {};
  }
};

// Fills buffer from fd but at the end of the data. A pipe is waited for
// before each read: a FIFO opened before its writer came reads as ended
// until one comes, and whoever handed a pipe over may have left it
// non-blocking. Anything else that has nothing yet (a regular file of
// /proc, as /proc/kmsg) is refused with EAGAIN rather than asked again and
// again. Gives the bytes read, or -1 with errno set.
ssize_t Fill(int fd, char *buffer, std::size_t size, bool pipe) {
  std::size_t got = 0;
  while (got < size) {
    if (pipe) {
      pollfd readable{fd, POLLIN, 0};
      if (::poll(&readable, 1, -1) < 0) {
        if (errno == EINTR) {
          continue;
        }
        return -1;
      }
    }
    const ssize_t read = ::read(fd, buffer + got, size - got);
    if (read == 0) {
      break;
    }
    if (read > 0) {
      got += static_cast<std::size_t>(read);
    } else if (errno != EINTR && (errno != EAGAIN || !pipe)) {
      return -1;
    }
  }
  return static_cast<ssize_t>(got);
}

// ReadFileChunks on the open descriptor fd.
std::error_code
ReadDescriptor(int fd, Pipes pipes,
               const std::function<bool(std::string_view)> &feed) {
  struct stat status = {};
  if (::fstat(fd, &status) != 0) {
    return LastError();
  }
  if (S_ISDIR(status.st_mode)) {
    return {EISDIR, std::system_category()};
  }
  const bool pipe = S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode);
  if (!S_ISREG(status.st_mode) && !(pipe && pipes == Pipes::Read)) {
    return ReadRefusal::NotARegularFile;
  }
  std::size_t total = 0;
  bool feeding = true;
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t got = Fill(fd, chunk, sizeof chunk, pipe);
    // A read error must not pass for the end of the data.
    if (got < 0) {
      return LastError();
    }
    const auto size = static_cast<std::size_t>(got);
    if (size > MaxReadBytes - total) {
      return ReadRefusal::TooLarge;
    }
    total += size;
    feeding = feeding && feed(std::string_view(chunk, size));
    if (size < sizeof chunk) {
      return {};
    }
  }
}

} // namespace

const std::error_category &ReadRefusalCategory() {
  static const ReadRefusalCategoryType category;
  return category;
}

std::error_code make_error_code(ReadRefusal refusal) {
  return {static_cast<int>(refusal), ReadRefusalCategory()};
}

std::error_code
ReadFileChunks(const std::string &path, Pipes pipes,
               const std::function<bool(std::string_view)> &feed) {
  if (pipes == Pipes::Read && path == StandardInputName) {
    return ReadDescriptor(STDIN_FILENO, pipes, feed);
  }
  // Non-blocking, so that a FIFO without a writer or a device opens at
  // once, to be refused or waited for; a regular file ignores the flag.
  const Descriptor file(
      ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.Get() < 0) {
    return LastError();
  }
  return ReadDescriptor(file.Get(), pipes, feed);
}

} // namespace shop
