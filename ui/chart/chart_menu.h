// The chart's commands: copy, save and print the chart, save the schedule,
// the dispatch step by step, the critical path shown, reload the data,
// close the window. Their shortcuts work on the chart's window from the
// start; the context menu over the chart, the dialogs, the printer and the
// step-by-step window are made the first time they are wanted.
#pragma once

#include "shop_model.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QKeySequence;
class QMenu;
class QPoint;
class StepsWindow;
class TImage;

class ChartMenu : public QObject {
  Q_OBJECT

public:
  // The commands for chart, which shows model; both must outlive the menu.
  // Nothing is saved onto dataFile (the system's bytes), the model's data
  // file, under any of its names. reload reads the data again (F5).
  ChartMenu(TImage *chart, const shop::ShopModel &model, std::string dataFile,
            std::function<void()> reload);
  ~ChartMenu() override;
  ChartMenu(const ChartMenu &) = delete;
  ChartMenu &operator=(const ChartMenu &) = delete;

  // The bitmap the window shows, to the clipboard.
  void CopyChart();
  // Asks for a file (PNG, SVG or PDF by its extension) and a size.
  void SaveChart();
  // Qt's print dialog, then the chart fitted to the page.
  void Print();
  // Asks for a file and writes the schedule's CSV table to it.
  void SaveSchedule();
  // The schedule's CSV table to the file name, as once it is chosen: not
  // onto the data file, nor through another user's link, and an in-place
  // write asked about first; a box when it fails.
  void SaveScheduleAs(const QString &name);
  // The step-by-step window, made on first use, shown and brought up.
  void ShowSteps();
  // The model was scheduled anew: an open step-by-step window starts over.
  void Rescheduled();

signals:
  // "Показать критический путь" was turned on or off.
  void CriticalPathShown(bool shown);

private:
  // A command of the window: its shortcuts, and its entry in the menu;
  // command may be empty.
  QAction *AddAction(const char *text, const QList<QKeySequence> &shortcuts,
                     std::function<void()> command);
  void AddSeparator() { Entries.append(nullptr); }
  void ShowMenu(const QPoint &where);
  // The file name the user chose; empty when they cancelled.
  QString AskFileName(const char *caption, const char *const *filters);

  TImage *Chart;
  const shop::ShopModel &ShopModel;
  std::string DataFile;
  QList<QAction *> Entries; // in the menu's order; null for a separator
  std::unique_ptr<QMenu> Menu;
  std::unique_ptr<StepsWindow> Steps;
};
