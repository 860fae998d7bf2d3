// The data files the user last opened from the window or named on the
// command line, newest first, kept in the user's settings. Read when a menu
// lists them, never at start: the file a start shows is the one beside the
// program or the one named, whatever was opened before.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class RecentFiles {
public:
  static constexpr std::size_t MostFiles = 8;

  // The paths as the system's bytes, newest first.
  [[nodiscard]] static std::vector<std::string> List();
  // Puts path first, once, and forgets the oldest beyond MostFiles.
  static void Add(const std::string &path);
};
