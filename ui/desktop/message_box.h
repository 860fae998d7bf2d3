// The one way the program shows a message box. Tests replace the function
// to see the box instead of blocking on it.
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>
#include <system_error>

struct MessageBoxRequest {
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  QString Caption;
  QString Text;
  QString Detail; // shown under the text; empty for none
  // A box that asks has these two buttons instead of OK, the one that goes
  // on first; Cancel is the default, what Enter and Escape press.
  QString Proceed;
  QString Cancel;
  // A box that offers a choice also has this button, between the two.
  QString Discard;
};

// Shows a box; true when it was answered with OK or Proceed.
using MessageBoxFunction = std::function<bool(const MessageBoxRequest &)>;

// Installs the function that shows boxes from now on and returns the one it
// replaces. The initial one shows a modal box with its buttons.
MessageBoxFunction SetMessageBoxFunction(MessageBoxFunction function);

void ShowMessageBox(const MessageBoxRequest &request);
// A box with the warning icon: what went wrong, captioned, with its detail.
void ShowWarning(const QString &caption, const QString &text,
                 const QString &detail);
// A box with the question icon that asks whether to take what it offers;
// true for proceed, false for cancel.
[[nodiscard]] bool AskQuestion(const QString &caption, const QString &text,
                               const QString &detail, const QString &proceed,
                               const QString &cancel);
// A box with the warning icon that asks whether to go on; true for
// proceed, false for cancel.
[[nodiscard]] bool AskWarning(const QString &caption, const QString &text,
                              const QString &detail, const QString &proceed,
                              const QString &cancel);

// The answer of a box that offers a choice: its proceed, its discard, or
// its cancel (also Escape, and a signal that ends the box).
enum class BoxChoice { Proceed, Discard, Cancel };
using ChoiceBoxFunction = std::function<BoxChoice(const MessageBoxRequest &)>;
// As SetMessageBoxFunction, for the boxes that offer a choice.
ChoiceBoxFunction SetChoiceBoxFunction(ChoiceBoxFunction function);
// A box with the question icon that offers proceed, discard and cancel,
// proceed the default.
[[nodiscard]] BoxChoice AskChoice(const QString &caption, const QString &text,
                                  const QString &detail, const QString &proceed,
                                  const QString &discard,
                                  const QString &cancel);

// The box the initial function shows, with one OK button, the two of a
// box that asks or the three of a choice; every text is shown as plain
// text.
std::unique_ptr<QMessageBox> MakeMessageBox(const MessageBoxRequest &request);

// Why a file was not written, in a box's words: the text for the refusal
// or the system's failure, and the detail, name (as shown) first and the
// system's reason after it. For the result file and every file saved.
struct WriteFailure {
  QString Text;
  QString Detail;
};
[[nodiscard]] WriteFailure WhyNotWritten(std::error_code failed,
                                         const QString &name);
