// Where the running program's own file is: its data file and its modules lie
// beside it.
#pragma once

#include <string>
#include <system_error>

namespace shop {

// What the system calls the running program's own file.
inline constexpr const char *SelfExecutable = "/proc/self/exe";

// executablePath (as SelfExecutable) with every symbolic link resolved,
// byte for byte whatever the folders' names are; empty, with error set,
// when it cannot be.
std::string RealProgramPath(const std::string &executablePath,
                            std::error_code &error);

} // namespace shop
