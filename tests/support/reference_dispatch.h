// The rule as the bundled format's program first ran it, pass by pass over
// ten slots of parts and machines: what the dispatcher must match event for
// event on every file of that format.
#pragma once

#include "dispatch.h"
#include "shop_model.h"

#include <vector>

namespace support {

// An event of the passes, 0-based, Rival shop::NoPart for none: of a start,
// the part that waited behind it.
struct ReferenceEvent {
  shop::DispatchEventKind Kind = shop::DispatchEventKind::Queued;
  shop::Time At = 0;
  std::int32_t Machine = 0;
  std::int32_t Part = 0;
  std::int32_t Rival = shop::NoPart;
  bool operator==(const ReferenceEvent &) const = default;
};

// Every event of the passes over tables that load (their operations as the
// builder makes them), up to where a finish would reach FarFuture (then
// tooLate is set).
std::vector<ReferenceEvent> ReferenceDispatch(const shop::TSourceTables &tables,
                                              bool &tooLate);

// What an observer of the dispatcher hears, in the same terms.
class EventLog final : public shop::DispatchObserver {
public:
  void Notice(const shop::DispatchEvent &event) override {
    Events.push_back(
        {event.Kind, event.At, event.Machine, event.Part, event.Rival});
  }
  std::vector<ReferenceEvent> Events;
};

} // namespace support
