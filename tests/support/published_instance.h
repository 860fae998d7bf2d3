// Published job shops in the OR-Library's text ('#' lines, "jobs machines",
// then a line per job of machine-time pairs in route order, machines from
// 0), as the solver's input: until the core reads shops of any size, the
// benchmark and the solver's tests feed the solver these directly.
#pragma once

#include "optimum.h"

#include <optional>
#include <string>

namespace support {

// The folder of the copies kept with the benchmarks.
inline constexpr const char *PublishedInstances = ALGORITHM5_INSTANCES;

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

// The input of the file at path: parts and steps from 1, machines from 1;
// the horizon the sum of all times, which every plan without idle gaps
// keeps within; the bound the longest route or machine's load, the part of
// the preemptive bound that needs no heads and tails; no rule's starts.
// Nothing when the file does not read as such an instance.
std::optional<shop::SolverInput> ReadPublished(const std::string &path);

} // namespace support
