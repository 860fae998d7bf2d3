#include "document/file_watch.h"

#include <cerrno>
#include <filesystem>
#include <string_view>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

namespace fs = std::filesystem;

// In the data file's folder: whatever happens to a name (the data file's
// among them), and the folder's own going.
constexpr std::uint32_t FolderEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
    IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF;
// In a folder above while the way down is missing: a name coming, and the
// folder's own going.
constexpr std::uint32_t AncestorEvents =
    IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
// On the file itself: a write, a change of mode or links, its going.
constexpr std::uint32_t FileEvents =
    IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF;
// A watched folder no longer stands at its path.
constexpr std::uint32_t FolderGone =
    IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;

fs::path FolderOf(const fs::path &path) {
  fs::path folder = path.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

} // namespace

FileWatch::FileWatch(std::string path)
    : Path(std::move(path)), Name(fs::path(Path).filename().native()),
      Events(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  Arm();
}

bool FileWatch::Arm() {
  fs::path folder = FolderOf(Path);
  std::string awaited;
  int watch = -1;
  while (Events.Get() >= 0) {
    watch = ::inotify_add_watch(
        Events.Get(), folder.c_str(),
        (awaited.empty() ? FolderEvents : AncestorEvents) | IN_ONLYDIR);
    // Up past what is missing (or no folder), but never past a folder that
    // is there: watching above it would miss what happens in it.
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    if (watch >= 0 || !missing || folder == folder.root_path() ||
        folder == ".") {
      break;
    }
    awaited = folder.filename().native();
    folder = FolderOf(folder);
  }
  if (Folder >= 0 && Folder != watch) {
    ::inotify_rm_watch(Events.Get(), Folder);
  }
  Folder = watch;
  Awaited = std::move(awaited);
  ArmFile();
  return Watching();
}

void FileWatch::ArmFile() {
  // Only a file: through a link to a folder, the folder's every change
  // would come.
  struct stat file {};
  const int watch =
      Folder >= 0 && Awaited.empty() && ::stat(Path.c_str(), &file) == 0 &&
              S_ISREG(file.st_mode)
          ? ::inotify_add_watch(Events.Get(), Path.c_str(), FileEvents)
          : -1;
  if (File >= 0 && File != watch) {
    ::inotify_rm_watch(Events.Get(), File);
  }
  File = watch;
}

bool FileWatch::TakeEvents() {
  bool concerns = false;
  bool rearm = false;
  bool refollow = false;
  alignas(inotify_event) char buffer[16 * 1024];
  ssize_t got = 0;
  while ((got = ::read(Events.Get(), buffer, sizeof buffer)) > 0) {
    for (ssize_t at = 0; at < got;) {
      const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      // The name is padded with NULs.
      const std::string_view name =
          event->len ? std::string_view(event->name) : std::string_view();
      if ((event->mask & IN_Q_OVERFLOW) != 0) {
        // Events were lost: any of them may have been the file's.
        concerns = rearm = true;
      } else if (event->wd == Folder) {
        if ((event->mask & FolderGone) != 0) {
          concerns = rearm = true;
        } else if (Awaited.empty() ? name == Name : name == Awaited) {
          concerns = true;
          // Another file may stand under the name now, or the way down to
          // it may be back.
          (Awaited.empty() ? refollow : rearm) = true;
        }
      } else if (event->wd == File) {
        concerns = true;
        // A link's target renamed over, or gone.
        refollow = true;
      }
      // Anything else is of a watch given up already.
    }
  }
  if (rearm) {
    Arm();
  } else if (refollow) {
    ArmFile();
  }
  return concerns;
}
