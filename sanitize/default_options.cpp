// Linked into every executable of a sanitized build, so that each one runs
// with leak checking and the project's suppressions however it is started:
// by ctest, by a test that spawns the program, or by hand. Settings given in
// the environment still take precedence.

extern "C" {

const char *__asan_default_options() {
  return "detect_leaks=1:detect_stack_use_after_return=1";
}

const char *__lsan_default_options() {
  return "suppressions=" ALGORITHM5_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

const char *__ubsan_default_options() {
  return "print_stacktrace=1:halt_on_error=1";
}
}
