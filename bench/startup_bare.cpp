// The floors of start-up: a bare Qt window of the same size and caption,
// shown and painted once; with --text it also draws one number, which is
// the first use of the font system that any text costs.
#include "first_paint.h"

#include "form_design.h"
#include "ui_texts.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <cstring>

namespace {

class NumberWindow : public QWidget {
protected:
  void paintEvent(QPaintEvent *) override {
    QPainter(this).drawText(10, 20, QStringLiteral("5"));
  }
};

} // namespace

int main(int argc, char *argv[]) {
  const bool text = argc > 1 && std::strcmp(argv[1], "--text") == 0;
  QApplication application(argc, argv);
  const QString caption = QString::fromUtf8(ui::texts::MainCaption);
  EndAtFirstPaint(application, caption);
  QWidget plain;
  NumberWindow numbered;
  QWidget &window = text ? numbered : plain;
  window.setWindowTitle(caption);
  window.move(ui::design::Position);
  window.resize(ui::design::ClientSize);
  window.show();
  return application.exec();
}
