// Random instances for the properties every schedule, trace and chain must
// have.
#pragma once

#include <random>
#include <string>

namespace support {

// Source text, so that the loader is exercised too: up to nine parts,
// machines and steps, about one step in five a gap, repeats by chance, and
// now and then times so small that ties are many.
std::string RandomInstance(std::mt19937 &random);

} // namespace support
