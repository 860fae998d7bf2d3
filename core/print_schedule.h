// A run without the window, for `algorithm5 --print`, `--trace` and
// `--critical-path`: a table of a data file's schedule as CSV, and what to
// say on standard error.
#pragma once

#include <cstdint>
#include <string>

namespace shop {

// Which table: ScheduleCsv, TraceCsv or CriticalPathCsv.
enum class Table : std::uint8_t { Schedule, Trace, CriticalPath };

struct Printout {
  std::string Output; // for standard output
  std::string Errors; // for standard error, a line each
  bool Failed = false;
};

// Loads and schedules the data file at sourcePath. Output is the table;
// Errors holds the reading notes (messages::NoteLines). After a data error,
// Output is empty and the notes are followed by the error in the words of
// its box: the text, then the detail (messages::ErrorDetail on sourcePath).
Printout PrintSchedule(const std::string &sourcePath, Table table);

// PrintSchedule on the running program's data file (FindProgramSource), or
// the error of not finding it, worded as its box words it.
Printout PrintProgramSchedule(const std::string &executablePath, Table table);

} // namespace shop
