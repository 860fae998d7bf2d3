// Which view of the chart a window opens in: the readable one for data the
// bundled format could not hold, the classic picture for the rest, until
// the user chooses; their choice is kept in the settings from then on.
#pragma once

#include "shop_model.h"

#include <optional>

class ViewChoice {
public:
  // The user's last choice: readable or not; none before the first.
  [[nodiscard]] static std::optional<bool> Kept();
  // The choice, kept over any before.
  static void Keep(bool readable);
  // Whether model's chart opens readable: the kept choice, else by its data.
  [[nodiscard]] static bool Readable(const shop::ShopModel &model);
};
