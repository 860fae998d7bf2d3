#include "tapplication.h"

#include "chart/chart_accessible.h"
#include "platform/message_box.h"
#include "source_loader.h"
#include "tform1.h"
#include "ui_texts.h"

#include <QAccessible>

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {
  // Qt's class of every window (WM_CLASS), an ASCII name: the title is
  // not. Not the display name either: Qt would append that to every
  // window caption.
  setApplicationName(ui::Text(ui::texts::DesktopFileName));
  setDesktopFileName(ui::Text(ui::texts::DesktopFileName));
  QAccessible::installFactory(ChartAccessible::Factory);
}

int TApplication::Run(const std::string &executablePath,
                      const std::optional<std::string> &dataFile) {
  try {
    TForm1 Form1(shop::SourceOf(dataFile, executablePath));
    if (!Form1.Loaded()) {
      return 0;
    }
    Form1.show();
    exec();
    return Form1.ExitStatus();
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
                  ui::Text(ui::texts::ApplicationName),
                  QString::fromUtf8(exception.what()),
                  {}});
}
