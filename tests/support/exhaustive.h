// The optimum of a tiny shop by brute force, to hold the solver and the
// lower bound against.
#pragma once

#include "instance.h"

namespace shop {

// Every order in which the operations can be started, each as early as its
// part and its machine allow: these schedules include an optimal one. Only
// for a dozen operations or so; 0 without operations.
Time ExhaustiveOptimum(const Instance &instance);

} // namespace shop
