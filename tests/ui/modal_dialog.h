// A modal dialog driven as a user would: found once it is up, acted on,
// closed; and a file dialog's name typed in.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>

// Runs act on the modal dialog that command opens, once it is up; act must
// close it. False when no dialog came.
inline bool WithDialog(const std::function<void()> &command,
                       const std::function<void(QDialog &)> &act) {
  using namespace std::chrono_literals;
  bool seen = false;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (dialog && !seen) {
      seen = true;
      poll.stop();
      act(*dialog);
    }
  });
  // Should act leave it open, the test ends instead of hanging.
  QTimer stuck;
  stuck.setSingleShot(true);
  QObject::connect(&stuck, &QTimer::timeout, [] {
    if (auto *dialog =
            qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
      ADD_FAILURE() << "the dialog stayed open";
      dialog->reject();
    }
  });
  poll.start();
  stuck.start(30s);
  command();
  return seen;
}

// Types name into a file dialog's name field, as the user would.
inline void TypeFileName(QDialog &dialog, const QString &name) {
  auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(field, nullptr);
  field->setText(name);
}

inline bool WithDialog(QAction *command,
                       const std::function<void(QDialog &)> &act) {
  return WithDialog([command] { command->trigger(); }, act);
}
