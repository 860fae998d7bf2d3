// Published job shops (tests/instances, OR-Library text) with their
// published optima, read by the program's own reader and scheduled by the
// rule, for the solver's tests and benchmarks.
#pragma once

#include "shop_model.h"

#include <cstdint>

namespace support {

struct PublishedInstance {
  const char *Name;
  std::int32_t BestKnown; // proven optimal, all of them
};

// The instances kept, with the published optima their README gives.
inline constexpr PublishedInstance Published[] = {{"ft10", 930},
                                                  {"la21", 1046},
                                                  {"ta01", 1231},
                                                  {"abz7", 656},
                                                  {"ta71", 5464}};

// The instance of that name, read and scheduled into model.
[[nodiscard]] shop::LoadError LoadPublished(const char *name,
                                            shop::ShopModel &model);

} // namespace support
