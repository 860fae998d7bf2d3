// SHA-256 (FIPS 180-4), for checking that a file is the one the build made.
#pragma once

#include <string>
#include <string_view>

namespace shop {

// The digest of bytes in lower-case hex, as CMake's file(SHA256) and
// sha256sum write it.
std::string Sha256Hex(std::string_view bytes);

} // namespace shop
