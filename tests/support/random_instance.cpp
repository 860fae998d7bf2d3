/*
 * Builds shops in two forms: source text, with a line of times per machine, then ">" and a line of
 * machines per step, and Instance objects filled directly. The text counts machines from 1, with 0
 * for a gap, while the objects count them from 0. The random shops draw only from the caller's
 * generator, so adding or reordering draws changes what a given seed yields.
 */
#include "random_instance.h"

#include <algorithm>
#include <numeric>
#include <sstream>
#include <vector>

namespace support {

std::string RandomInstance(std::mt19937 &random, int most) {
  auto upTo = [&](int n) {
    return std::uniform_int_distribution<int>(0, n)(random);
  };
  // A most of 9 gives counts of 1 to 9; most must be at least 1, or the distribution's range would
  // be reversed.
  const int parts = 1 + upTo(most - 1);
  const int machines = 1 + upTo(most - 1);
  const int steps = 1 + upTo(most - 1);
  const int maxTime = upTo(3) == 0 ? 3 : 40; // small times force ties
  std::string text;
  for (int m = 0; m < machines; ++m) {
    for (int p = 0; p < parts; ++p) {
      // Never 0, so whichever machine a route picks below has a time for this part.
      text += ' ' + std::to_string(1 + upTo(maxTime - 1));
    }
    text += '\n';
  }
  text += ">\n";
  for (int s = 0; s < steps; ++s) {
    for (int p = 0; p < parts; ++p) {
      // About one step in five is a gap; repeats come by chance.
      text += ' ' + std::to_string(upTo(4) == 0 ? 0 : 1 + upTo(machines - 1));
    }
    text += '\n';
  }
  return text;
}

namespace {

std::string FullInstance(std::mt19937 &random, int size, int maxTime,
                         bool shuffled) {
  std::uniform_int_distribution<int> time(1, maxTime);
  std::vector<std::vector<int>> routes;
  std::string text;
  for (int m = 0; m < size; ++m) {
    for (int p = 0; p < size; ++p) {
      text += ' ' + std::to_string(time(random));
    }
    text += '\n';
  }
  text += ">\n";
  // A route is drawn whole for a part, but the text runs across the parts step by step, so all
  // routes must exist before the first line is written.
  for (int p = 0; p < size; ++p) {
    routes.emplace_back(static_cast<std::size_t>(size));
    std::iota(routes.back().begin(), routes.back().end(), 1);
    if (shuffled) {
      std::shuffle(routes.back().begin(), routes.back().end(), random);
    }
  }
  for (int s = 0; s < size; ++s) {
    for (int p = 0; p < size; ++p) {
      text +=
          ' ' +
          std::to_string(
              routes[static_cast<std::size_t>(p)][static_cast<std::size_t>(s)]);
    }
    text += '\n';
  }
  return text;
}

} // namespace

std::string PermutationInstance(std::mt19937 &random, int size, int maxTime) {
  return FullInstance(random, size, maxTime, true);
}

std::string FlowShopInstance(std::mt19937 &random, int size, int maxTime) {
  return FullInstance(random, size, maxTime, false);
}

shop::Instance RandomShop(std::mt19937 &random, std::int32_t parts,
                          std::int32_t machines, shop::Time maxTime,
                          bool repeats) {
  std::uniform_int_distribution<shop::Time> time(1, maxTime);
  std::uniform_int_distribution<std::int32_t> anyMachine(0, machines - 1);
  shop::Instance instance;
  instance.MachineCount = machines;
  std::vector<std::int32_t> route(static_cast<std::size_t>(machines));
  for (std::int32_t p = 0; p < parts; ++p) {
    std::iota(route.begin(), route.end(), 0);
    std::shuffle(route.begin(), route.end(), random);
    if (repeats) {
      for (std::int32_t &m : route) {
        // With 10 machines the draws 0, 4 and 8 replace the step's machine, about three steps in
        // ten; the replacement can be the same machine again.
        m = anyMachine(random) % 4 == 0 ? anyMachine(random) : m;
      }
    }
    std::int32_t step = 0;
    for (const std::int32_t m : route) {
      instance.Operations.push_back({m, ++step, time(random)});
    }
    // One part's end is the next one's start, so this must follow the last of the part's
    // operations.
    instance.PartBegin.push_back(
        static_cast<std::uint32_t>(instance.Operations.size()));
  }
  return instance;
}

shop::Instance ReadOrLibText(std::string_view text) {
  std::istringstream lines{std::string(text)};
  std::string line;
  // Stops with the first line that is neither empty nor a comment; if there is none, the header
  // below fails to parse and the result is empty.
  while (std::getline(lines, line) && (line.empty() || line[0] == '#')) {
  }
  std::istringstream header(line);
  std::int32_t parts = 0;
  shop::Instance instance;
  if (!(header >> parts >> instance.MachineCount)) {
    return {};
  }
  for (std::int32_t p = 0; p < parts && std::getline(lines, line); ++p) {
    std::istringstream pairs(line);
    std::int32_t machine = 0;
    shop::Time duration = 0;
    // The line "0 5 2 7" gives step 1 on machine 0 for 5 and step 2 on machine 2 for 7; an
    // incomplete last pair is dropped.
    for (std::int32_t step = 1; pairs >> machine >> duration; ++step) {
      instance.Operations.push_back({machine, step, duration});
    }
    instance.PartBegin.push_back(
        static_cast<std::uint32_t>(instance.Operations.size()));
  }
  return instance;
}

} // namespace support
