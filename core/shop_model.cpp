#include "shop_model.h"

#include <algorithm>

namespace shop {

std::int32_t PartOf(const Instance &instance, std::uint32_t op) {
  // The last part that begins at or before op: parts without operations
  // begin where the next one does, and are passed over.
  const auto after = std::upper_bound(instance.PartBegin.begin(),
                                      instance.PartBegin.end(), op);
  return static_cast<std::int32_t>(after - instance.PartBegin.begin()) - 1;
}

} // namespace shop
