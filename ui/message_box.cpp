#include "message_box.h"

#include <utility>

namespace {

void ShowModalBox(const MessageBoxRequest &request) {
  QMessageBox box(request.Icon, request.Caption, request.Text, QMessageBox::Ok);
  // Informative text stays in view; a detailed text would hide behind a
  // button that the user has to find first.
  box.setInformativeText(request.Detail);
  box.exec();
}

MessageBoxFunction &CurrentFunction() {
  static MessageBoxFunction function = ShowModalBox;
  return function;
}

} // namespace

MessageBoxFunction SetMessageBoxFunction(MessageBoxFunction function) {
  return std::exchange(CurrentFunction(), std::move(function));
}

void ShowMessageBox(const MessageBoxRequest &request) {
  CurrentFunction()(request);
}
