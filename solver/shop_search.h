// Branch and bound over ShopSpace until the search ends (the optimum is
// proven) or the time limit stops it: the solver module's one entry.
#pragma once

#include "optimum.h"

// A shop::SolveFunction.
shop::LoadError SolveShop(const shop::SolverInput &input,
                          shop::SolverOutput &output);
