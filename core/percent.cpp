#include "percent.h"

namespace shop {

std::string Percent(std::int64_t part, std::int64_t whole) {
  // The magnitude rounded, the sign in front of it alone.
  const std::int64_t magnitude = part < 0 ? -part : part;
  const std::int64_t tenths = (2000 * magnitude + whole) / (2 * whole);
  return (part < 0 && tenths != 0 ? "-" : "") + std::to_string(tenths / 10) +
         '.' + std::to_string(tenths % 10);
}

} // namespace shop
