// A search run by the solver in a child process of its own, so that a
// crash or a hang costs nothing but its answer and the caller stays free:
// the caller waits on the descriptor (poll, or a window's event loop),
// reads whenever it is readable, and takes the answer once it ended. Its
// progress is told from the caller's thread, as it is read.
#pragma once

#include "solver_interface.h"

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

namespace shop {

class SolverChild {
public:
  SolverChild() = default;
  // A child still searching is killed and waited for.
  ~SolverChild();
  SolverChild(const SolverChild &) = delete;
  SolverChild &operator=(const SolverChild &) = delete;

  // solve on input in a new child, which ends with this process; one that
  // runs is killed first. SolverFailed with the reason when none started.
  [[nodiscard]] LoadError Start(SolveFunction solve, const SolverInput &input);
  [[nodiscard]] bool Running() const { return Child > 0; }
  // What to wait on for Read; -1 while no child runs.
  [[nodiscard]] int Descriptor() const { return Pipe; }
  // What the child wrote, its progress told: false once it wrote all (or
  // what it wrote does not read), when Finish gives the answer. Blocks
  // until there is something to read.
  bool Read();
  // The child, done writing, waited for, and its answer: solve's error, or
  // SolverFailed with the reason the child gave none.
  [[nodiscard]] LoadError Finish(SolverOutput &output);
  // Ends a child that runs, its answer dropped.
  void Kill();

private:
  // The pipe closed and the child waited for: its status.
  int Close();

  pid_t Child = 0;
  int Pipe = -1;
  std::size_t Operations = 0;
  ProgressFunction Progress;
  std::string Bytes;
  std::vector<Time> BestStarts;
  bool Readable = true;
};

} // namespace shop
