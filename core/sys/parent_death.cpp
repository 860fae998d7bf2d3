#include "sys/parent_death.h"

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace shop {

void EndWithParent(pid_t parent) {
  // Set first, then looked at: a parent that ended between the fork and
  // this call would otherwise never be noticed.
  if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) {
    ::_exit(127);
  }
}

} // namespace shop
