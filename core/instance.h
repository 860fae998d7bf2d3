// One job-shop instance of any size, however it was read: the parts'
// routes with their times, and what the file says beside them.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace shop {

// Times, starts and finishes.
using Time = std::int64_t;

// The largest instance any reader takes; beyond, a data error.
inline constexpr std::int32_t MaxParts = 100'000;
inline constexpr std::int32_t MaxMachines = 10'000;
inline constexpr std::int64_t MaxOperations = 10'000'000;
// The longest operation in every format but the bundled one, which keeps
// its own rules.
inline constexpr Time MaxDuration = 2'147'483'647;

// One visit of a part's route.
struct Operation {
  std::int32_t Machine = 0; // 0-based
  // 1-based, as the source numbers the step: the bundled format's route
  // row (its gaps counted), elsewhere the position in the route.
  std::int32_t Step = 0;
  Time Duration = 0; // above 0
  bool operator==(const Operation &) const = default;
};

// What a file says it knows of its instance: shown beside our own figures,
// never taken for a proof.
struct KnownBounds {
  std::optional<Time> Optimum;
  std::optional<Time> LowerBound;
  std::optional<Time> UpperBound;
  bool operator==(const KnownBounds &) const = default;
};

struct Instance {
  std::string Name; // the file's own name for it, if any
  std::int32_t MachineCount = 0;
  // Every part's operations, part by part, each in route order.
  std::vector<Operation> Operations;
  // Part p's operations are Operations[PartBegin[p], PartBegin[p + 1]).
  std::vector<std::uint32_t> PartBegin{0};
  // Labels a format carries: empty, or one per part / per machine.
  std::vector<std::string> PartNames;
  std::vector<std::string> MachineNames;
  KnownBounds Known;
  // Every finish stays below it: the bundled format's FarFuture; other
  // formats have no such limit.
  Time Horizon = std::numeric_limits<Time>::max();

  [[nodiscard]] std::int32_t PartCount() const {
    return static_cast<std::int32_t>(PartBegin.size()) - 1;
  }
  [[nodiscard]] std::span<const Operation> Route(std::int32_t part) const {
    const auto index = static_cast<std::size_t>(part);
    return {Operations.data() + PartBegin[index],
            Operations.data() + PartBegin[index + 1]};
  }
  bool operator==(const Instance &) const = default;
};

} // namespace shop
