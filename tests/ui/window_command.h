// The window's command that its keys trigger, as the user's keys would.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QWidget>

// The action of window bound to keys; null when there is none.
inline QAction *WindowCommand(const QWidget &window, const QKeySequence &keys) {
  for (QAction *action : window.actions()) {
    if (action->shortcuts().contains(keys)) {
      return action;
    }
  }
  return nullptr;
}
