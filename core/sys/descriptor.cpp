#include "sys/descriptor.h"

#include <cerrno>
#include <unistd.h>

namespace shop {

Descriptor::~Descriptor() {
  if (Fd >= 0) {
    ::close(Fd);
  }
}

std::error_code Descriptor::Close() {
  const int fd = Release();
  return ::close(fd) == 0 ? std::error_code()
                          : std::error_code(errno, std::system_category());
}

int Descriptor::Release() {
  const int fd = Fd;
  Fd = -1;
  return fd;
}

} // namespace shop
