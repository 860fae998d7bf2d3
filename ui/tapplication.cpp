#include "tapplication.h"

#include "message_box.h"
#include "source_loader.h"
#include "tform1.h"
#include "ui_texts.h"

#include <QFile>

#include <filesystem>

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {
  // Not the display name: Qt would append that to every window caption.
  setApplicationName(QString::fromUtf8(ui::texts::ApplicationName));
  setDesktopFileName(QString::fromUtf8(ui::texts::DesktopFileName));
}

int TApplication::Run(const std::string &executablePath) {
  try {
    const std::filesystem::path executable =
        std::filesystem::weakly_canonical(executablePath);
    TForm1 Form1(
        QFile::decodeName(shop::SourcePathFor(executable.string()).c_str()));
    if (!Form1.Loaded()) {
      return 0;
    }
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
