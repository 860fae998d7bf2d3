/*
 * Resolves links through the non-throwing canonical, whose native() string undergoes no conversion
 * of encoding.
 */
#include "sys/program_path.h"

#include <filesystem>

namespace shop {

std::string RealProgramPath(const std::string &executablePath,
                            std::error_code &error) {
  return std::filesystem::canonical(executablePath, error).native();
}

} // namespace shop
