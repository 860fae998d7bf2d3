/*
 * Runs one search in a child process and turns its answer into a signal. Start hands the child its
 * input and keeps the instance, pins and makespan; the notifier then calls Read as data arrives,
 * and the last read leads to Answer, which checks the starts before it emits them. Deadline is the
 * other way out, through Fail. Both ways drop the notifier and the timer before they report.
 */
#include "plan_improvement.h"

#include "messages.h"
#include "plan_check.h"
#include "schedule_table.h"
#include "ui_texts.h"

#include <QSocketNotifier>

#include <cmath>

namespace {

QString TextOf(const shop::DataError &error) {
  return QString::fromStdString(shop::messages::TextAndReason(error));
}

} // namespace

PlanImprovement::PlanImprovement(QObject *parent) : QObject(parent) {
  Deadline.setSingleShot(true);
  connect(&Deadline, &QTimer::timeout, this,
          [this] { Fail(ui::Text(shop::messages::SolverOverTime)); });
}

PlanImprovement::~PlanImprovement() { Cancel(); }

void PlanImprovement::Start(const shop::ShopModel &plan,
                            const std::vector<shop::Time> &pins) {
  Cancel();
  shop::SolverInput input;
  shop::SolveFunction solve = Solve;
  shop::LoadError failed = shop::SolverInputOf(plan, TimeLimitSeconds, input);
  if (!failed && !solve) {
    failed = shop::LoadSolver(solve);
  }
  if (!failed) {
    input.Pins.assign(pins.begin(), pins.end());
    failed = Child.Start(solve, input);
  }
  if (failed) {
    // Told from the event loop, as every answer is.
    QTimer::singleShot(0, this,
                       [this, why = TextOf(*failed)] { emit Failed(why); });
    return;
  }
  // Answer judges the child's starts by these copies, so a plan changed during the search does not
  // shift what they are measured against.
  Searched = plan.Shop;
  Pins = pins;
  Makespan = plan.Schedule.Makespan;
  Notifier =
      new QSocketNotifier(Child.Descriptor(), QSocketNotifier::Read, this);
  connect(Notifier, &QSocketNotifier::activated, this, &PlanImprovement::Read);
  // The search keeps to its limit itself; a grace second, then it is ended.
  Deadline.start(static_cast<int>(std::ceil((TimeLimitSeconds + 1) * 1000)));
}

void PlanImprovement::Cancel() {
  // The watching stops before the child is ended, so neither the notifier nor the deadline reports
  // on a search given up.
  Unwatch();
  Child.Kill();
}

void PlanImprovement::Unwatch() {
  Deadline.stop();
  if (Notifier) {
    // Later: this may be within its own signal.
    Notifier->setEnabled(false);
    Notifier->deleteLater();
    Notifier = nullptr;
  }
}

void PlanImprovement::Read() {
  if (!Child.Read()) {
    Answer();
  }
}

void PlanImprovement::Answer() {
  Unwatch();
  shop::SolverOutput output;
  if (const shop::LoadError failed = Child.Finish(output)) {
    emit Failed(TextOf(*failed));
    return;
  }
  // The count is settled first: below, starts are paired with operations and pins by index.
  if (output.Starts.size() != Searched.Operations.size()) {
    emit Failed(ui::Text(shop::messages::SolverFailed));
    return;
  }
  const std::vector<shop::Time> starts(output.Starts.begin(),
                                       output.Starts.end());
  const std::vector<shop::ScheduledOperation> rows =
      shop::RowsOfStarts(Searched, starts);
  std::vector<shop::PlanProblem> problems =
      shop::CheckPlan(Searched, shop::PlanOf(rows));
  if (!problems.empty()) {
    emit Failed(ui::Text(shop::messages::SolverScheduleInfeasible) + u'\n' +
                QString::fromStdString(
                    shop::messages::PlanProblemLine(problems.front())));
    return;
  }
  // CheckPlan is given no pins, so they are compared here. A pin of -1 leaves its operation free;
  // a pin of 12 answered by a start of 13 refuses the whole plan.
  for (std::size_t op = 0; op < starts.size(); ++op) {
    if (Pins[op] >= 0 && starts[op] != Pins[op]) {
      emit Failed(ui::Text(shop::messages::SolverScheduleInfeasible));
      return;
    }
  }
  const shop::Time makespan = shop::LatestFinish(rows);
  // The makespan is worked out from the checked rows; an equal one, 40 against 40, counts as
  // nothing shorter.
  if (makespan < Makespan) {
    emit Found(starts, makespan);
  } else {
    emit NothingShorter();
  }
}

void PlanImprovement::Fail(const QString &why) {
  Cancel();
  emit Failed(why);
}
