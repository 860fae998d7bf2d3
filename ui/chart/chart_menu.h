// The chart's actions: open another data file or an example, paste data,
// copy, save and print the chart, save the schedule, the dispatch step by
// step, the critical path shown, the schedule's quality, reload the data,
// close the window. Their
// shortcuts work on the chart's window from the start; the context menu
// over the chart is made the first time it is wanted. The menu only says
// what was asked for: ChartCommands and the window do it.
#pragma once

#include <QList>
#include <QObject>

#include <string>

class QAction;
class QKeySequence;
class QMenu;
class QPoint;
class QWidget;

// Which chart a menu serves: the rule's own, whose data may change, or an
// optimal schedule's, which has no open, steps, critical path, quality or
// reload.
enum class ChartKind { Rule, Optimal };

class ChartMenu : public QObject {
  Q_OBJECT

public:
  // The actions of a kind of chart on chart's window, which owns the menu.
  ChartMenu(ChartKind kind, QWidget *chart);

  // Whether F5 may read the data again: not data from a pipe, which came
  // once.
  void EnableReload(bool enabled);
  // What the plan changed by hand allows now: to move or pin the operation
  // chosen, to undo or redo, to go back to the rule's.
  void EnableEditing(bool chosen, bool undo, bool redo, bool edited);

  // Where the examples lie: beside the program unless a test says
  // otherwise.
  static inline std::string ExamplesFolder;
  [[nodiscard]] ChartKind Kind() const { return Serves; }
  // Ticks «Наглядный вид» as the view shows it, without asking for it.
  void ShowReadable(bool readable);

signals:
  void OpenAsked();
  // «Вставить данные»: the clipboard's text as the data.
  void PasteAsked();
  // A recent file chosen (the system's bytes).
  void RecentAsked(const std::string &path);
  // An example file chosen (the system's bytes).
  void ExampleAsked(const std::string &path);
  void CopyAsked();
  void SaveAsked();
  void PrintAsked();
  void SaveScheduleAsked();
  void StepsAsked();
  // "Показать критический путь" was turned on or off.
  void CriticalPathShown(bool shown);
  void QualityAsked();
  void ReloadAsked();
  void CloseAsked();
  // The plan by hand, on the rule's chart: the operation chosen a place
  // earlier or later on its machine (Alt+Left, Alt+Right), pinned; undo
  // and redo; the rule's schedule again; the plan's files.
  void MoveEarlierAsked();
  void MoveLaterAsked();
  void PinAsked();
  void UndoAsked();
  void RedoAsked();
  void BackToRuleAsked();
  // The local search from the plan, its pinned operations kept.
  void ImproveAsked();
  void SavePlanAsked();
  void OpenPlanAsked();
  // «Наглядный вид» was turned on or off by the user.
  void ReadableAsked(bool readable);
  void ZoomInAsked();
  void ZoomOutAsked();
  void FitAsked();
  // «Одна шкала времени», on the optimal chart's menu: turned on or off.
  void CommonScaleAsked(bool common);

private:
  // An action of the window: its shortcuts, and its entry in the menu;
  // asked is emitted when it is triggered, unless null.
  QAction *AddAction(const char *text, const QList<QKeySequence> &shortcuts,
                     void (ChartMenu::*asked)());
  void AddSeparator() { Entries.append(nullptr); }
  void ShowMenu(const QPoint &where);
  // The recent files' submenu, as the settings have them now.
  void FillRecent();
  // The examples' submenu, of those installed beside the program.
  void FillExamples(QMenu &examples);

  QWidget *Chart;
  ChartKind Serves;
  QList<QAction *> Entries;  // in the menu's order; null for a separator
  QAction *Reload = nullptr; // F5, on the rule's chart only
  QAction *ReadableEntry = nullptr;
  // The plan by hand's, on the rule's chart only.
  QAction *Earlier = nullptr;
  QAction *Later = nullptr;
  QAction *Pin = nullptr;
  QAction *Undo = nullptr;
  QAction *Redo = nullptr;
  QAction *Back = nullptr;
  QAction *Improve = nullptr;
  QAction *RecentEntry = nullptr;   // the recent files' submenu, if any
  QAction *ExamplesEntry = nullptr; // the examples' submenu, if any
  QMenu *Menu = nullptr;            // the chart's child, made on first use
  QMenu *Recent = nullptr;          // Menu's
};
