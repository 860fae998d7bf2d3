#include "tapplication.h"

int main(int argc, char *argv[]) {
  TApplication application(argc, argv);
  // The data file lies beside the program, wherever it is started from.
  return application.Run("/proc/self/exe");
}
