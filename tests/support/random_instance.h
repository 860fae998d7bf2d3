// Random instances for the properties every schedule, trace and chain must
// have.
#pragma once

#include <random>
#include <string>

namespace support {

// Source text, so that the loader is exercised too: up to most (at most
// nine) parts, machines and steps, about one step in five a gap, repeats by
// chance, and now and then times so small that ties are many.
std::string RandomInstance(std::mt19937 &random, int most = 9);

// size parts on size machines, each part visiting every machine once in an
// order of its own, times from 1 to maxTime: the classic job shop.
std::string PermutationInstance(std::mt19937 &random, int size, int maxTime);

// The same with every part through machines 1 … size in order: a flow shop.
std::string FlowShopInstance(std::mt19937 &random, int size, int maxTime);

} // namespace support
