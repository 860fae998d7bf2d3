// The optimum's search, anytime: a tabu search for short schedules from the
// rule's, Gecode's branch and bound below the best of them for the proof,
// and decision searches at the lower bound that raise it each time they
// fail. It ends when the bound reaches the best schedule (the optimum is
// proven) or at the time limit: the solver module's one entry.
#pragma once

#include "optimum.h"

// A shop::SolveFunction.
shop::LoadError SolveShop(const shop::SolverInput &input,
                          shop::SolverOutput &output);
