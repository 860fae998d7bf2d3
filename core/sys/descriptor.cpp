/*
 * Gives up ownership by setting Fd to -1, which the destructor skips.
 */
#include "sys/descriptor.h"

#include <cerrno>
#include <unistd.h>

namespace shop {

std::error_code LastError() { return {errno, std::system_category()}; }

Descriptor::~Descriptor() {
  if (Fd >= 0) {
    ::close(Fd);
  }
}

std::error_code Descriptor::Close() {
  // Released first, so that even after a failed close the destructor does not close the number
  // again.
  const int fd = Release();
  return ::close(fd) == 0 ? std::error_code() : LastError();
}

int Descriptor::Release() {
  const int fd = Fd;
  Fd = -1;
  return fd;
}

} // namespace shop
