// The system's watch on the data file's path (inotify): which events
// concern the file, and where to watch as the file and its folders go and
// come back. Standard C++ and Linux's calls only; the window's DataWatcher
// waits on its descriptor.
#pragma once

#include "sys/descriptor.h"

#include <string>

class FileWatch {
public:
  // Watches the file at path (the system's bytes) from now on, as Arm
  // does.
  explicit FileWatch(std::string path);

  // Readable while events wait; -1 where the system gives no watch.
  [[nodiscard]] int Descriptor() const { return Events.Get(); }

  // Watches the data file's folder, or while that is missing the nearest
  // folder above it that exists, for the folder's coming back; and the file
  // itself, wherever a link to it leads. False, and nothing watched, when
  // the folder (or the nearest above) exists but cannot be watched: no
  // permission to read it, the system's limit on watches.
  bool Arm();
  [[nodiscard]] bool Watching() const { return Folder >= 0; }

  // Reads the events waiting, and follows the file and its folders as
  // they went; true when one of them may concern the data file: its name
  // in its folder, the file itself, or a folder on the way to it.
  [[nodiscard]] bool TakeEvents();

private:
  void ArmFile();

  std::string Path;
  std::string Name;        // the data file's name in its folder
  shop::Descriptor Events; // the inotify queue
  int Folder = -1;         // the watch on the folder, or the nearest above
  std::string Awaited; // in that folder above, the name of the next one down
  int File = -1;       // the watch on the file itself
};
