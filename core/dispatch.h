// Operation lists to schedules: priority keys, the dispatching simulation,
// and the two figures the chart is scaled by.
#pragma once

#include "shop_model.h"

#include <cstdint>

namespace shop {

void ComputeKeys(ShopModel &model);
// The part to queue next at machine (0-based), or MaxCount for none.
std::int32_t SelectPart(const ShopModel &model, std::int32_t machine);
void RunDispatch(ShopModel &model);
// UsedMachines and Makespan from the schedules.
void ComputeFigures(ShopModel &model);
// ComputeKeys, RunDispatch, ComputeFigures.
void Schedule(ShopModel &model);

} // namespace shop
