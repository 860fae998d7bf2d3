#include "steps_window.h"

#include "chart/chart_tooltips.h"
#include "chart/chart_view.h"
#include "ui_texts.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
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

QString ReasonWords(const shop::TraceRow &choice) {
  switch (shop::ReasonOf(choice)) {
  case shop::ChoiceReason::HigherKey:
    return Text(ui::texts::HigherKey).arg(choice.Key);
  case shop::ChoiceReason::ShorterOperation:
    return Text(ui::texts::ShorterOperation);
  case shop::ChoiceReason::LowerNumber:
  case shop::ChoiceReason::Alone: // never a choice
    break;
  }
  return Text(ui::texts::LowerNumber);
}

} // namespace

StepsWindow::StepsWindow(const shop::ShopModel &model, QWidget *parent)
    : QWidget(parent, Qt::Window), Model(model),
      View(new ChartView(model, this)), Words(new QLabel(this)),
      First(AddStepAction(ui::texts::FirstStep, Qt::Key_Home)),
      Previous(AddStepAction(ui::texts::PreviousStep, Qt::Key_Left)),
      Next(AddStepAction(ui::texts::NextStep, Qt::Key_Right)),
      Last(AddStepAction(ui::texts::LastStep, Qt::Key_End)) {
  setWindowTitle(Text(ui::texts::StepsCaption));
  connect(First, &QAction::triggered, this, [this] { ShowStep(0); });
  connect(Previous, &QAction::triggered, this,
          [this] { ShowStep(Current - 1); });
  connect(Next, &QAction::triggered, this, [this] { ShowStep(Current + 1); });
  connect(Last, &QAction::triggered, this,
          [this] { ShowStep(Times.size() - 1); });

  View->setMinimumSize(SmallestChart);
  Words->setTextFormat(Qt::PlainText);
  Words->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto *buttons = new QHBoxLayout;
  for (QAction *action : {First, Previous, Next, Last}) {
    auto *button = new QToolButton(this);
    button->setDefaultAction(action);
    // The keys are the window's: no button takes the arrows for itself.
    button->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(button);
  }
  buttons->addStretch();
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(View, 1);
  layout->addWidget(Words);
  layout->addLayout(buttons);
  resize(InitialSize);
  Retrace();
}

QAction *StepsWindow::AddStepAction(const char *text, Qt::Key key) {
  auto *action = new QAction(Text(text), this);
  action->setShortcut(QKeySequence(key));
  addAction(action);
  return action;
}

void StepsWindow::Retrace() {
  Trace = shop::TraceOf(Model);
  Times = shop::EventTimes(Trace);
  ShowStep(0);
}

void StepsWindow::ShowStep(std::size_t step) {
  // Back from the first step wraps to the largest size_t: the last.
  Current = Times.empty() ? 0 : std::min(step, Times.size() - 1);
  First->setEnabled(Current > 0);
  Previous->setEnabled(Current > 0);
  Next->setEnabled(Current + 1 < Times.size());
  Last->setEnabled(Current + 1 < Times.size());
  Tell();
  ChartOptions then;
  then.Now = Times.empty() ? 0 : Times[Current];
  View->SetOptions(std::move(then));
}

QString StepsWindow::Description() const { return Words->text(); }

void StepsWindow::Tell() {
  if (Times.empty()) {
    Words->setText(Text(ui::texts::NoOperations));
    return;
  }
  const shop::Time now = Times[Current];
  QStringList lines{
      Text(ui::texts::StepTime).arg(now).arg(Current + 1).arg(Times.size())};
  const std::vector<std::vector<const shop::TraceRow *>> queues =
      shop::QueuesAfter(Trace, now);
  const shop::Timetable &schedule = Model.Schedule;
  for (std::int32_t k = 0; k < schedule.MachineCount(); ++k) {
    if (schedule.OnMachine(k).empty()) {
      continue;
    }
    QStringList waiting;
    for (const shop::TraceRow *part : queues[static_cast<std::size_t>(k) + 1]) {
      waiting << Text(ui::texts::WaitingPart)
                     .arg(Numbered(part->Part, Model.Shop.PartNames),
                          QString::number(part->Key),
                          QString::number(part->Duration));
    }
    lines << Text(ui::texts::MachineQueue)
                 .arg(Numbered(k + 1, Model.Shop.MachineNames),
                      waiting.isEmpty()
                          ? Text(ui::texts::EmptyQueue)
                          : waiting.join(Text(ui::texts::OperationSeparator)));
  }
  if (const shop::TraceRow *choice = shop::LastChoice(Trace, now)) {
    lines << Text(ui::texts::LastChoice)
                 .arg(QString::number(choice->Time),
                      Numbered(choice->Machine, Model.Shop.MachineNames),
                      Numbered(choice->Part, Model.Shop.PartNames),
                      Numbered(choice->Rival, Model.Shop.PartNames))
          << Text(ui::texts::ChoiceReason).arg(ReasonWords(*choice));
  } else {
    lines << Text(ui::texts::NoChoiceYet);
  }
  Words->setText(lines.join(u'\n'));
}
