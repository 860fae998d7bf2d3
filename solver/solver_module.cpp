// The module's entry, found by name (shop::SolverEntry) when it is loaded.
#include "shop_search.h"

extern "C" bool algorithm5_solve(const shop::SolverInput &input,
                                 shop::SolverOutput &output,
                                 std::string &error) {
  return SolveShop(input, output, error);
}
