// What of an instance each format carries, for the round trips of the
// formats' tests and of the fuzz target: the instance as reading back what
// its writer wrote must give it.
#pragma once

#include "formats/format.h"
#include "instance.h"

#include <algorithm>
#include <string>
#include <vector>

namespace support {

inline void ClearIfUnnamed(std::vector<std::string> &names) {
  if (std::all_of(names.begin(), names.end(),
                  [](const std::string &n) { return n.empty(); })) {
    names.clear();
  }
}

// instance as read back from its text in format (not native, whose reader
// keeps tables, not instances).
inline shop::Instance CarriedBy(shop::Instance instance, shop::Format format) {
  using shop::Format;
  if (format == Format::Table) {
    instance.Name.clear();
    instance.Known = {};
    ClearIfUnnamed(instance.PartNames);
    ClearIfUnnamed(instance.MachineNames);
    return instance;
  }
  // The rectangular formats number the steps by their place in the route,
  // and carry no labels.
  for (std::int32_t p = 0; p < instance.PartCount(); ++p) {
    for (std::uint32_t i = instance.PartBegin[static_cast<std::size_t>(p)];
         i < instance.PartBegin[static_cast<std::size_t>(p) + 1]; ++i) {
      instance.Operations[i].Step = static_cast<std::int32_t>(
          i - instance.PartBegin[static_cast<std::size_t>(p)] + 1);
    }
  }
  instance.PartNames.clear();
  instance.MachineNames.clear();
  if (format == Format::Taillard) {
    instance.Name.clear();
    shop::KnownBounds &known = instance.Known;
    // A proven optimum is both bounds there; a bound of 0 or below none.
    auto kept = [](std::optional<shop::Time> bound) {
      return bound && *bound > 0 ? bound : std::nullopt;
    };
    known.UpperBound =
        kept(known.UpperBound ? known.UpperBound : known.Optimum);
    known.LowerBound =
        kept(known.LowerBound ? known.LowerBound : known.Optimum);
    known.Optimum.reset();
  }
  if (format == Format::OrLib) {
    instance.Known = {};
  }
  return instance;
}

} // namespace support
