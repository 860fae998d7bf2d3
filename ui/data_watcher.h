// Watches the data file on disk and says when it has changed, also when an
// editor saves it by writing another file and renaming that over it.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QFileSystemWatcher;

class DataWatcher : public QObject {
public:
  // Calls changed once a burst of changes to the file at path (the
  // system's bytes) has settled for SettleTime, and only when the file
  // itself is another than at construction or the last call: changes to
  // other files in its folder do not count. A call that comes while
  // changed() is still running (it may show a box) comes after it returns.
  // The watch itself starts StartDelay later, after the window's first
  // frame; a change made before that is found then.
  DataWatcher(const std::string &path, std::function<void()> changed,
              QObject *parent);

  // False where the file cannot be watched: a path that is not UTF-8,
  // which Qt's watcher cannot name, or a system without the means.
  [[nodiscard]] bool Watching() const { return !WatchedPath.isEmpty(); }

  static constexpr std::chrono::milliseconds StartDelay{250};
  static constexpr std::chrono::milliseconds SettleTime{200};

private:
  void Start();
  // What tells one version of the file from another; none while absent.
  using Stamp = std::optional<std::array<std::int64_t, 7>>;
  [[nodiscard]] Stamp StampNow() const;

  void SomethingChanged();
  void Settled();

  std::string Path;
  QString WatchedPath; // empty: not watched
  QString WatchedFolder;
  std::function<void()> Changed;
  QFileSystemWatcher *Watcher = nullptr;
  QTimer Settle;
  Stamp LastSeen;
  bool Calling = false;
  bool CallAgain = false;
};
