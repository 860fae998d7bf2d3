#include "random_instance.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace support {

std::string RandomInstance(std::mt19937 &random, int most) {
  auto upTo = [&](int n) {
    return std::uniform_int_distribution<int>(0, n)(random);
  };
  const int parts = 1 + upTo(most - 1);
  const int machines = 1 + upTo(most - 1);
  const int steps = 1 + upTo(most - 1);
  const int maxTime = upTo(3) == 0 ? 3 : 40; // small times force ties
  std::string text;
  for (int m = 0; m < machines; ++m) {
    for (int p = 0; p < parts; ++p) {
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

} // namespace support
