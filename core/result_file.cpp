#include "shop_model.h"

namespace shop {

std::string ResultText(const ShopModel &model) {
  const auto &times = model.TimeTable();
  const auto &routes = model.RouteTable();
  std::string text;
  for (int p = 0; p < MaxCount; ++p) {
    for (int s = 0; s < MaxCount; ++s) {
      const std::int32_t m = routes[p][s];
      // Mirrors the builder: every operation it made, and nothing else.
      if (m < 1 || m > MaxCount || times[p][m - 1] == 0) {
        continue;
      }
      text += std::to_string(p + 1) + ' ' + std::to_string(m) + ' ' +
              std::to_string(times[p][m - 1]) + "\r\n";
    }
  }
  return text;
}

} // namespace shop
