// The program's own modules: shared objects beside its real file, loaded the
// first time they are wanted, so that what they link costs nothing at
// start-up. Only the very file the build made is loaded, and only when its
// entry gives what the program expects of it.
#pragma once

#include <cstdint>
#include <string>

namespace shop {

// What the build records of a module: cmake/program_module.cmake writes it
// into a header for the code that loads the module, once the module is
// stripped as it is installed.
struct ModuleStamp {
  const char *FileName; // beside the program's real file
  std::uint64_t Size;
  const char *Sha256; // lower-case hex
};

// What every module's entry returns (an extern "C" function without
// arguments, returning a const ModuleEntry *): checked before the object it
// points to is touched.
struct ModuleEntry {
  std::uint64_t Magic;     // ModuleMagic
  std::uint32_t Interface; // the version of the object's interface
  void *Object;
};
// The bytes of "gorithm5" in memory: unlikely to open anything else.
inline constexpr std::uint64_t ModuleMagic = 0x35'6d'68'74'69'72'6f'67;

// What a module gives and how it is found, declared once beside the
// declaration of its entry function: the entry's name, and the version of
// the interface of its object, of type Object.
template <typename Object> struct ModuleInterface {
  const char *Entry;
  std::uint32_t Version; // one more whenever Object changes
};

// What a module's entry returns for interface: object under its version.
template <typename Object>
constexpr ModuleEntry EntryOf(const ModuleInterface<Object> &interface,
                              Object *object) {
  return {ModuleMagic, interface.Version, object};
}

// The object that entry gives in the module file at path, once the file is
// found to be the one stamp records (a regular file owned by root or by the
// user who runs the program, that nobody else may write, of the size and
// SHA-256 recorded) and entry's ModuleEntry to be of interface. The module
// stays loaded for the program's life. Null otherwise, with the reason
// (after the path) in error.
[[nodiscard]] void *LoadModuleFile(const std::string &path,
                                   const ModuleStamp &stamp, const char *entry,
                                   std::uint32_t interface, std::string &error);

// LoadModuleFile on stamp's file beside the running program's real file.
[[nodiscard]] void *LoadProgramModule(const ModuleStamp &stamp,
                                      const char *entry,
                                      std::uint32_t interface,
                                      std::string &error);
// The same for a module's interface, its object of the interface's type.
template <typename Object>
[[nodiscard]] Object *
LoadProgramModule(const ModuleStamp &stamp,
                  const ModuleInterface<Object> &interface,
                  std::string &error) {
  return static_cast<Object *>(
      LoadProgramModule(stamp, interface.Entry, interface.Version, error));
}

} // namespace shop
