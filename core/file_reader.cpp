#include "file_reader.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace shop {

namespace {

struct FileCloser {
  void operator()(std::FILE *file) const { std::fclose(file); }
};

} // namespace

std::optional<ReadFault>
ReadRegularFile(const std::string &path,
                const std::function<bool(std::string_view)> &feed) {
  // Non-blocking, so that a FIFO without a writer opens at once, only to be
  // refused below; a regular file ignores the flag.
  const int descriptor =
      ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    return ReadFault{errno};
  }
  const std::unique_ptr<std::FILE, FileCloser> file(::fdopen(descriptor, "rb"));
  if (!file) {
    const int error = errno;
    ::close(descriptor);
    return ReadFault{error};
  }
  struct stat status = {};
  if (::fstat(descriptor, &status) != 0) {
    return ReadFault{errno};
  }
  if (S_ISDIR(status.st_mode)) {
    return ReadFault{EISDIR};
  }
  if (!S_ISREG(status.st_mode)) {
    return ReadFault{0};
  }
  char chunk[64 * 1024];
  for (;;) {
    // Fills the chunk but at the end of the file.
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
    // A read error must not pass for the end of the data.
    if (std::ferror(file.get())) {
      return ReadFault{errno};
    }
    if (!feed(std::string_view(chunk, got)) || got < sizeof chunk) {
      return std::nullopt;
    }
  }
}

} // namespace shop
