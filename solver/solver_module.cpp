// The module's entry, found by name (shop::SolverEntry) when it is loaded.
#include "program_module.h"
#include "shop_search.h"

extern "C" const shop::ModuleEntry *algorithm5_solver() {
  static shop::SolverModule solver{SolveShop};
  static const shop::ModuleEntry entry{shop::ModuleMagic, shop::SolverInterface,
                                       &solver};
  return &entry;
}
