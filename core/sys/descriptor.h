// An open file descriptor as an object: closed when it goes.
#pragma once

#include <system_error>

namespace shop {

// errno, as the last failed call left it, as an error code.
std::error_code LastError();

// Owns fd (negative for none) and closes it when it goes, unless it was
// closed or released before.
class Descriptor {
public:
  explicit Descriptor(int fd) : Fd(fd) {}
  ~Descriptor();
  Descriptor(const Descriptor &) = delete;
  Descriptor &operator=(const Descriptor &) = delete;

  [[nodiscard]] int Get() const { return Fd; }
  // Closes it now; the system's reason when that fails, as some file
  // systems report a failed write only here.
  [[nodiscard]] std::error_code Close();
  // The descriptor, left open for whoever takes it.
  int Release();

private:
  int Fd;
};

} // namespace shop
