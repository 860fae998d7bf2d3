#include "tapplication.h"

#include "message_box.h"
#include "messages.h"
#include "signal_closer.h"
#include "source_loader.h"
#include "tform1.h"
#include "ui_texts.h"

#include <filesystem>
#include <system_error>

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {
  // Not the display name: Qt would append that to every window caption.
  setApplicationName(QString::fromUtf8(ui::texts::ApplicationName));
  setDesktopFileName(QString::fromUtf8(ui::texts::DesktopFileName));
}

int TApplication::Run(const std::string &executablePath) {
  try {
    // Before any box or window: a signal during a box at start-up ends
    // the program, one with the window open closes it.
    SignalCloser closer;
    // Byte for byte, whatever the folders' names are.
    std::error_code unresolved;
    const std::filesystem::path executable =
        std::filesystem::canonical(executablePath, unresolved);
    if (unresolved) {
      TForm1::ShowDataError(QString::fromUtf8(shop::messages::FileNotFound),
                            QString::fromUtf8(ui::texts::NoProgramLocation) +
                                u'\n' +
                                QString::fromStdString(unresolved.message()));
      return 0;
    }
    TForm1 Form1(shop::SourcePathFor(executable.native()));
    if (!Form1.Loaded()) {
      return 0;
    }
    closer.Watch(&Form1);
    Form1.show();
    return exec();
  } catch (const std::exception &exception) {
    ShowException(exception);
    return 0;
  }
}

bool TApplication::notify(QObject *receiver, QEvent *event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception &exception) {
    ShowException(exception);
    return false;
  }
}

void TApplication::ShowException(const std::exception &exception) {
  ShowMessageBox({QMessageBox::Critical,
                  applicationName(),
                  QString::fromUtf8(exception.what()),
                  {}});
}
