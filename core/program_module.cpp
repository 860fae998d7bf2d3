#include "program_module.h"

#include "program_path.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace shop {

void *LoadProgramModule(const std::string &fileName, const char *entry,
                        std::string &error) {
  // By its full path: a search by name would follow the run path of
  // whoever calls dlopen (a sanitizer's runtime, say).
  std::error_code unresolved;
  const std::filesystem::path program =
      RealProgramPath(SelfExecutable, unresolved);
  if (unresolved) {
    error = unresolved.message();
    return nullptr;
  }
  const std::string path = (program.parent_path() / fileName).native();
  void *module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    error = ::dlerror();
    return nullptr;
  }
  void *address = ::dlsym(module, entry);
  if (!address) {
    error = ::dlerror();
  }
  return address;
}

} // namespace shop
