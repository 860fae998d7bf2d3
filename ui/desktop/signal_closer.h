// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C in the starting terminal)
// close the window the way its close button does, so that the result is
// written, but without a box about it. The handler only writes a byte to a
// pipe that the event loop reads; a second signal ends the program at once,
// from the handler, with the status 128 + the signal's number.
#pragma once

#include "sys/file_writer.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <csignal>
#include <iterator>

class QSocketNotifier;

class SignalCloser : public QObject {
  Q_OBJECT

public:
  // Catches the signals from now on, but for those ignored already;
  // throws std::system_error when the pipe cannot be made. Only one at a
  // time.
  SignalCloser();
  // Gives the signals back their previous handlers.
  ~SignalCloser() override;
  SignalCloser(const SignalCloser &) = delete;
  SignalCloser &operator=(const SignalCloser &) = delete;

  // The window a signal closes. With it or without (a box at start-up,
  // before the window exists), a signal ends the boxes and dialogs that
  // are open, and then the event loop.
  void Watch(QWidget *window) { Window = window; }

  // Whether a signal has asked the program to end: nobody may be there to
  // answer a box, and the exit status must tell what was lost.
  [[nodiscard]] bool Asked() const { return WasAsked; }

private:
  void Caught();

  QPointer<QWidget> Window;
  bool WasAsked = false;
  QSocketNotifier *Notifier = nullptr;
  struct sigaction Previous[std::size(shop::EndingSignals)] = {};
};
