// Watches the data file on disk and says when it may have changed: an edit
// in place, another file renamed over it, the file or its folder gone and
// back. Which events count is FileWatch's, when to look ReloadTiming's;
// this is the event loop's side of both.
#pragma once

#include "document/file_watch.h"
#include "document/reload_timing.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>
#include <string>

class QSocketNotifier;

class DataWatcher : public QObject {
  Q_OBJECT

public:
  // Watches the file at path (the system's bytes). The watch itself starts
  // StartDelay later, after the window's first frame, and looks at the
  // file once then: a change made before that is found.
  explicit DataWatcher(std::string path, QObject *parent = nullptr);
  ~DataWatcher() override;

  // For a receiver of Changed that found the file empty: ReloadTiming's
  // EmptyForLong. When false, Changed comes again once the grace is over.
  [[nodiscard]] bool EmptyForLong() { return Timing.EmptyForLong(); }

  static constexpr std::chrono::milliseconds StartDelay{250};
  // Where no folder on the way to the file can be watched.
  static constexpr std::chrono::milliseconds PollInterval{1000};

signals:
  // Time to look at the file: something that concerns it has happened
  // and settled (ReloadTiming). Whether it differs from what is shown is
  // for the receiver to tell, by its bytes.
  void Changed();

private:
  void Start();
  void TakeEvents();
  void Poll();
  // A change at now; looks once it has settled.
  void Note();
  void Look();
  void ScheduleLook();
  // Polls while nothing can be watched.
  void KeepPolling();

  std::string Path;
  std::unique_ptr<FileWatch> Watch;
  QSocketNotifier *Notifier = nullptr; // a child, on Watch's descriptor
  ReloadTiming Timing;
  QTimer LookTimer;
  QTimer PollTimer;
};
