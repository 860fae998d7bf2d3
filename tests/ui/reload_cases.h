// The data file read again or another opened: good data, and the ways it
// goes wrong, with the error's words; for the document and for the window.
#pragma once

#include "example_data.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

struct ReloadCase {
  const char *Name;
  const char *NewData; // null: the file is removed, or there is none
  bool Shown;          // the new data replace the old
  std::string Error;   // when not shown: the text of the error
  std::string Detail;  // after the data file's path
  bool Open = false;   // another file opened, not the one shown read again
};

inline std::vector<ReloadCase> ReloadCases() {
  // Part 2 is routed to machine 1, where it has no time.
  const char *noTime = "1 0\n0 3\n>\n; step 1\n 1 1\n";
  const std::string noTimeText =
      "Не указано время обработки 2 детали на 1 станке.";
  const std::string notFound = "Файл с исходными данными не найден";
  const std::string gone = '\n' + std::string(std::strerror(ENOENT));
  return {
      {"GoodEdit", TwoRowsData, true, {}, {}},
      {"ErrorOnALine", noTime, false, noTimeText, ", строка 5"},
      {"FinishTooLate", "999999999 1\n>\n1 1\n", false,
       "Слишком большое время обработки", ""},
      {"FileRemoved", nullptr, false, notFound, gone},
      {"OpenGood", TwoRowsData, true, {}, {}, true},
      {"OpenErrorOnALine", noTime, false, noTimeText, ", строка 5", true},
      {"OpenMissing", nullptr, false, notFound, gone, true},
  };
}
