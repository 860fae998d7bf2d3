#include "tapplication.h"

#include "messages.h"
#include "platform/message_box.h"
#include "signal_closer.h"
#include "source_loader.h"
#include "tform1.h"
#include "ui_texts.h"

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {
  // Not the display name: Qt would append that to every window caption.
  setApplicationName(QString::fromUtf8(ui::texts::ApplicationName));
  setDesktopFileName(QString::fromUtf8(ui::texts::DesktopFileName));
}

int TApplication::Run(const std::string &executablePath,
                      const std::optional<std::string> &dataFile) {
  try {
    // Before any box or window: a signal during a box at start-up ends
    // the program, one with the window open closes it.
    SignalCloser closer;
    const shop::ProgramSource source =
        dataFile ? shop::ProgramSource{*dataFile, std::nullopt}
                 : shop::FindProgramSource(executablePath);
    if (source.Error) {
      TForm1::ShowDataError(
          QString::fromStdString(source.Error->Text),
          QString::fromStdString(shop::messages::ErrorDetail(
              shop::messages::NoProgramLocation, *source.Error)));
      return 0;
    }
    TForm1 Form1(source.Path);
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
