// A module of the program's kind for the loader's tests: one entry that
// gives what the loader expects (interface 7, an int of 42), and entries
// that give something else.
#include "sys/program_module.h"

namespace {

int Answer = 42;

const shop::ModuleEntry *Entry(std::uint64_t magic, std::uint32_t interface,
                               void *object) {
  static shop::ModuleEntry entry{};
  entry = {magic, interface, object};
  return &entry;
}

} // namespace

extern "C" {

const shop::ModuleEntry *fake_entry() {
  return Entry(shop::ModuleMagic, 7, &Answer);
}
const shop::ModuleEntry *null_entry() { return nullptr; }
const shop::ModuleEntry *foreign_entry() { return Entry(0x1234, 7, &Answer); }
const shop::ModuleEntry *older_entry() {
  return Entry(shop::ModuleMagic, 6, &Answer);
}
const shop::ModuleEntry *empty_entry() {
  return Entry(shop::ModuleMagic, 7, nullptr);
}
}
