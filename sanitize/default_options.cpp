// Linked into every executable of a sanitized build, so that each one runs
// with leak checking and the project's suppressions however it is started:
// by ctest, by a test that spawns the program, or by hand, as whatever user.
// Settings given in the environment still take precedence.

extern "C" {

const char *__asan_default_options() {
  return "detect_leaks=1:detect_stack_use_after_return=1";
}

const char *__lsan_default_options() { return "print_suppressions=0"; }

// The suppressions are compiled in rather than read from the source tree,
// which a program run as another user by the tests may not be able to read.
// Only allocations that system libraries keep for the life of the process
// belong here; a leak in our own code is a bug to fix, never a line to add.
const char *__lsan_default_suppressions() {
  // D-Bus, which Qt loads to reach the session bus, keeps its connection
  // data.
  return "leak:libdbus-1.so\n";
}

const char *__ubsan_default_options() {
  return "print_stacktrace=1:halt_on_error=1";
}
}
