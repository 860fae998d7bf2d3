// The local search from a plan by hand, its pinned operations kept at their
// pins, run by the solver's module in a child process of its own that the
// window's event loop watches: the window stays free, the search is ended
// at once when it is no longer wanted, and a crash costs nothing but its
// answer. The plan it answers is checked by the one checker, and against
// the pins, before anyone sees it.
#pragma once

#include "optimum.h"
#include "shop_model.h"
#include "solver_child.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <vector>

class QSocketNotifier;

class PlanImprovement : public QObject {
  Q_OBJECT

public:
  explicit PlanImprovement(QObject *parent = nullptr);
  ~PlanImprovement() override;
  PlanImprovement(const PlanImprovement &) = delete;
  PlanImprovement &operator=(const PlanImprovement &) = delete;

  // How long the search runs; tests shorten it.
  static inline double TimeLimitSeconds = 5;
  // What the child runs: the solver module's search unless a test stands
  // in for it.
  static inline shop::SolveFunction Solve = nullptr;

  // Searches from plan (the data with the plan's schedule), keeping each
  // operation pinned (pins: a start or -1 each, in the operations' order)
  // where it is; a search that runs is cancelled first. Ends with one
  // signal, never within this call.
  void Start(const shop::ShopModel &plan, const std::vector<shop::Time> &pins);
  // Ends a search that runs, with no signal.
  void Cancel();
  [[nodiscard]] bool Running() const { return Child.Running(); }

signals:
  // A shorter plan, checked, its pinned operations at their pins: the
  // starts of the operations, in their order.
  void Found(const std::vector<shop::Time> &starts, shop::Time makespan);
  // None shorter than the plan's own makespan.
  void NothingShorter();
  // Why there is no answer: a line, then the details.
  void Failed(const QString &why);

private:
  void Read();
  // The child's descriptor and time no longer watched.
  void Unwatch();
  // The child's answer, once it wrote all of it.
  void Answer();
  void Fail(const QString &why);

  shop::SolverChild Child;
  QSocketNotifier *Notifier = nullptr; // Child's, while it runs
  QTimer Deadline;
  shop::Instance Searched;
  std::vector<shop::Time> Pins;
  shop::Time Makespan = 0; // the plan's, to beat
};
