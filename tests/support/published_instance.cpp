#include "published_instance.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace support {

std::optional<shop::SolverInput> ReadPublished(const std::string &path) {
  std::ifstream file(path);
  std::stringstream numbers;
  for (std::string line; std::getline(file, line);) {
    if (!line.starts_with('#')) {
      numbers << line << '\n';
    }
  }
  int jobs = 0;
  int machines = 0;
  if (!(numbers >> jobs >> machines) || jobs <= 0 || machines <= 0) {
    return std::nullopt;
  }
  shop::SolverInput input;
  std::int64_t total = 0;
  std::map<std::int32_t, std::int64_t> loads;
  std::int64_t longest = 0;
  for (std::int32_t part = 1; part <= jobs; ++part) {
    std::int64_t route = 0;
    for (std::int32_t step = 1; step <= machines; ++step) {
      std::int32_t machine = 0;
      std::int32_t time = 0;
      if (!(numbers >> machine >> time) || machine < 0 || machine >= machines ||
          time < 0) {
        return std::nullopt;
      }
      input.Operations.push_back({part, step, machine + 1, time});
      route += time;
      loads[machine + 1] += time;
    }
    longest = std::max(longest, route);
    total += route;
  }
  for (const auto &[machine, load] : loads) {
    longest = std::max(longest, load);
  }
  input.Horizon = static_cast<std::int32_t>(total);
  input.Floor = static_cast<std::int32_t>(longest);
  return input;
}

} // namespace support
