// A share in percent as every figure of the program writes it.
#pragma once

#include <cstdint>
#include <string>

namespace shop {

// part / whole in percent with one decimal, its magnitude rounded half up:
// "12.5", "-3.4". whole above 0.
std::string Percent(std::int64_t part, std::int64_t whole);

} // namespace shop
