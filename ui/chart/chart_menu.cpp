/*
 * Offers a chart's commands as a context menu and as keyboard shortcuts, and passes each choice on
 * as a signal instead of carrying it out. The constructor makes the actions in menu order, keeps
 * them in Entries and puts those with a command on the chart's window, so the keys work before any
 * menu exists. ShowMenu builds the menu from Entries when first asked and refreshes the recent
 * files each time. Menu and keys share the same actions, so the functions that enable or check an
 * entry act on both.
 */
#include "chart_menu.h"

#include "document/recent_files.h"
#include "sys/program_path.h"
#include "ui_texts.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QSignalBlocker>
#include <QWidget>

#include <filesystem>
#include <system_error>

namespace {

using ui::Text;

// Qt's standard keys for a command, with those it has always had where the
// platform's standard lacks them.
QList<QKeySequence> Keys(QKeySequence::StandardKey standard,
                         const QList<QKeySequence> &kept) {
  // The platform's keys stay in front, as a menu shows an action's first shortcut. Where the
  // platform has none for SaveAs, say, the kept Ctrl+Shift+S is the only one.
  QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
  for (const QKeySequence &key : kept) {
    if (!keys.contains(key)) {
      keys.append(key);
    }
  }
  return keys;
}

} // namespace

// The chart must already be in its window, because AddAction puts each action on the window the
// chart has at that moment. The order of the calls below is the order of the menu. Entries made
// only for the rule's chart are tested for null, directly or through one of their group, before
// they are used later.
ChartMenu::ChartMenu(ChartKind kind, QWidget *chart)
    : QObject(chart), Chart(chart), Serves(kind) {
  const bool rule = kind == ChartKind::Rule;
  if (rule) {
    AddAction(ui::texts::OpenFile,
              Keys(QKeySequence::Open, {QKeySequence(Qt::CTRL | Qt::Key_O)}),
              &ChartMenu::OpenAsked);
    // No command of its own: its submenu's entries are.
    RecentEntry = new QAction(Text(ui::texts::RecentFiles), this);
    // Appended directly, not through AddAction, so it has no shortcut and is not on the window.
    // ShowMenu gives it its submenu.
    Entries.append(RecentEntry);
    ExamplesEntry = new QAction(Text(ui::texts::Examples), this);
    Entries.append(ExamplesEntry);
    AddAction(ui::texts::PasteData,
              Keys(QKeySequence::Paste, {QKeySequence(Qt::CTRL | Qt::Key_V)}),
              &ChartMenu::PasteAsked);
    AddSeparator();
  }
  AddAction(ui::texts::CopyChart,
            Keys(QKeySequence::Copy, {QKeySequence(Qt::CTRL | Qt::Key_C)}),
            &ChartMenu::CopyAsked);
  AddAction(ui::texts::SaveChartAs,
            Keys(QKeySequence::Save, {QKeySequence(Qt::CTRL | Qt::Key_S)}),
            &ChartMenu::SaveAsked);
  AddAction(ui::texts::PrintChart,
            Keys(QKeySequence::Print, {QKeySequence(Qt::CTRL | Qt::Key_P)}),
            &ChartMenu::PrintAsked);
  AddSeparator();
  AddAction(ui::texts::SaveScheduleAs,
            Keys(QKeySequence::SaveAs,
                 {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}),
            &ChartMenu::SaveScheduleAsked);
  AddSeparator();
  ReadableEntry = AddAction(ui::texts::ReadableView,
                            {QKeySequence(Qt::CTRL | Qt::Key_G)}, {});
  ReadableEntry->setCheckable(true);
  // Connected to triggered, which only the user's choice emits; setChecked, as ShowReadable calls
  // it, does not.
  connect(ReadableEntry, &QAction::triggered, this, &ChartMenu::ReadableAsked);
  // Plus and Equal share a key on many keyboards, so the Equal forms zoom in without Shift.
  AddAction(ui::texts::ZoomIn,
            Keys(QKeySequence::ZoomIn,
                 {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal),
                  QKeySequence(Qt::CTRL | Qt::Key_Equal)}),
            &ChartMenu::ZoomInAsked);
  AddAction(ui::texts::ZoomOut,
            Keys(QKeySequence::ZoomOut, {QKeySequence(Qt::Key_Minus)}),
            &ChartMenu::ZoomOutAsked);
  AddAction(ui::texts::FitToWindow, {QKeySequence(Qt::CTRL | Qt::Key_0)},
            &ChartMenu::FitAsked);
  if (!rule) {
    QAction *common = AddAction(ui::texts::CommonTimeScale,
                                {QKeySequence(Qt::CTRL | Qt::Key_L)}, {});
    common->setCheckable(true);
    // Checked before the connection is made, so the starting state is not reported as a change.
    common->setChecked(true);
    connect(common, &QAction::toggled, this, &ChartMenu::CommonScaleAsked);
  }
  AddSeparator();
  if (rule) {
    // This entry and the six after it are kept in members for EnableEditing to switch.
    Earlier = AddAction(ui::texts::MoveEarlier,
                        {QKeySequence(Qt::ALT | Qt::Key_Left)},
                        &ChartMenu::MoveEarlierAsked);
    Later =
        AddAction(ui::texts::MoveLater, {QKeySequence(Qt::ALT | Qt::Key_Right)},
                  &ChartMenu::MoveLaterAsked);
    Pin = AddAction(ui::texts::PinStart, {}, &ChartMenu::PinAsked);
    Undo = AddAction(ui::texts::UndoEdit, {QKeySequence(Qt::CTRL | Qt::Key_Z)},
                     &ChartMenu::UndoAsked);
    Redo = AddAction(ui::texts::RedoEdit,
                     {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                     &ChartMenu::RedoAsked);
    Back = AddAction(ui::texts::BackToRule, {}, &ChartMenu::BackToRuleAsked);
    Improve = AddAction(ui::texts::ImprovePlan, {}, &ChartMenu::ImproveAsked);
    AddAction(ui::texts::SavePlanAs, {}, &ChartMenu::SavePlanAsked);
    AddAction(ui::texts::OpenPlan, {}, &ChartMenu::OpenPlanAsked);
    // Nothing is chosen or edited yet. A disabled action's shortcut does nothing either, so the
    // keys are off along with the entries. Saving and opening a plan stay enabled.
    EnableEditing(false, false, false, false);
    AddSeparator();
  }
  // The rule's own chart, whose data may change: its steps, its critical
  // path, how good it is, and reading the data again.
  if (rule) {
    AddAction(ui::texts::ShowSteps, {QKeySequence(Qt::CTRL | Qt::Key_T)},
              &ChartMenu::StepsAsked);
    QAction *criticalPath = AddAction(ui::texts::ShowCriticalPath,
                                      {QKeySequence(Qt::CTRL | Qt::Key_K)}, {});
    criticalPath->setCheckable(true);
    // toggled reports a change made by code as well as one by the user, and brings the new state
    // with it.
    connect(criticalPath, &QAction::toggled, this,
            &ChartMenu::CriticalPathShown);
    AddAction(ui::texts::ScheduleQuality, {QKeySequence(Qt::CTRL | Qt::Key_I)},
              &ChartMenu::QualityAsked);
    AddSeparator();
    Reload = AddAction(ui::texts::ReloadData,
                       Keys(QKeySequence::Refresh, {QKeySequence(Qt::Key_F5)}),
                       &ChartMenu::ReloadAsked);
    AddSeparator();
  }
  // The inner call joins Close's keys with Ctrl+Q and Ctrl+W, the outer one puts Quit's in front,
  // and a key found in both is listed once.
  AddAction(
      ui::texts::CloseWindow,
      Keys(QKeySequence::Quit,
           Keys(QKeySequence::Close, {QKeySequence(Qt::CTRL | Qt::Key_Q),
                                      QKeySequence(Qt::CTRL | Qt::Key_W)})),
      &ChartMenu::CloseAsked);

  // With this policy the widget emits the signal below instead of handling the menu event itself.
  // The signal's point is in the chart's coordinates, while popup wants the screen's.
  Chart->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Chart, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &at) { ShowMenu(Chart->mapToGlobal(at)); });
}

// Makes an action owned by this object and adds it to the menu's entries. asked may be null, and
// then the caller connects the returned action itself.
QAction *ChartMenu::AddAction(const char *text,
                              const QList<QKeySequence> &shortcuts,
                              void (ChartMenu::*asked)()) {
  auto *action = new QAction(Text(text), this);
  action->setShortcuts(shortcuts);
  // A checkable command tells its state by its own signal instead.
  if (asked) {
    connect(action, &QAction::triggered, this, asked);
  }
  // On the window, so that the keys work wherever its focus is.
  Chart->window()->addAction(action);
  Entries.append(action);
  return action;
}

void ChartMenu::ShowMenu(const QPoint &where) {
  // Built once, on first use. The menu does not own the entries, which belong to this object, but
  // it does own both submenus.
  if (!Menu) {
    Menu = new QMenu(Chart);
    if (RecentEntry) {
      Recent = new QMenu(Menu);
      RecentEntry->setMenu(Recent);
      auto *examples = new QMenu(Menu);
      ExamplesEntry->setMenu(examples);
      // Filled this once, so ExamplesFolder has to be set before the menu is first shown, and
      // example files added afterwards do not appear.
      FillExamples(*examples);
    }
    for (QAction *entry : Entries) {
      // A null entry stands for a separator.
      if (entry) {
        Menu->addAction(entry);
      } else {
        Menu->addSeparator();
      }
    }
  }
  if (RecentEntry) {
    FillRecent();
  }
  // popup returns at once, without waiting for a choice.
  Menu->popup(where);
}

void ChartMenu::FillRecent() {
  // Clearing also deletes the old entries, as they belong to this submenu alone.
  Recent->clear();
  for (const std::string &path : RecentFiles::List()) {
    // An ampersand in a name is no shortcut's mark.
    QString name = ui::PathText(path);
    // "R&D.txt" becomes "R&&D.txt", which the menu shows as "R&D.txt". The signal carries the
    // untouched path, copied into the handler because the list is gone by the time of the click.
    name.replace(u'&', QStringLiteral("&&"));
    Recent->addAction(name, this, [this, path] { emit RecentAsked(path); });
  }
  RecentEntry->setEnabled(!Recent->isEmpty());
}

void ChartMenu::EnableEditing(bool chosen, bool undo, bool redo, bool edited) {
  // The seven entries are made together, so a null Earlier means that this chart has none of them.
  if (!Earlier) {
    return;
  }
  Earlier->setEnabled(chosen);
  Later->setEnabled(chosen);
  Pin->setEnabled(chosen);
  Undo->setEnabled(undo);
  Redo->setEnabled(redo);
  Back->setEnabled(edited);
  Improve->setEnabled(edited);
}

void ChartMenu::FillExamples(QMenu &examples) {
  std::error_code error;
  // Without a folder of its own the menu looks beside the real executable: for /opt/app/bin/x in
  // /opt/app/bin/examples. error can be set only on that way; if it is, the loop adds nothing and
  // the entry ends up disabled.
  const std::filesystem::path folder =
      !ExamplesFolder.empty()
          ? std::filesystem::path(ExamplesFolder)
          : std::filesystem::path(
                shop::RealProgramPath(shop::SelfExecutable, error))
                    .parent_path() /
                "examples";
  for (const auto &example : ui::texts::ExampleFiles) {
    const std::string path = (folder / example.File).string();
    // Taking the error code keeps is_regular_file from throwing; a file that cannot be examined is
    // left out like a missing one.
    std::error_code missing;
    if (!error && std::filesystem::is_regular_file(path, missing)) {
      examples.addAction(Text(example.Title), this,
                         [this, path] { emit ExampleAsked(path); });
    }
  }
  ExamplesEntry->setEnabled(!examples.isEmpty());
}

void ChartMenu::EnableReload(bool enabled) {
  // Null on every chart but the rule's, where the call then does nothing.
  if (Reload) {
    Reload->setEnabled(enabled);
  }
}

void ChartMenu::ShowReadable(bool readable) {
  // Not a choice of the user's: nothing asked, nothing kept.
  const QSignalBlocker quiet(ReadableEntry);
  ReadableEntry->setChecked(readable);
}
