// Watches the data file on disk and says when it has changed, also when an
// editor saves it by writing another file and renaming that over it.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

class QFileSystemWatcher;

class DataWatcher : public QObject {
  Q_OBJECT

public:
  // Watches the file at path (the system's bytes). The watch itself starts
  // StartDelay later, after the window's first frame; a change made before
  // that is found then.
  explicit DataWatcher(const std::string &path, QObject *parent = nullptr);

  // False where the file cannot be watched: a path that is not UTF-8,
  // which Qt's watcher cannot name, or a system without the means.
  [[nodiscard]] bool Watching() const { return !WatchedPath.isEmpty(); }

  static constexpr std::chrono::milliseconds StartDelay{250};
  static constexpr std::chrono::milliseconds SettleTime{200};

signals:
  // Once a burst of changes to the file has settled for SettleTime, and
  // only when the file itself is another than at construction or the last
  // time: changes to other files in its folder do not count. A change that
  // comes while a receiver still runs (it may show a box) is told after it
  // returns.
  void Changed();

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
  QFileSystemWatcher *Watcher = nullptr;
  QTimer Settle;
  Stamp LastSeen;
  bool Calling = false;
  bool CallAgain = false;
};
