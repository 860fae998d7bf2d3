// The program's own start-up, up to the first paint of its window: the same
// entry as the real one, with startup_form.txt beside it as its data file.
#include "first_paint.h"

#include "tapplication.h"
#include "ui_texts.h"

int main(int argc, char *argv[]) {
  TApplication application(argc, argv);
  EndAtFirstPaint(application, QString::fromUtf8(ui::texts::MainCaption));
  return application.Run("/proc/self/exe");
}
