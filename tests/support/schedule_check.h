// Checks a finished dispatch run against the rules every schedule must obey.
#pragma once

#include "shop_model.h"

#include <string>

namespace shop {

// Empty when the schedule holds; otherwise what broke first.
std::string CheckSchedule(const ShopModel &model);

} // namespace shop
