#include "message_box.h"

#include "sys/file_writer.h"
#include "sys/terminal_text.h"
#include "ui_texts.h"

#include <QLabel>
#include <QPushButton>

#include <utility>

namespace {

bool ShowModalBox(const MessageBoxRequest &request) {
  const std::unique_ptr<QMessageBox> box = MakeMessageBox(request);
  box->exec();
  return box->buttonRole(box->clickedButton()) == QMessageBox::AcceptRole;
}

MessageBoxFunction &CurrentFunction() {
  static MessageBoxFunction function = ShowModalBox;
  return function;
}

BoxChoice ShowChoiceBox(const MessageBoxRequest &request) {
  const std::unique_ptr<QMessageBox> box = MakeMessageBox(request);
  box->exec();
  switch (box->buttonRole(box->clickedButton())) {
  case QMessageBox::AcceptRole:
    return BoxChoice::Proceed;
  case QMessageBox::DestructiveRole:
    return BoxChoice::Discard;
  default:
    return BoxChoice::Cancel;
  }
}

ChoiceBoxFunction &CurrentChoiceFunction() {
  static ChoiceBoxFunction function = ShowChoiceBox;
  return function;
}

} // namespace

MessageBoxFunction SetMessageBoxFunction(MessageBoxFunction function) {
  return std::exchange(CurrentFunction(), std::move(function));
}

void ShowMessageBox(const MessageBoxRequest &request) {
  CurrentFunction()(request);
}

void ShowWarning(const QString &caption, const QString &text,
                 const QString &detail) {
  ShowMessageBox({QMessageBox::Warning, caption, text, detail});
}

bool AskWarning(const QString &caption, const QString &text,
                const QString &detail, const QString &proceed,
                const QString &cancel) {
  return CurrentFunction()(
      {QMessageBox::Warning, caption, text, detail, proceed, cancel});
}

bool AskQuestion(const QString &caption, const QString &text,
                 const QString &detail, const QString &proceed,
                 const QString &cancel) {
  return CurrentFunction()(
      {QMessageBox::Question, caption, text, detail, proceed, cancel});
}

ChoiceBoxFunction SetChoiceBoxFunction(ChoiceBoxFunction function) {
  return std::exchange(CurrentChoiceFunction(), std::move(function));
}

BoxChoice AskChoice(const QString &caption, const QString &text,
                    const QString &detail, const QString &proceed,
                    const QString &discard, const QString &cancel) {
  return CurrentChoiceFunction()(
      {QMessageBox::Question, caption, text, detail, proceed, cancel, discard});
}

std::unique_ptr<QMessageBox> MakeMessageBox(const MessageBoxRequest &request) {
  auto box = std::make_unique<QMessageBox>(
      request.Icon, request.Caption, request.Text,
      request.Proceed.isEmpty() ? QMessageBox::Ok : QMessageBox::NoButton);
  if (!request.Proceed.isEmpty()) {
    QPushButton *proceed =
        box->addButton(request.Proceed, QMessageBox::AcceptRole);
    if (!request.Discard.isEmpty()) {
      box->addButton(request.Discard, QMessageBox::DestructiveRole);
    }
    // Going on may lose a file: only a deliberate click does it. A choice's
    // proceed keeps everything, and is the default.
    QPushButton *cancel =
        box->addButton(request.Cancel, QMessageBox::RejectRole);
    box->setDefaultButton(request.Discard.isEmpty() ? cancel : proceed);
    box->setEscapeButton(cancel);
  }
  // Texts carry file names, which must not be taken for markup.
  box->setTextFormat(Qt::PlainText);
  // Informative text stays in view; a detailed text would hide behind a
  // button that the user has to find first.
  box->setInformativeText(request.Detail);
  // Qt 6.4's setTextFormat() leaves the informative text's label guessing.
  if (auto *label = box->findChild<QLabel *>(
          QStringLiteral("qt_msgbox_informativelabel"))) {
    label->setTextFormat(Qt::PlainText);
  }
  return box;
}

WriteFailure WhyNotWritten(std::error_code failed, const QString &name) {
  if (failed == shop::WriteRefusal::KeptFile) {
    return {ui::Text(ui::texts::WriteIsSource), name};
  }
  if (failed == shop::WriteRefusal::ForeignLink) {
    return {ui::Text(ui::texts::WriteIsForeignLink), name};
  }
  return {ui::Text(ui::texts::WriteFailed),
          name + u'\n' + QString::fromStdString(shop::FaultText(failed))};
}
