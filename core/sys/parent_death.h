// A child that works for its parent alone (the search for the optimum)
// ends when the parent does, however the parent ends: a kill, a lost X
// server. Nobody is left to want its answer.
#pragma once

#include <sys/types.h>

namespace shop {

// For a child just forked from parent, before anything else (also before
// an exec, which keeps it): the child is killed when parent ends, and ends
// at once, with status 127, when parent has ended already. Only
// async-signal-safe calls.
void EndWithParent(pid_t parent);

} // namespace shop
