/*
 * Starts the program and catches standard exceptions at two levels: Run takes those from building
 * or showing the window, notify those that escape a handler while exec delivers events; both pass
 * them to ShowException.
 */
#include "application.h"

#include "chart/chart_accessible.h"
#include "desktop/message_box.h"
#include "main_window.h"
#include "source_loader.h"
#include "ui_texts.h"

#include <QAccessible>

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {
  // Qt's class of every window (WM_CLASS), an ASCII name: the title is
  // not. Not the display name either: Qt would append that to every
  // window caption.
  setApplicationName(ui::Text(ui::texts::DesktopFileName));
  setDesktopFileName(ui::Text(ui::texts::DesktopFileName));
  // Installed before Run builds the window, so the chart's interface comes from this factory when
  // Qt first asks.
  QAccessible::installFactory(ChartAccessible::Factory);
}

int Application::Run(const std::string &executablePath,
                     const std::optional<std::string> &dataFile,
                     shop::Format format, const shop::ReadOptions &options) {
  try {
    MainWindow window(shop::SourceOf(dataFile, executablePath), format,
                      options);
    if (!window.Loaded()) {
      return 0;
    }
    // A window closed already must not reach exec, as no later closing would end the loop.
    if (!window.Closed()) {
      window.show();
      exec();
    }
    return window.ExitStatus();
  } catch (const std::exception &exception) {
    ShowException(exception);
    // The same status as when the window is not loaded.
    return 0;
  }
}

bool Application::notify(QObject *receiver, QEvent *event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception &exception) {
    ShowException(exception);
    // False tells Qt the receiver did not handle the event.
    return false;
  }
}

void Application::ShowException(const std::exception &exception) {
  ShowMessageBox({QMessageBox::Critical,
                  ui::Text(ui::texts::ApplicationName),
                  QString::fromUtf8(exception.what()),
                  {}});
}
