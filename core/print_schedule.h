// A run without the window, for `algorithm5 --print`: the schedule of a
// data file as a CSV table, and what to say on standard error.
#pragma once

#include <string>

namespace shop {

struct Printout {
  std::string Output; // for standard output
  std::string Errors; // for standard error, a line each
  bool Failed = false;
};

// Loads and schedules the data file at sourcePath. Output is ScheduleCsv;
// Errors holds the reading notes (messages::NoteLines). After a data error,
// Output is empty and the notes are followed by the error in the words of
// its box: the text, then the detail (messages::ErrorDetail on sourcePath).
Printout PrintSchedule(const std::string &sourcePath);

// PrintSchedule on the running program's data file (FindProgramSource), or
// the error of not finding it, worded as its box words it.
Printout PrintProgramSchedule(const std::string &executablePath);

} // namespace shop
