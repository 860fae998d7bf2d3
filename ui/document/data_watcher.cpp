/*
 * Turns file events and poll ticks into the Changed signal. Both reach Note, which gives Timing
 * the moment and sets LookTimer for the time it names; when that fires, Look emits Changed and
 * schedules again. Start must have made Watch before TakeEvents, Poll or KeepPolling run.
 */
#include "document/data_watcher.h"

#include <QSocketNotifier>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

ReloadTiming::Time Now() { return ReloadTiming::Clock::now(); }

} // namespace

DataWatcher::DataWatcher(std::string path, QObject *parent)
    : QObject(parent), Path(std::move(path)) {
  LookTimer.setSingleShot(true);
  LookTimer.setTimerType(Qt::PreciseTimer);
  connect(&LookTimer, &QTimer::timeout, this, &DataWatcher::Look);
  PollTimer.setInterval(PollInterval);
  connect(&PollTimer, &QTimer::timeout, this, &DataWatcher::Poll);
  // Closing a watch costs the kernel a few milliseconds at exit: no
  // business of the first frame.
  QTimer::singleShot(StartDelay, this, &DataWatcher::Start);
}

// The notifier, a child, goes after the watch's descriptor: it stops
// watching it first.
DataWatcher::~DataWatcher() {
  if (Notifier) {
    Notifier->setEnabled(false);
  }
}

void DataWatcher::Start() {
  Watch = std::make_unique<FileWatch>(Path);
  if (Watch->Descriptor() >= 0) {
    Notifier =
        new QSocketNotifier(Watch->Descriptor(), QSocketNotifier::Read, this);
    connect(Notifier, &QSocketNotifier::activated, this,
            &DataWatcher::TakeEvents);
  }
  KeepPolling();
  Note();
}

void DataWatcher::TakeEvents() {
  const bool concerns = Watch->TakeEvents();
  KeepPolling();
  if (concerns) {
    Note();
  }
}

void DataWatcher::Poll() {
  // Arm may succeed this time, and KeepPolling then stops the timer; Note still follows, for
  // changes made while nothing was watched.
  Watch->Arm();
  KeepPolling();
  Note();
}

void DataWatcher::KeepPolling() {
  if (Watch->Watching()) {
    PollTimer.stop();
  } else if (!PollTimer.isActive()) {
    PollTimer.start();
  }
}

void DataWatcher::Note() {
  Timing.Changed(Now());
  ScheduleLook();
}

void DataWatcher::Look() {
  Timing.StartLook(Now());
  // A directly connected receiver runs within the emit, so its EmptyForLong falls between
  // StartLook and EndLook, as Timing needs.
  emit Changed();
  Timing.EndLook();
  ScheduleLook();
}

void DataWatcher::ScheduleLook() {
  const std::optional<ReloadTiming::Time> next = Timing.NextLook();
  if (!next) {
    LookTimer.stop();
    return;
  }
  // Rounded up so as not to look early: 3.2 ms left waits 4. A time already past waits 0.
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - Now());
  LookTimer.start(std::max(wait, std::chrono::milliseconds(0)));
}
