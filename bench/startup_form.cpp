// The program's own start-up, up to the first paint of its window: the
// real entry, command line and all, with startup_form.txt beside it as its
// data file.
#include "first_paint.h"

#include "command_line.h"
#include "ui_texts.h"

#include <QApplication>

namespace {

// Run as the entry makes its application object, before anything is shown.
void EndThisRunAtFirstPaint() {
  if (auto *application = qobject_cast<QApplication *>(qApp)) {
    EndAtFirstPaint(*application, QString::fromUtf8(ui::texts::MainCaption));
  }
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(EndThisRunAtFirstPaint)

int main(int argc, char *argv[]) { return RunProgram(argc, argv); }
