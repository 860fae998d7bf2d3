#include "desktop/signal_closer.h"

#include "sys/file_writer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace {

using shop::EndingSignals;

// Shared with the handler, which may touch nothing else.
int WakeRead = -1;
int WakeWrite = -1;
volatile std::sig_atomic_t Closing = 0;

extern "C" void OnSignal(int number) {
  if (Closing) {
    // The result file may be under way, its new file complete beside it.
    shop::RemoveFileBeingReplaced();
    _exit(128 + number);
  }
  Closing = 1;
  const int saved = errno;
  const char byte = 0;
  // Nothing to do on failure: the pipe holds a byte already.
  [[maybe_unused]] const ssize_t written = ::write(WakeWrite, &byte, 1);
  errno = saved;
}

} // namespace

SignalCloser::SignalCloser() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::system_error(errno, std::system_category(), "pipe2");
  }
  WakeRead = fds[0];
  WakeWrite = fds[1];
  Closing = 0;
  Notifier = new QSocketNotifier(WakeRead, QSocketNotifier::Read, this);
  connect(Notifier, &QSocketNotifier::activated, this, &SignalCloser::Caught);

  struct sigaction action {};
  action.sa_handler = OnSignal;
  // One handler at a time: the second signal sees the first one's mark.
  sigemptyset(&action.sa_mask);
  for (const int number : EndingSignals) {
    sigaddset(&action.sa_mask, number);
  }
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(EndingSignals); ++i) {
    ::sigaction(EndingSignals[i], nullptr, &Previous[i]);
    // Ignored when the program started (nohup, a shell's background job):
    // whoever started it meant it to be.
    const bool ignored = (Previous[i].sa_flags & SA_SIGINFO) == 0 &&
                         Previous[i].sa_handler == SIG_IGN;
    if (!ignored) {
      ::sigaction(EndingSignals[i], &action, nullptr);
    }
  }
}

SignalCloser::~SignalCloser() {
  // A child, deleted after this: it stops watching the descriptor before
  // the descriptor goes.
  Notifier->setEnabled(false);
  for (std::size_t i = 0; i < std::size(EndingSignals); ++i) {
    ::sigaction(EndingSignals[i], &Previous[i], nullptr);
  }
  ::close(WakeRead);
  ::close(WakeWrite);
  WakeRead = WakeWrite = -1;
}

void SignalCloser::Caught() {
  char byte = 0;
  while (::read(WakeRead, &byte, 1) > 0) {
  }
  WasAsked = true;
  if (Window) {
    Window->close();
  }
  // A box or dialog that is open (of the start-up, a reload, a save) runs
  // an event loop of its own: end it as its Cancel would.
  while (auto *dialog =
             qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
    dialog->reject();
  }
  QCoreApplication::quit();
}
