// A stand-in for the program that the quality window's search runs: writes
// the signal that ends it when its parent ends (0 for none) into the file
// death_signal of its working directory, and fails as a search can.
#include <fstream>
#include <sys/prctl.h>

int main() {
  int signal = 0;
  ::prctl(PR_GET_PDEATHSIG, &signal);
  std::ofstream("death_signal") << signal << '\n';
  return 4;
}
