// What a run without the window gives: its output, its errors and its exit
// status, for every report of the command line.
#pragma once

#include <string>

namespace shop {

struct Printout {
  std::string Output; // for standard output
  std::string Errors; // for standard error, a line each
  int Status = 0;     // the exit status, before writing the output
};

// The exit statuses beyond 0; a misuse of the command line is 2.
inline constexpr int StatusFailed = 1;    // a data error, a faulty plan
inline constexpr int StatusNotProven = 3; // the time limit ended the search
inline constexpr int StatusNoOptimum = 4; // the solver could not be run

} // namespace shop
