// The module's entry, found by name (shop::SolverEntry) when it is loaded.
#include "shop_search.h"
#include "sys/program_module.h"

extern "C" const shop::ModuleEntry *algorithm5_solver() {
  static shop::SolverModule solver{SolveShop};
  static const shop::ModuleEntry entry{shop::ModuleMagic, shop::SolverInterface,
                                       &solver};
  return &entry;
}
