// Standard input replaced for a while, as a program started with "- <" or
// from a pipe has it.
#pragma once

#include <stdexcept>
#include <string>
#include <unistd.h>

namespace support {

// A pipe's read end that holds bytes (no more than a pipe holds) and has no
// writer left.
inline int PipeHolding(const std::string &bytes) {
  int ends[2];
  if (::pipe(ends) != 0 || ::write(ends[1], bytes.data(), bytes.size()) !=
                               static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("cannot fill a pipe");
  }
  ::close(ends[1]);
  return ends[0];
}

// Descriptor 0 is fd (taken over) for the object's life.
class StandardInputFrom {
public:
  explicit StandardInputFrom(int fd) : Saved(::dup(STDIN_FILENO)) {
    ::dup2(fd, STDIN_FILENO);
    ::close(fd);
  }
  ~StandardInputFrom() {
    ::dup2(Saved, STDIN_FILENO);
    ::close(Saved);
  }
  StandardInputFrom(const StandardInputFrom &) = delete;
  StandardInputFrom &operator=(const StandardInputFrom &) = delete;

private:
  int Saved;
};

} // namespace support
