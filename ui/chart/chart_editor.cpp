/*
 * Keeps a hand-edited schedule beside the rule's and puts one of the two on the chart. Mouse
 * events reach it through an event filter and menu commands through signals; both end in an
 * EditedPlan, which accepts or refuses the change. An accepted change cancels any running search
 * and goes to Update, which brings the chart, the banner and the menu into line and emits Changed.
 * Choice, Dragged and the pins name operations by their index in the shop, so they hold only for
 * the data they were made on.
 */
#include "chart_editor.h"

#include "chart_commands.h"
#include "chart_menu.h"
#include "chart_view.h"
#include "desktop/message_box.h"
#include "messages.h"
#include "plan_check.h"
#include "plan_improvement.h"
#include "schedule_table.h"
#include "sys/file_reader.h"
#include "sys/terminal_text.h"
#include "ui_texts.h"

#include <QApplication>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QStringList>
#include <QToolTip>

#include <string>
#include <utility>
#include <vector>

namespace {

using ui::Text;

// An operation as the chart's options name it: its machine and start.
shop::ScheduledOperation Named(const shop::ShopModel &model, std::uint32_t op) {
  const shop::Operation &operation = model.Shop.Operations[op];
  const shop::Time start = model.Schedule.Starts[op];
  return {shop::PartOf(model.Shop, op) + 1, operation.Step,
          operation.Machine + 1, start, start + operation.Duration};
}

// Zero counts as positive: -5 gives "−5", with a true minus sign, and 0 gives "+0".
QString Signed(shop::Time difference) {
  return difference < 0 ? QStringLiteral("−%1").arg(-difference)
                        : QStringLiteral("+%1").arg(difference);
}

} // namespace

ChartEditor::ChartEditor(ChartView *chart, const shop::ShopModel &rule,
                         ChartCommands *commands, QWidget *window,
                         const ChartRemarks &inner)
    : QObject(chart), Chart(chart), Inner(inner), Rule(rule),
      Commands(commands), Window(window) {
  // The filter sees the chart's mouse events before the chart does, which lets a drag be held back
  // from it.
  Chart->installEventFilter(this);
}

bool ChartEditor::OfTheRule() const { return !Plan() && Inner.OfTheRule(); }

QStringList ChartEditor::Summary() const { return Inner.Summary(); }

QStringList ChartEditor::Bar(const shop::ScheduledOperation &operation) const {
  QStringList lines = Inner.Bar(operation);
  // The pin is looked up only while a plan is shown, which also guarantees that Current exists.
  if (const std::optional<std::uint32_t> op =
          shop::OperationAt(Rule.Shop, operation.Part, operation.Step);
      op && Plan()) {
    if (const std::optional<shop::Time> pin = Current->Editing.PinOf(*op)) {
      lines << Text(ui::texts::PinnedAt).arg(*pin);
    }
  }
  return lines;
}

void ChartEditor::Serve(ChartMenu &menu) {
  // Kept so that Update can set which of the menu's commands are enabled.
  Menu = &menu;
  connect(&menu, &ChartMenu::MoveEarlierAsked, this,
          [this] { MoveChosen(-1); });
  connect(&menu, &ChartMenu::MoveLaterAsked, this, [this] { MoveChosen(1); });
  connect(&menu, &ChartMenu::PinAsked, this, &ChartEditor::AskPin);
  connect(&menu, &ChartMenu::UndoAsked, this, &ChartEditor::Undo);
  connect(&menu, &ChartMenu::RedoAsked, this, &ChartEditor::Redo);
  connect(&menu, &ChartMenu::BackToRuleAsked, this, &ChartEditor::BackToRule);
  connect(&menu, &ChartMenu::ImproveAsked, this, &ChartEditor::Improve);
  connect(&menu, &ChartMenu::SavePlanAsked, this, &ChartEditor::SavePlan);
  connect(&menu, &ChartMenu::OpenPlanAsked, this, &ChartEditor::AskOpenPlan);
}

// Null without an edit, and also when there is nothing left to undo; Current stays in that case,
// so Redo still works. An opened plan has nothing to undo at first, so FromFile is what makes it
// show.
const shop::ShopModel *ChartEditor::Plan() const {
  // Every change undone: the rule's own again, though it can be redone.
  return Current && (FromFile || Current->Editing.CanUndo()) ? &Current->Model
                                                             : nullptr;
}

// Banner may be read whenever there is a plan, because Update makes it before it emits Changed.
QString ChartEditor::Line() const {
  return Plan() ? Banner->text() : QString();
}

// Making the edit does not yet show a plan, since Plan() also wants something to undo. A mere drag
// preview can therefore call this.
ChartEditor::Edit &ChartEditor::Editing() {
  if (!Current) {
    Current = std::make_unique<Edit>(Rule);
  }
  return *Current;
}

void ChartEditor::Decorate(ChartOptions &options) const {
  const shop::ShopModel &shown = Chart->Model();
  if (Choice) {
    options.Selected = Named(shown, *Choice);
  }
  if (Plan()) {
    for (const std::uint32_t op : Current->Editing.Changed()) {
      options.Marked.push_back(Named(shown, op));
    }
    for (std::uint32_t op = 0; op < shown.Shop.Operations.size(); ++op) {
      if (Current->Editing.PinOf(op)) {
        options.Pinned.push_back(Named(shown, op));
      }
    }
  }
  if (Dragged && Dragged->Moving) {
    const shop::Operation &op = shown.Shop.Operations[Dragged->Op];
    const shop::Timetable &schedule = shown.Schedule;
    std::vector<std::uint32_t> others;
    // Dragged->Position counts the machine's operations without the dragged one, so that one is
    // left out here too.
    for (const std::uint32_t each : schedule.OnMachine(op.Machine)) {
      if (each != Dragged->Op) {
        others.push_back(each);
      }
    }
    // The line between the neighbours it would go between.
    shop::Time at = 0;
    // With others A and B, position 1 puts the line at B's start and position 2 at B's end. With
    // no others it stays at 0.
    if (Dragged->Position < others.size()) {
      at = schedule.Starts[others[Dragged->Position]];
    } else if (!others.empty()) {
      at = schedule.Starts[others.back()] +
           shown.Shop.Operations[others.back()].Duration;
    }
    // An outcome without a makespan is a refusal, and the preview then says so instead of giving a
    // length.
    options.Preview = ChartOptions::DropPreview{
        op.Machine, at,
        Dragged->Outcome.Makespan
            ? Text(ui::texts::DropMakespan).arg(*Dragged->Outcome.Makespan)
            : Text(ui::texts::DropRefused)};
  }
}

void ChartEditor::Lay(QRect area) {
  if (Banner && Banner->isVisible()) {
    const int height = Banner->sizeHint().height();
    // QRect's bottom() is its last row, hence the + 1: in an area of rows 0 to 599 a banner 20
    // high starts at 580, and the chart keeps rows 0 to 579.
    Banner->setGeometry(area.left(), area.bottom() + 1 - height, area.width(),
                        height);
    area.setBottom(area.bottom() - height);
  }
  Chart->setGeometry(area);
}

void ChartEditor::Choose(std::optional<std::uint32_t> op) {
  Choice = op;
  Update();
}

// The common end of moves, pins and accepted offers. A refusal leaves the plan and the unsaved
// mark alone and only shows its reason where the pointer was last noted.
bool ChartEditor::Took(const shop::EditedPlan::Outcome &outcome) {
  LastRefusal = QString::fromStdString(outcome.Refusal);
  if (!outcome.Makespan) {
    QToolTip::showText(Chart->mapToGlobal(Pointer), LastRefusal, Chart);
    return false;
  }
  IsUnsaved = true;
  // Before Update, which asks Improving() to decide whether the banner mentions a search.
  StopImproving();
  Update();
  return true;
}

bool ChartEditor::MoveChosen(int step) {
  if (!Choice) {
    return false;
  }
  const shop::EditedPlan &plan = Editing().Editing;
  const auto machine = Rule.Shop.Operations[*Choice].Machine;
  // Signed on purpose: a step of -1 from position 0 gives -1, which the test below catches; as an
  // unsigned number it would wrap to a huge position. At either end of the machine nothing happens
  // and no reason is shown.
  const auto position =
      static_cast<std::ptrdiff_t>(plan.PositionOf(*Choice)) + step;
  if (position < 0 ||
      position >= std::ssize(plan.Schedule().OnMachine(machine))) {
    return false;
  }
  return Move(*Choice, static_cast<std::size_t>(position));
}

bool ChartEditor::Move(std::uint32_t op, std::size_t position) {
  return Took(Editing().Editing.Move(op, position));
}

void ChartEditor::Undo() {
  // Undoing back to the rule's schedule still sets the mark, but Unsaved() also asks for a plan,
  // so nobody is asked to save the rule's own.
  if (Current && Current->Editing.Undo()) {
    IsUnsaved = true;
    StopImproving();
    Update();
  }
}

void ChartEditor::Redo() {
  if (Current && Current->Editing.Redo()) {
    IsUnsaved = true;
    StopImproving();
    Update();
  }
}

void ChartEditor::BackToRule() {
  // Goes first, as Offer reads Current when it begins and the next line drops it.
  StopImproving();
  // The undo history and the pins go with it. Choice may stay, since the rule's schedule has the
  // same operations under the same indexes.
  Current.reset();
  FromFile = false;
  IsUnsaved = false;
  Update();
}

bool ChartEditor::PinChosen(std::optional<shop::Time> start) {
  if (!Choice) {
    return false;
  }
  const shop::EditedPlan::Outcome outcome =
      Editing().Editing.Pin(*Choice, start);
  // Handled here and not in Took, which would show a tooltip: a pin is typed in a dialog, so its
  // refusal gets a box.
  if (!outcome.Makespan) {
    LastRefusal = QString::fromStdString(outcome.Refusal);
    ShowWarning(Text(ui::texts::EditRefusedCaption), LastRefusal, {});
    return false;
  }
  return Took(outcome);
}

void ChartEditor::AskPin() {
  if (!Choice) {
    return;
  }
  const shop::ShopModel &shown = Chart->Model();
  const shop::ScheduledOperation op = Named(shown, *Choice);
  const std::optional<shop::Time> pin =
      Current ? Current->Editing.PinOf(*Choice) : std::nullopt;
  QInputDialog dialog(Chart);
  dialog.setWindowTitle(Text(ui::texts::PinCaption));
  dialog.setLabelText(Text(ui::texts::PinPrompt).arg(op.Part).arg(op.Machine));
  // Proposes the present pin, or else the present start, so accepting the dialog unchanged pins
  // the operation where it stands.
  dialog.setTextValue(QString::number(pin.value_or(op.Start)));
  dialog.setOkButtonText(Text(ui::texts::DialogOk));
  dialog.setCancelButtonText(Text(ui::texts::DialogCancel));
  if (dialog.exec() != QDialog::Accepted) {
    return;
  }
  const QString typed = dialog.textValue().trimmed();
  // An emptied field means no pin: the operation is free again.
  if (typed.isEmpty()) {
    PinChosen(std::nullopt);
    return;
  }
  bool number = false;
  const qlonglong start = typed.toLongLong(&number);
  // Text that is no whole number, or one too large for the type, clears number. Negative starts
  // are turned away as well; Improve uses -1 for an operation without a pin.
  if (!number || start < 0) {
    ShowWarning(Text(ui::texts::EditRefusedCaption),
                Text(ui::texts::PinNotANumber), typed);
    return;
  }
  PinChosen(start);
}

void ChartEditor::Improve() {
  if (!Plan()) {
    return;
  }
  // Made and connected once, then used again, so that an answer is not delivered twice.
  if (!Improvement) {
    Improvement = new PlanImprovement(this);
    connect(Improvement, &PlanImprovement::Found, this, &ChartEditor::Offer);
    connect(Improvement, &PlanImprovement::NothingShorter, this,
            &ChartEditor::NothingShorter);
    connect(Improvement, &PlanImprovement::Failed, this,
            [this](const QString &why) {
              Update();
              // The first line of the reason is the box's text and the rest its detail: "a\nb\nc"
              // gives "a" and "b\nc".
              ShowWarning(Text(ui::texts::ImprovePlan),
                          why.section(u'\n', 0, 0), why.section(u'\n', 1));
            });
  }
  // One entry for each operation, in index order, with -1 for a free one.
  std::vector<shop::Time> pins;
  for (std::uint32_t op = 0; op < Rule.Shop.Operations.size(); ++op) {
    pins.push_back(Current->Editing.PinOf(op).value_or(-1));
  }
  // Current->Model already holds the edited schedule, as Update copies it there after each change.
  // The Update that follows adds the note of a running search to the banner.
  Improvement->Start(Current->Model, pins);
  Update();
}

bool ChartEditor::Improving() const {
  return Improvement && Improvement->Running();
}

void ChartEditor::StopImproving() {
  // Counted even when no search was ever made, because Offer compares this number to learn whether
  // the plan changed while its box was open.
  ++Changes;
  if (Improvement) {
    Improvement->Cancel();
  }
}

void ChartEditor::Offer(const std::vector<shop::Time> &starts,
                        shop::Time makespan) {
  // Renews the banner, whose note of a search depends on Improving(), before the box opens.
  Update();
  // Read just before the box, whose event loop can let other changes in.
  const std::uint64_t asked = Changes;
  bool pinned = false;
  // One pin is enough for the detail to be shown, so the loop stops at the first.
  for (std::uint32_t op = 0; op < starts.size() && !pinned; ++op) {
    pinned = Current->Editing.PinOf(op).has_value();
  }
  const bool accepted =
      AskQuestion(Text(ui::texts::ImprovePlan),
                  Text(ui::texts::ImprovedPlan)
                      .arg(makespan)
                      .arg(Plan()->Schedule.Makespan),
                  pinned ? Text(ui::texts::ImprovedDetail) : QString(),
                  Text(ui::texts::AcceptImproved), Text(ui::texts::KeepMine));
  // The plan may have changed while the box was up (the data's file
  // followed): the offer was for the plan as it was.
  if (accepted && asked == Changes && Plan()) {
    // Goes through Took like a change by hand, so it marks the plan unsaved and can be refused
    // with a reason.
    Took(Current->Editing.Reorder(starts));
  }
}

void ChartEditor::NothingShorter() {
  Update();
  ShowMessageBox({QMessageBox::Information,
                  Text(ui::texts::ImprovePlan),
                  Text(ui::texts::NothingShorter)
                      .arg(Plan() ? Plan()->Schedule.Makespan : 0),
                  {}});
}

bool ChartEditor::SavePlan() {
  const std::optional<QString> name =
      Commands->AskPlanFile(QFileDialog::AcceptSave);
  return name && SavePlanAs(*name);
}

bool ChartEditor::SavePlanAs(const QString &name) {
  // The commands write the model on the chart, which is this plan while one is shown. The mark is
  // cleared only after a write that succeeded; a cancelled or failed one leaves the plan unsaved.
  if (!Commands->SaveScheduleAs(name, ScheduleFormat::Csv)) {
    return false;
  }
  IsUnsaved = false;
  return true;
}

void ChartEditor::AskOpenPlan() {
  if (const std::optional<QString> name =
          Commands->AskPlanFile(QFileDialog::AcceptOpen)) {
    OpenPlan(*name);
  }
}

bool ChartEditor::OpenPlan(const QString &name) {
  const std::string path = QFile::encodeName(name).toStdString();
  std::string text;
  // Chunks are gathered into text first and checked as a whole; when reading fails, what was
  // gathered is dropped and the present plan stays.
  if (const std::error_code fault = shop::ReadFileChunks(
          path, shop::Pipes::Read, [&text](std::string_view chunk) {
            text += chunk;
            return true;
          })) {
    ShowWarning(Text(ui::texts::OpenPlanCaption),
                Text(shop::messages::PlanNotRead),
                name + u'\n' + QString::fromStdString(shop::FaultText(fault)));
    return false;
  }
  // Tried on a copy of the rule's model, so a faulty file changes nothing that is shown.
  shop::ShopModel model = Rule;
  const shop::PlanFaults faults = shop::TakePlan(model, text);
  if (faults.Count > 0) {
    QStringList lines{name};
    for (const shop::PlanProblem &problem : faults.Shown) {
      lines << QString::fromStdString(shop::messages::PlanProblemLine(problem));
    }
    const auto shown = static_cast<std::int64_t>(faults.Shown.size());
    // Count covers all the faults and Shown only those listed: with 12 counted and 10 listed, the
    // last line tells of 2 more.
    if (faults.Count > shown) {
      lines << QString::fromStdString(
          shop::messages::PlanMoreProblems(faults.Count - shown));
    }
    ShowWarning(Text(ui::texts::OpenPlanCaption),
                Text(ui::texts::PlanNotForData), lines.join(u'\n'));
    return false;
  }
  StopImproving();
  // A new Edit replaces the old one whole, so the earlier plan's changes can no longer be undone.
  Current = std::make_unique<Edit>(model);
  FromFile = true;
  IsUnsaved = false;
  Choice.reset();
  Update();
  return true;
}

void ChartEditor::Forget() {
  StopImproving();
  Current.reset();
  FromFile = false;
  IsUnsaved = false;
  // Both hold indexes into the old data and must go before Update, whose Changed has the chart
  // drawn again; Decorate would look them up in the new data.
  Choice.reset();
  Dragged.reset();
  Update();
}

bool ChartEditor::MayClose() {
  if (!Unsaved()) {
    return true;
  }
  switch (AskChoice(
      Text(ui::texts::UnsavedPlanCaption), Text(ui::texts::UnsavedPlan),
      Text(ui::texts::UnsavedPlanDetail), Text(ui::texts::DialogSave),
      Text(ui::texts::DialogDiscard), Text(ui::texts::DialogCancel))) {
  case BoxChoice::Proceed:
    // A save that is cancelled or fails gives false, so the window stays open and the changes are
    // not lost.
    return SavePlan();
  case BoxChoice::Discard:
    return true;
  case BoxChoice::Cancel:
    break;
  }
  return false;
}

void ChartEditor::Preview(int x) {
  const shop::EditedPlan &plan = Editing().Editing;
  const shop::Timetable &schedule = plan.Schedule();
  const shop::Time at = Chart->TimeAt(x);
  // Before every other operation of the machine whose middle is past the
  // pointer.
  std::size_t position = 0;
  const auto machine = Rule.Shop.Operations[Dragged->Op].Machine;
  for (const std::uint32_t each : schedule.OnMachine(machine)) {
    // Compares doubled values, so an odd duration loses no half: an operation from 10 lasting 5
    // has its middle at 12.5, and the pointer at 13 is past it (25 < 26) but at 12 is not (25 < 24
    // fails).
    if (each != Dragged->Op &&
        2 * schedule.Starts[each] + Rule.Shop.Operations[each].Duration <
            2 * at) {
      ++position;
    }
  }
  // Skips the trial while the pointer stays within one position. Moving is false on the first
  // call, so that one always goes on, even for position 0.
  if (Dragged->Moving && position == Dragged->Position) {
    return;
  }
  Dragged->Moving = true;
  Dragged->Position = position;
  // Only tried, not done: the plan changes when the button is released. Hence just Changed is
  // emitted at the end and not the whole Update.
  Dragged->Outcome = plan.TryMove(Dragged->Op, position);
  if (Dragged->Outcome.Makespan) {
    QToolTip::hideText();
  } else {
    QToolTip::showText(Chart->mapToGlobal(Pointer),
                       QString::fromStdString(Dragged->Outcome.Refusal), Chart);
  }
  emit Changed();
}

bool ChartEditor::eventFilter(QObject *watched, QEvent *event) {
  if (watched != Chart) {
    return false;
  }
  switch (event->type()) {
  case QEvent::MouseButtonPress: {
    const auto *mouse = static_cast<QMouseEvent *>(event);
    Pointer = mouse->position().toPoint();
    const std::optional<std::size_t> op = Chart->OperationAt(Pointer);
    // Any button chooses the operation under the pointer, and a press on an empty place clears the
    // choice. Only the left button can begin a drag.
    Choose(op ? std::optional(static_cast<std::uint32_t>(*op)) : std::nullopt);
    if (op && mouse->button() == Qt::LeftButton) {
      Dragged = Drag{static_cast<std::uint32_t>(*op), Pointer, false, 0, {}};
    }
    // The chart still gets the press.
    return false;
  }
  case QEvent::MouseMove: {
    const auto *mouse = static_cast<QMouseEvent *>(event);
    // A drag starts once the pointer has gone the system's drag distance from the press, so a
    // shaky click moves nothing. After that the distance no longer counts, and the pointer may
    // come back near its start.
    if (Dragged && (mouse->buttons() & Qt::LeftButton) &&
        (Dragged->Moving ||
         (mouse->position().toPoint() - Dragged->From).manhattanLength() >=
             QApplication::startDragDistance())) {
      Pointer = mouse->position().toPoint();
      Preview(Pointer.x());
      return true;
    }
    return false;
  }
  case QEvent::MouseButtonRelease: {
    if (!Dragged) {
      return false;
    }
    // Emptied before Move, whose Update emits Changed: Decorate would otherwise still draw the
    // drop preview.
    const Drag drag = *std::exchange(Dragged, std::nullopt);
    if (drag.Moving) {
      if (drag.Outcome.Makespan) {
        Move(drag.Op, drag.Position);
      } else {
        LastRefusal = QString::fromStdString(drag.Outcome.Refusal);
      }
      // A refused drop has not gone through Update, so this is what takes its preview off the
      // chart.
      emit Changed();
    }
    // The end of a real drag is kept from the chart; the release of a plain click goes through to
    // it.
    return drag.Moving;
  }
  default:
    return false;
  }
}

void ChartEditor::Update() {
  const shop::ShopModel *plan = Plan();
  // plan points at Current->Model, so the schedule copied here is what the chart and the banner
  // below use. The copy is made even when no plan is shown.
  if (Current) {
    Current->Model.Schedule = Current->Editing.Schedule();
  }
  Chart->Show(plan ? *plan : Rule);
  // The line is made when first wanted: most windows never show one.
  if (plan && !Banner) {
    Banner = new QLabel(Window);
    Banner->setContentsMargins(6, 3, 6, 3);
  }
  if (plan) {
    const shop::Time makespan = plan->Schedule.Makespan;
    const shop::Time rule = Rule.Schedule.Makespan;
    // The last number is the plan's makespan less the rule's: 95 against 100 reads "−5", a shorter
    // plan.
    Banner->setText(Text(ui::texts::EditedLine)
                        .arg(makespan)
                        .arg(rule)
                        .arg(Signed(makespan - rule)) +
                    (Improving() ? Text(ui::texts::ImprovingLine) : QString()));
  }
  // The layout is redone only when the banner appears or goes. Visibility is set first, because
  // Lay gives the banner room only if it is visible.
  if (Banner && Banner->isVisible() != (plan != nullptr)) {
    Banner->setVisible(plan != nullptr);
    Lay(Window->rect());
  }
  if (Menu) {
    // Redo is passed on its own and not tied to a plan being shown, as it must work after every
    // change was undone.
    Menu->EnableEditing(Choice.has_value(),
                        Current && Current->Editing.CanUndo(),
                        Current && Current->Editing.CanRedo(), plan != nullptr);
  }
  // Last, so that whoever listens finds the chart, the banner and the menu already up to date.
  emit Changed();
}
