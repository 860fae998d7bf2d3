// The module's entry, found by the name shop::SolverInterface gives.
#include "shop_search.h"
#include "sys/program_module.h"

extern "C" const shop::ModuleEntry *algorithm5_solver() {
  static shop::SolverModule solver{SolveShop};
  static const shop::ModuleEntry entry =
      shop::EntryOf(shop::SolverInterface, &solver);
  return &entry;
}
