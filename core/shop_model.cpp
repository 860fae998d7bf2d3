#include "shop_model.h"

namespace shop {

namespace {
std::uint8_t Advance(std::uint8_t slot) {
  return static_cast<std::uint8_t>(slot + 1 == MaxCount ? 0 : slot + 1);
}
} // namespace

void TMachine::Push(std::uint8_t part) {
  Queue[QueueTail] = part;
  QueueTail = Advance(QueueTail);
}

std::uint8_t TMachine::Pop() {
  const std::uint8_t part = Queue[QueueHead];
  QueueHead = Advance(QueueHead);
  return part;
}

void ClearLists(ShopModel &model) {
  for (int i = 0; i < MaxCount; ++i) {
    model.Parts[i].FirstOp.reset();
    model.Machines[i].FirstItem.reset();
    model.Machines[i].LastItem = nullptr;
  }
}

} // namespace shop
