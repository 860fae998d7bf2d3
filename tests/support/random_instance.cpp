#include "random_instance.h"

namespace support {

std::string RandomInstance(std::mt19937 &random) {
  auto upTo = [&](int n) {
    return std::uniform_int_distribution<int>(0, n)(random);
  };
  const int parts = 1 + upTo(8);
  const int machines = 1 + upTo(8);
  const int steps = 1 + upTo(8);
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

} // namespace support
