// The search for the optimum of the shown data in a child process: the
// program itself with --optimal, given on its standard input the bytes the
// shown model was loaded from, whatever the file on disk holds by then, so
// that the window stays responsive, a search can be cancelled at any
// moment, and a crash of the solver costs nothing but its answer. The child
// ends with the window, and is ended when it runs past its time limit. Its
// progress comes as it goes (--machine-progress), every schedule it reports
// checked as its answer is.
#pragma once

#include "optimum.h"
#include "shop_model.h"

#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <string>
#include <string_view>

class OptimumSearch : public QObject {
  Q_OBJECT

public:
  explicit OptimumSearch(QObject *parent = nullptr);
  ~OptimumSearch() override;
  OptimumSearch(const OptimumSearch &) = delete;
  OptimumSearch &operator=(const OptimumSearch &) = delete;

  // The program the search runs: the running one's own file; tests that
  // are not the program name it.
  static inline QString Program = QStringLiteral("/proc/self/exe");
  // The child's --time-limit; tests shorten it.
  static inline double TimeLimitSeconds = 60;

  // Searches for the optimum of model, loaded from bytes, a search that
  // runs cancelled first. Ends with Found or Failed, never within this call.
  void Start(const shop::ShopModel &model, const std::string &bytes);
  // Ends a search that runs, with neither signal.
  void Cancel();
  // Ends a search that runs, with neither signal, and gives the best
  // schedule it reported (checked), or the rule's where it reported none:
  // not proven, between the bound it reported and its makespan.
  [[nodiscard]] shop::Optimum Stop();
  [[nodiscard]] bool Running() const { return Child != nullptr; }

signals:
  // The best schedule found, checked against the data it was searched for,
  // proven optimal or not; Seconds is the search's time in the window.
  void Found(const shop::Optimum &optimum);
  // Why there is none: a line, then the details.
  void Failed(const QString &why);
  // As it goes: the seconds since it began, the best schedule's makespan
  // and the bound, each checked; a better schedule, not proven, before.
  void Progressed(double seconds, shop::Time best, shop::Time bound);
  void Improved(const shop::Optimum &best);

private:
  void Finished(int status, QProcess::ExitStatus how);
  // The child's standard error as far as its lines are whole, all of it
  // once it ended: progress records told, any other line kept for Failed.
  // False when a record failed the search.
  bool ReadErrors(bool ended);
  bool Take(const shop::SolverProgress &progress);
  void Fail(const QString &why);
  // Why Program did not start, in the user's language.
  static QString NotStarted();

  QProcess *Child = nullptr; // a child object, deleted later: it may be
                             // the one that signals
  // What is searched, to check the answer: the instance, its lower bound
  // and the rule's makespan.
  shop::Instance Searched;
  shop::Time LowerBound = 0;
  shop::Time RuleMakespan = 0;
  shop::Optimum Best;     // checked; the rule's until a better came
  std::string Errors;     // the child's lines that were no records
  std::string Unfinished; // the start of its line not ended yet
  QElapsedTimer Clock;
  QTimer Deadline; // the time limit and its grace, kept by the window
};
