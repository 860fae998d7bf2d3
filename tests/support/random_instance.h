// Random instances for the properties every schedule, trace and chain must
// have.
#pragma once

#include "instance.h"

#include <random>
#include <string>
#include <string_view>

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

// A shop of any size as the model holds it: parts parts, each visiting
// every one of machines machines once in an order of its own (with
// repeats, some machines twice and others not at all), times from 1 to
// maxTime.
shop::Instance RandomShop(std::mt19937 &random, std::int32_t parts,
                          std::int32_t machines, shop::Time maxTime,
                          bool repeats = false);

// An OR-Library job-shop text: "#" comment lines, then "n m", then a line
// per job of "machine time" pairs, machines from 0. Only what the tests'
// published instances need; empty on anything else.
shop::Instance ReadOrLibText(std::string_view text);

} // namespace support
