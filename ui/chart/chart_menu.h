// The chart's commands: copy, save and print the chart, save the schedule,
// reload the data, close the window. Their shortcuts work on the window
// from the start; the context menu over the chart, the dialogs and the
// printer are made the first time they are wanted.
#pragma once

#include <QObject>
#include <QString>

#include <QList>

#include <functional>

class QAction;
class QKeySequence;
class QMenu;
class QPoint;
class TForm1;

class ChartMenu : public QObject {
public:
  explicit ChartMenu(TForm1 &form);

  // The bitmap the window shows, to the clipboard.
  void CopyChart();
  // Asks for a file (PNG, SVG or PDF by its extension) and a size.
  void SaveChart();
  // Qt's print dialog, then the chart fitted to the page.
  void Print();
  // Asks for a file and writes the schedule's CSV table to it.
  void SaveSchedule();

private:
  // A command of the window: its shortcuts, and its entry in the menu.
  void AddAction(const char *text, const QList<QKeySequence> &shortcuts,
                 std::function<void()> command);
  void AddSeparator() { Entries.append(nullptr); }
  void ShowMenu(const QPoint &where);
  // The file name the user chose; empty when they cancelled.
  QString AskFileName(const char *caption, const char *const *filters);

  TForm1 &Form;
  QList<QAction *> Entries; // in the menu's order; null for a separator
  QMenu *Menu = nullptr;
};
