// The application object: its name, the start-up sequence, and the display
// of exceptions that escape.
#pragma once

#include "formats/format.h"

#include <QApplication>

#include <exception>
#include <optional>
#include <string>

class Application : public QApplication {
  Q_OBJECT

public:
  Application(int &argc, char **argv);

  // Builds the main window for the data file of executablePath (its path
  // with ".txt" for the extension; symbolic links resolved), or for
  // dataFile (the system's bytes) where the user names one, shows it unless
  // the data were faulty, and runs until it is closed. An executable that
  // cannot be found is a data error. An exception on the way is shown and
  // ends the program. The data are read in format, the instance of options
  // where the file holds several. Returns the exit status.
  int Run(const std::string &executablePath,
          const std::optional<std::string> &dataFile = std::nullopt,
          shop::Format format = shop::Format::Native,
          const shop::ReadOptions &options = {});

  // An exception that escapes an event handler is shown and the message
  // loop goes on.
  bool notify(QObject *receiver, QEvent *event) override;

  // A stop box captioned with the application's title, "Алгоритм 5".
  static void ShowException(const std::exception &exception);
};
