// The one way the program shows a message box. Tests replace the function
// to see the box instead of blocking on it.
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>

struct MessageBoxRequest {
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  QString Caption;
  QString Text;
  QString Detail; // shown under the text; empty for none
};

using MessageBoxFunction = std::function<void(const MessageBoxRequest &)>;

// Installs the function that shows boxes from now on and returns the one it
// replaces. The initial one shows a modal box with one OK button.
MessageBoxFunction SetMessageBoxFunction(MessageBoxFunction function);

void ShowMessageBox(const MessageBoxRequest &request);
// A box with the warning icon: what went wrong, captioned, with its detail.
void ShowWarning(const QString &caption, const QString &text,
                 const QString &detail);

// The box the initial function shows, with one OK button; every text is
// shown as plain text.
std::unique_ptr<QMessageBox> MakeMessageBox(const MessageBoxRequest &request);
