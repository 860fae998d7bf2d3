#include "data_watcher.h"

#include <QByteArray>
#include <QFile>
#include <QFileSystemWatcher>

#include <filesystem>
#include <sys/stat.h>

namespace {

// The path as Qt's watcher takes it, when Qt's round trip gives back the
// same bytes.
std::optional<QString> QtPath(const std::string &path) {
  const QByteArray bytes = QByteArray::fromStdString(path);
  const QString name = QFile::decodeName(bytes);
  if (QFile::encodeName(name) != bytes) {
    return std::nullopt;
  }
  return name;
}

} // namespace

DataWatcher::DataWatcher(const std::string &path, QObject *parent)
    : QObject(parent), Path(path), LastSeen(StampNow()) {
  const std::filesystem::path folder =
      std::filesystem::path(path).parent_path();
  const std::optional<QString> file = QtPath(path);
  const std::optional<QString> directory =
      folder.empty() ? QStringLiteral(".") : QtPath(folder.native());
  if (!file || !directory) {
    return;
  }
  WatchedPath = *file;
  WatchedFolder = *directory;
  Settle.setSingleShot(true);
  Settle.setInterval(SettleTime);
  connect(&Settle, &QTimer::timeout, this, &DataWatcher::Settled);
  // Closing a watch costs the kernel a few milliseconds at exit: no
  // business of the first frame.
  QTimer::singleShot(StartDelay, this, &DataWatcher::Start);
}

void DataWatcher::Start() {
  Watcher = new QFileSystemWatcher(this);
  // The folder sees a file renamed over the data file, which the watch on
  // the file itself loses with the file it replaces.
  if (!Watcher->addPath(WatchedFolder)) {
    delete Watcher;
    Watcher = nullptr;
    WatchedPath.clear();
    return;
  }
  connect(Watcher, &QFileSystemWatcher::fileChanged, this,
          &DataWatcher::SomethingChanged);
  connect(Watcher, &QFileSystemWatcher::directoryChanged, this,
          &DataWatcher::SomethingChanged);
  // Adds the file, and looks whether it has changed since the load.
  SomethingChanged();
}

DataWatcher::Stamp DataWatcher::StampNow() const {
  struct stat file {};
  if (::stat(Path.c_str(), &file) != 0) {
    return std::nullopt;
  }
  return std::array<std::int64_t, 7>{static_cast<std::int64_t>(file.st_dev),
                                     static_cast<std::int64_t>(file.st_ino),
                                     static_cast<std::int64_t>(file.st_size),
                                     file.st_mtim.tv_sec,
                                     file.st_mtim.tv_nsec,
                                     file.st_ctim.tv_sec,
                                     file.st_ctim.tv_nsec};
}

void DataWatcher::SomethingChanged() {
  // A file that has come back under the name is another file: watch it.
  if (!Watcher->files().contains(WatchedPath) && QFile::exists(WatchedPath)) {
    Watcher->addPath(WatchedPath);
  }
  Settle.start();
}

void DataWatcher::Settled() {
  const Stamp now = StampNow();
  if (now == LastSeen) {
    return;
  }
  LastSeen = now;
  if (Calling) {
    CallAgain = true;
    return;
  }
  Calling = true;
  // Also when a receiver throws: the watch goes on after the box for that.
  struct Done {
    bool &Calling;
    ~Done() { Calling = false; }
  } done{Calling};
  do {
    CallAgain = false;
    emit Changed();
  } while (CallAgain);
}
