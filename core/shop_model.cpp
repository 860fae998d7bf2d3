#include "shop_model.h"

namespace shop {

void ClearLists(ShopModel &model) {
  for (int i = 0; i < SlotCount; ++i) {
    model.Parts[i].FirstOp.reset();
    model.Machines[i].FirstItem.reset();
    model.Machines[i].LastItem = nullptr;
  }
}

} // namespace shop
