// The program's own modules: shared objects beside its real file, loaded the
// first time they are wanted, so that what they link costs nothing at
// start-up.
#pragma once

#include <string>

namespace shop {

// The address of the function entry in the module fileName beside the
// running program's real file, which is loaded for the program's life;
// null when the module cannot be loaded or has no such entry, with the
// reason in error.
[[nodiscard]] void *LoadProgramModule(const std::string &fileName,
                                      const char *entry, std::string &error);

} // namespace shop
