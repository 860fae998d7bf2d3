#include "sys/program_module.h"

#include "messages.h"
#include "sys/descriptor.h"
#include "sys/program_path.h"
#include "sys/sha256.h"
#include "sys/terminal_text.h"

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace shop {

namespace {

// Why the open file fd is not the module stamp records; empty when it is.
std::string Refusal(int fd, const ModuleStamp &stamp) {
  struct stat status = {};
  if (::fstat(fd, &status) != 0) {
    return SystemText(std::strerror(errno));
  }
  if (!S_ISREG(status.st_mode)) {
    return messages::NotARegularFile;
  }
  // Whoever else owns it or may write it could put any code in it, to run
  // as the user, root included.
  if (status.st_uid != 0 && status.st_uid != ::geteuid()) {
    return messages::ModuleOfAnotherUser;
  }
  if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return messages::ModuleWritableByOthers;
  }
  // A truncated file would end the program with a bus error when mapped.
  if (static_cast<std::uint64_t>(status.st_size) != stamp.Size) {
    return messages::ModuleNotOfThisBuild;
  }
  std::string bytes(static_cast<std::size_t>(stamp.Size), '\0');
  for (std::size_t got = 0; got < bytes.size();) {
    const ssize_t read = ::pread(fd, bytes.data() + got, bytes.size() - got,
                                 static_cast<off_t>(got));
    if (read <= 0) {
      return read < 0 ? SystemText(std::strerror(errno))
                      : messages::ModuleNotOfThisBuild;
    }
    got += static_cast<std::size_t>(read);
  }
  if (Sha256Hex(bytes) != stamp.Sha256) {
    return messages::ModuleNotOfThisBuild;
  }
  return {};
}

} // namespace

void *LoadModuleFile(const std::string &path, const ModuleStamp &stamp,
                     const char *entry, std::uint32_t interface,
                     std::string &error) {
  // Non-blocking, so that a FIFO put in its place opens at once, to be
  // refused; a regular file ignores the flag.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.Get() < 0) {
    error = FromTerminal(path) + ": " + SystemText(std::strerror(errno));
    return nullptr;
  }
  if (const std::string refused = Refusal(file.Get(), stamp);
      !refused.empty()) {
    error = FromTerminal(path) + ": " + refused;
    return nullptr;
  }
  // By the descriptor: the file checked, whatever is renamed over its path
  // meanwhile. Kept open for the program's life, as the loader knows the
  // module by this name, which no other module may take.
  const std::string checked = "/proc/self/fd/" + std::to_string(file.Get());
  void *module = ::dlopen(checked.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    error = FromTerminal(path) + ": " + SystemText(::dlerror());
    return nullptr;
  }
  file.Release();
  void *address = ::dlsym(module, entry);
  if (!address) {
    error = FromTerminal(path) + ": " + SystemText(::dlerror());
    return nullptr;
  }
  // POSIX guarantees that a function's address survives the round trip.
  const ModuleEntry *given =
      reinterpret_cast<const ModuleEntry *(*)()>(address)();
  if (!given || given->Magic != ModuleMagic || given->Interface != interface ||
      !given->Object) {
    error = FromTerminal(path) + ": " + messages::ModuleNotOfThisBuild;
    return nullptr;
  }
  return given->Object;
}

void *LoadProgramModule(const ModuleStamp &stamp, const char *entry,
                        std::uint32_t interface, std::string &error) {
  // By its full path: a search by name would follow the run path of
  // whoever calls dlopen (a sanitizer's runtime, say).
  std::error_code unresolved;
  const std::filesystem::path program =
      RealProgramPath(SelfExecutable, unresolved);
  if (unresolved) {
    error = FaultText(unresolved);
    return nullptr;
  }
  return LoadModuleFile((program.parent_path() / stamp.FileName).native(),
                        stamp, entry, interface, error);
}

} // namespace shop
