/*
 * Replays a schedule event time by event time, in a chart and in words, and can quiz the user on
 * the choices made. Retrace schedules the model by the rule shown into Ruled and derives Trace,
 * Times and Quiz from it, in that order. ShowStep then sets Current, from which the step actions,
 * the words and the chart follow. In guess mode Ask takes over: it puts the chart just before the
 * next decision, and Answer judges the guess and asks again. Trace, Times and Quiz must belong to
 * the same rule, so they are replaced together.
 */
#include "steps_window.h"

#include "chart/chart_tooltips.h"
#include "chart/chart_view.h"
#include "rule_comparison.h"
#include "rule_words.h"
#include "ui_texts.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

using ui::Text;

// Room for a chart of a few rows and its queues below.
constexpr QSize InitialSize(860, 640);
constexpr QSize SmallestChart(320, 160);

// Plain text, so that a name from the data holding "<" is shown as written and not read as markup.
QLabel *WordsLabel(QWidget *parent) {
  auto *label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setWordWrap(true);
  return label;
}

} // namespace

// Members are built in the order the class declares them: Ruled before View, which is handed it,
// and GuessPanel before the labels that are its children. View gets Ruled just this once, so
// Retrace refills that same object instead of making another.
StepsWindow::StepsWindow(const shop::ShopModel &model, QWidget *parent)
    : QWidget(parent, Qt::Window), Model(model),
      View(new ChartView(Ruled, this)), Words(WordsLabel(this)),
      Rules(new QComboBox(this)),
      First(AddStepAction(ui::texts::FirstStep, Qt::Key_Home)),
      Previous(AddStepAction(ui::texts::PreviousStep, Qt::Key_Left)),
      Next(AddStepAction(ui::texts::NextStep, Qt::Key_Right)),
      Last(AddStepAction(ui::texts::LastStep, Qt::Key_End)),
      GuessAction(AddStepAction(ui::texts::GuessMode, Qt::Key_G)),
      GuessPanel(new QWidget(this)), Asked(WordsLabel(GuessPanel)),
      Parts(new QHBoxLayout), Told(WordsLabel(GuessPanel)),
      Tally(WordsLabel(GuessPanel)) {
  setWindowTitle(Text(ui::texts::StepsCaption));
  connect(First, &QAction::triggered, this, [this] { ShowStep(0); });
  connect(Previous, &QAction::triggered, this,
          [this] { ShowStep(Current - 1); });
  connect(Next, &QAction::triggered, this, [this] { ShowStep(Current + 1); });
  // With no steps the subtraction wraps to the largest size_t; ShowStep tests for empty Times
  // first and stays at 0.
  connect(Last, &QAction::triggered, this,
          [this] { ShowStep(Times.size() - 1); });

  View->setMinimumSize(SmallestChart);
  // The main chart's tooltips, with the rule's title.
  View->Describe(nullptr, this);
  auto *buttons = new QHBoxLayout;
  for (QAction *action : {First, Previous, Next, Last}) {
    auto *button = new QToolButton(this);
    button->setDefaultAction(action);
    // The keys are the window's: no button takes the arrows for itself.
    button->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(button);
  }
  buttons->addStretch();
  // Entries go in the order of AllRules, so an entry's index is also its rule's index there.
  for (const shop::RuleKind rule : shop::AllRules) {
    Rules->addItem(RuleTitle(rule));
  }
  Rules->setFocusPolicy(Qt::NoFocus);
  // activated comes from the user's choice and not from setCurrentIndex, so ShowRule can set the
  // box without being called again.
  connect(Rules, &QComboBox::activated, this, [this](int index) {
    ShowRule(shop::AllRules[static_cast<std::size_t>(index)]);
  });
  buttons->addWidget(new QLabel(Text(ui::texts::StepsRule), this));
  buttons->addWidget(Rules);
  GuessAction->setCheckable(true);
  connect(GuessAction, &QAction::toggled, this, &StepsWindow::Guess);
  auto *guessButton = new QToolButton(this);
  guessButton->setDefaultAction(GuessAction);
  guessButton->setFocusPolicy(Qt::NoFocus);
  buttons->addWidget(guessButton);
  for (int digit = 1; digit <= 9; ++digit) {
    auto *answer = new QAction(this);
    // Digit 3 gives Qt::Key_3. Parts numbered 10 and above have no key and are answered by their
    // buttons.
    answer->setShortcut(QKeySequence(Qt::Key_0 + digit));
    answer->setEnabled(false);
    // The button is looked up at the key press, as Ask makes new ones for each question; a digit
    // with no such part waiting does nothing.
    connect(answer, &QAction::triggered, this, [this, digit] {
      for (QPushButton *button : GuessButtons()) {
        if (button->property("part").toInt() == digit) {
          button->click();
          // The click has run Answer and then Ask, which replaces the buttons, so the list being
          // walked is out of date.
          return;
        }
      }
    });
    addAction(answer);
    Answers.push_back(answer);
  }

  auto *guess = new QVBoxLayout(GuessPanel);
  guess->setContentsMargins(0, 0, 0, 0);
  // The verdict on the last guess stands above the next question, since both show at once.
  guess->addWidget(Told);
  guess->addWidget(Asked);
  guess->addLayout(Parts);
  guess->addWidget(Tally);
  GuessPanel->hide();

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(View, 1);
  layout->addWidget(Words);
  layout->addWidget(GuessPanel);
  layout->addLayout(buttons);
  resize(InitialSize);
  // Comes last because it writes to the chart, the labels and the actions made above.
  Retrace();
}

// Runs from the constructor's initializer list, before later members exist, so it must not touch
// them. Adding the action to the window makes its key work whichever child has the focus.
QAction *StepsWindow::AddStepAction(const char *text, Qt::Key key) {
  auto *action = new QAction(Text(text), this);
  action->setShortcut(QKeySequence(key));
  addAction(action);
  return action;
}

void StepsWindow::Retrace() {
  // A rule that cannot schedule the data leaves nothing to show.
  (void)shop::ScheduledBy(Model, Shown, Ruled);
  // Each of these needs the one before: the trace reads the new schedule, the times and the quiz
  // read the trace. ShowStep comes after the quiz because the words for rules other than Program
  // ask it for the last decision. A new quiz also starts the score again.
  Trace = shop::TraceOf(Ruled, Shown);
  Times = shop::EventTimes(Trace);
  Quiz.emplace(Ruled.Shop, Trace, Shown);
  View->Redraw();
  ShowStep(0);
  // The first question replaces the first step just shown.
  if (Guessing) {
    Ask();
  }
}

void StepsWindow::ShowRule(shop::RuleKind rule) {
  Shown = rule;
  // Keeps the box in step when the rule is set by a caller and not by the box itself.
  Rules->setCurrentIndex(static_cast<int>(
      std::find(std::begin(shop::AllRules), std::end(shop::AllRules), rule) -
      std::begin(shop::AllRules)));
  Retrace();
}

void StepsWindow::ShowStep(std::size_t step) {
  // Back from the first step wraps to the largest size_t: the last.
  Current = Times.empty() ? 0 : std::min(step, Times.size() - 1);
  // Reads Current, as Tell does, so both follow the clamping. With 5 times, a step of 5 from the
  // last one has become 4 by now.
  EnableSteps();
  Tell();
  ChartOptions then;
  then.Now = Times.empty() ? 0 : Times[Current];
  View->SetOptions(std::move(then));
}

void StepsWindow::EnableSteps() {
  // While guessing, the questions lead the way.
  for (QAction *action : {First, Previous}) {
    action->setEnabled(!Guessing && Current > 0);
  }
  for (QAction *action : {Next, Last}) {
    // Written as a sum because size() - 1 would wrap for empty Times: 0 + 1 < 0 is false, and both
    // actions stay off.
    action->setEnabled(!Guessing && Current + 1 < Times.size());
  }
}

QString StepsWindow::Description() const { return Words->text(); }

QStringList StepsWindow::Summary() const { return {RuleTitle(Shown)}; }

QStringList
StepsWindow::Bar(const shop::ScheduledOperation & /*operation*/) const {
  return {};
}

void StepsWindow::Tell() {
  if (Times.empty()) {
    Words->setText(Text(ui::texts::NoOperations));
    return;
  }
  const shop::Time now = Times[Current];
  // Steps count from 0 inside and from 1 in the words: Current 0 of 5 reads as 1 of 5.
  QStringList lines{
      Text(ui::texts::StepTime).arg(now).arg(Current + 1).arg(Times.size())};
  const std::vector<std::vector<const shop::TraceRow *>> queues =
      shop::QueuesAfter(Trace, now);
  // What each machine runs once everything at now has happened.
  std::vector<const shop::TraceRow *> running(queues.size());
  // Replays the trace up to now, keeping for each machine the start still in force. The pointers
  // lead into Trace and last only until it is replaced.
  for (const shop::TraceRow &row : Trace) {
    // Relies on Trace being in order of time.
    if (row.Time > now) {
      break;
    }
    // A part joining a queue does not change what the machine runs; a start sets it, and any other
    // event clears it. If a machine ends one part at 7 and starts another at 7, the end must come
    // first in Trace, or it would wipe out the new start.
    if (row.Event != shop::DispatchEventKind::Queued) {
      running[static_cast<std::size_t>(row.Machine)] =
          row.Event == shop::DispatchEventKind::Started ? &row : nullptr;
    }
  }
  const shop::Timetable &schedule = Ruled.Schedule;
  for (std::int32_t k = 0; k < schedule.MachineCount(); ++k) {
    // A machine with no operations in the whole schedule gets no line.
    if (schedule.OnMachine(k).empty()) {
      continue;
    }
    // The timetable counts machines from 0, while the trace and the queues use their numbers from
    // 1: k = 0 is machine 1, in slot 1.
    const std::vector<const shop::TraceRow *> &queue =
        queues[static_cast<std::size_t>(k) + 1];
    QStringList waiting;
    QStringList arrivals;
    for (const shop::TraceRow *part : queue) {
      // One arg call with several strings fills the markers in a single pass, so a "%2" inside a
      // part's name is not taken for a marker.
      waiting << Text(ui::texts::WaitingSince)
                     .arg(PartName(part->Part), RuleFigure(Shown, *part),
                          QString::number(part->Time));
      arrivals << Text(arrivals.isEmpty() ? ui::texts::FirstArrival
                                          : ui::texts::LaterArrival)
                      .arg(PartName(part->Part), QString::number(part->Time));
    }
    const shop::TraceRow *runs = running[static_cast<std::size_t>(k) + 1];
    // A running part is free again at its start plus its duration: started at 3 for 4, it is shown
    // with 7.
    lines << Text(ui::texts::MachineLine)
                 .arg(MachineName(k + 1),
                      runs ? Text(ui::texts::MachineRunning)
                                 .arg(PartName(runs->Part),
                                      QString::number(runs->Time +
                                                      runs->Duration))
                           : Text(ui::texts::MachineFree),
                      waiting.isEmpty()
                          ? Text(ui::texts::EmptyQueue)
                          : Text(ui::texts::QueueOf)
                                .arg(waiting.join(
                                    Text(ui::texts::OperationSeparator))));
    if (queue.size() > 1) {
      // With two or more waiting, a line tells how the queue is to be read: the arrivals for
      // Program, one fixed text for other rules. Fifo has nothing to add and yields an empty
      // string, which is taken off again below.
      lines << (Shown == shop::RuleKind::Program
                    ? Text(ui::texts::ArrivalOrder)
                          .arg(arrivals.join(Text(ui::texts::ArrivalSeparator)))
                : Shown == shop::RuleKind::Fifo ? QString()
                                                : Text(ui::texts::WholeQueue));
      if (lines.back().isEmpty()) {
        lines.removeLast();
      }
    }
  }
  lines << LastChoiceLines(now);
  Words->setText(lines.join(u'\n'));
}

QStringList StepsWindow::LastChoiceLines(shop::Time now) const {
  // This program's rule decides as parts join a queue; the others as a
  // machine starts one of those waiting.
  if (Shown == shop::RuleKind::Program) {
    const shop::TraceRow *choice = shop::LastChoice(Trace, now);
    if (!choice) {
      return {Text(ui::texts::NoChoiceYet)};
    }
    return {Text(ui::texts::LastChoice)
                .arg(QString::number(choice->Time),
                     MachineName(choice->Machine), PartName(choice->Part),
                     PartName(choice->Rival)),
            Text(ui::texts::ChoiceReason)
                .arg(ReasonWords(Shown, shop::ReasonOf(*choice), *choice))};
  }
  const shop::Decision *decision = Quiz->LastBy(now);
  if (!decision) {
    return {Text(ui::texts::NoChoiceYet)};
  }
  const shop::TraceRow *chosen = nullptr;
  const shop::TraceRow *next = nullptr;
  // Finds the queued rows of the part taken and of its rival, since ReasonWords and Why work on
  // those and not on the start. Both pointers are used unchecked below, so a decision's Waiting
  // must hold both parts.
  for (const shop::TraceRow *waiting : decision->Waiting) {
    if (waiting->Part == decision->Started->Part) {
      chosen = waiting;
    } else if (waiting->Part == decision->Started->Rival) {
      next = waiting;
    }
  }
  return {Text(ui::texts::LastChoice)
              .arg(QString::number(decision->Started->Time),
                   MachineName(decision->Started->Machine),
                   PartName(chosen->Part), PartName(next->Part)),
          Text(ui::texts::ChoiceReason)
              .arg(ReasonWords(Shown, Quiz->Why(*chosen, *next), *chosen))};
}

void StepsWindow::Guess(bool on) {
  // The action's own toggle comes back here.
  if (GuessAction->isChecked() != on) {
    // This emits toggled, which calls Guess again with the action now agreeing; that inner call
    // does the work, and the outer one must return or it would be done twice.
    GuessAction->setChecked(on);
    return;
  }
  // Set before Ask or ShowStep, whose EnableSteps reads it.
  Guessing = on;
  for (QAction *answer : Answers) {
    answer->setEnabled(on);
  }
  if (!on) {
    setWindowTitle(Text(ui::texts::StepsCaption));
  }
  GuessPanel->setVisible(on);
  // The words tell the outcome of the choice at the current time, so they are hidden while it is
  // being asked.
  Words->setVisible(!on);
  Quiz.emplace(Ruled.Shop, Trace, Shown);
  Told->clear();
  if (on) {
    Ask();
  } else {
    // Stays at the step of the last question, but draws it with what happened at that time and
    // frees the step actions.
    ShowStep(Current);
  }
}

void StepsWindow::Ask() {
  // takeAt gives null once the layout is empty. The stretch at the end has no widget, and deleting
  // null does nothing.
  while (QLayoutItem *item = Parts->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  Tally->setText(Text(ui::texts::GuessScore)
                     .arg(Quiz->RightGuesses())
                     .arg(Quiz->Guessed()));
  setWindowTitle(Text(ui::texts::GuessCaption)
                     .arg(Text(ui::texts::StepsCaption), Tally->text()));
  if (Quiz->Done()) {
    // A count of 0 means the schedule had no choice to ask about, as opposed to a quiz answered to
    // its end.
    Asked->setText(Quiz->Count() == 0 ? Text(ui::texts::GuessNone)
                                      : Text(ui::texts::GuessDone)
                                            .arg(Quiz->RightGuesses())
                                            .arg(Quiz->Count()));
    ShowStep(Times.size() - 1);
    return;
  }
  const shop::Decision &decision = Quiz->Current();
  // Also gives the step to stand on: with Times 0, 3, 7 and a decision at 3, lower_bound below
  // finds step 1.
  const shop::Time at = decision.Started->Time;
  QStringList waiting;
  for (const shop::TraceRow *part : decision.Waiting) {
    auto *button =
        new QPushButton(Text(ui::texts::GuessPart).arg(part->Part), GuessPanel);
    button->setToolTip(Text(ui::texts::WaitingSince)
                           .arg(PartName(part->Part), RuleFigure(Shown, *part),
                                QString::number(part->Time)));
    // The digit keys find their button by this number, not by its text or place.
    button->setProperty("part", part->Part);
    button->setFocusPolicy(Qt::NoFocus);
    waiting << button->toolTip();
    const std::int32_t number = part->Part;
    connect(button, &QPushButton::clicked, this,
            [this, number] { Answer(number); });
    Parts->addWidget(button);
  }
  Parts->addStretch();
  Asked->setText(
      Text(ui::texts::GuessQuestion).arg(at).arg(decision.Started->Machine) +
      u'\n' + waiting.join(Text(ui::texts::OperationSeparator)));
  // The chart as it stands just before the machine chooses.
  Current = static_cast<std::size_t>(
      std::lower_bound(Times.begin(), Times.end(), at) - Times.begin());
  EnableSteps();
  Tell();
  ChartOptions then;
  then.Now = at;
  // Leaves the decision itself out of the picture; ShowStep does not set this.
  then.BeforeNow = true;
  View->SetOptions(std::move(then));
}

void StepsWindow::Answer(std::int32_t part) {
  // Read before Guess, after which Current() may be another decision.
  const std::int32_t machine = Quiz->Current().Started->Machine;
  const shop::GuessVerdict verdict = Quiz->Guess(part);
  // Chained arg calls fill the markers from the lowest up: machine, part taken, part guessed,
  // reason. The order of the calls must match the text.
  Told->setText(
      verdict.Right
          ? Text(ui::texts::GuessRight).arg(machine).arg(part)
          : Text(ui::texts::GuessWrong)
                .arg(machine)
                .arg(verdict.Chosen->Part)
                .arg(part)
                .arg(ReasonWords(Shown, verdict.Why, *verdict.Chosen)));
  Ask();
}

QString StepsWindow::PartName(std::int64_t part) const {
  return Numbered(part, Model.Shop.PartNames);
}

QString StepsWindow::MachineName(std::int64_t machine) const {
  return Numbered(machine, Model.Shop.MachineNames);
}

QString StepsWindow::Question() const { return Asked->text(); }
QString StepsWindow::Verdict() const { return Told->text(); }
QString StepsWindow::Score() const { return Tally->text(); }

// The cast gives null for the stretch, which has no widget, so it is skipped; the buttons come in
// the order Ask added them.
std::vector<QPushButton *> StepsWindow::GuessButtons() const {
  std::vector<QPushButton *> buttons;
  for (int i = 0; i < Parts->count(); ++i) {
    if (auto *button =
            qobject_cast<QPushButton *>(Parts->itemAt(i)->widget())) {
      buttons.push_back(button);
    }
  }
  return buttons;
}
