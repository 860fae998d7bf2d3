// The chart's commands: open another data file, copy, save and print the
// chart, save the schedule, the dispatch step by step, the critical path
// shown, the schedule's quality, reload the data, close the window. Their
// shortcuts work on the
// chart's window from the start; the context menu over the chart, the
// dialogs, the printer and the step-by-step window are made the first time
// they are wanted.
#pragma once

#include "chart_export.h"
#include "shop_model.h"

#include <QFileDialog>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QKeySequence;
class QMenu;
class QPoint;
class StepsWindow;
class ChartImage;

class ChartMenu : public QObject {
  Q_OBJECT

public:
  // The commands for chart, which shows model; both must outlive the menu.
  // Nothing is saved onto the model's data file, under any of its names.
  // reload reads the data again (F5); open shows the data file at a path
  // (the system's bytes) that the user chose; quality shows how good the
  // schedule is (Ctrl+I). A chart without reload is not the rule's own (an
  // optimal one): it has none of these, nor the steps or the critical path
  // of the rule.
  ChartMenu(ChartImage *chart, const shop::ShopModel &model,
            std::function<void()> reload = {},
            std::function<void(const std::string &)> open = {},
            std::function<void()> quality = {});
  ~ChartMenu() override;
  ChartMenu(const ChartMenu &) = delete;
  ChartMenu &operator=(const ChartMenu &) = delete;

  // Asks for a data file to open.
  void OpenFile();
  // The bitmap the window shows and the schedule's table as text, to the
  // clipboard together: a paste gives whichever the receiver takes.
  void CopyChart();
  // Asks for a file (PNG, SVG or PDF by its extension) and a size.
  void SaveChart();
  // Qt's print dialog, with a tab for the chart's colours, then the chart
  // fitted to the page.
  void Print();
  // Asks for a file and writes the schedule's table to it, as the CSV of
  // --print or for a spreadsheet, by the type chosen.
  void SaveSchedule();
  // The schedule's table in format to the file name, as once it is
  // chosen: not onto the data file, nor through another user's link, and
  // an in-place write asked about first; a box when it fails.
  void SaveScheduleAs(const QString &name,
                      ScheduleFormat format = ScheduleFormat::Csv);
  // The step-by-step window, made on first use, shown and brought up.
  void ShowSteps();
  // The model was scheduled anew: an open step-by-step window starts over.
  void Rescheduled();
  // Whether F5 may read the data again: not data from a pipe, which came
  // once.
  void EnableReload(bool enabled);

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
  // The recent files' submenu, as the settings have them now.
  void FillRecent();

  // The file the user chose in a dialog of caption with filters, the
  // first chosen first, and the index of the filter they chose; none when
  // they cancelled. A save dialog proposes the data file's stem with the
  // first filter's extension. Every dialog opens in the folder of the one
  // before (at first the working directory).
  struct FileChoice {
    QString Name;
    qsizetype Filter = 0;
  };
  std::optional<FileChoice>
  AskFile(QFileDialog::AcceptMode mode, const char *caption,
          std::initializer_list<const char *> filters);

  ChartImage *Chart;
  const shop::ShopModel &ShopModel;
  std::function<void(const std::string &)> Open;
  QList<QAction *> Entries;       // in the menu's order; null for a separator
  QAction *Reload = nullptr;      // F5, on the rule's chart only
  QAction *RecentEntry = nullptr; // the recent files' submenu, if any
  std::unique_ptr<QMenu> Menu;
  std::unique_ptr<StepsWindow> Steps;
  QMenu *Recent = nullptr; // Menu's
  QString LastFolder;      // empty: the working directory
  bool Economy = false;    // the print dialog's choice of colours
};
