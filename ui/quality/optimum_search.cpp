#include "optimum_search.h"

#include "formats/format.h"
#include "lower_bound.h"
#include "messages.h"
#include "plan_check.h"
#include "printout.h"
#include "schedule_table.h"
#include "search_progress.h"
#include "sys/parent_death.h"
#include "sys/terminal_text.h"
#include "ui_texts.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>

OptimumSearch::OptimumSearch(QObject *parent) : QObject(parent) {
  Deadline.setSingleShot(true);
  connect(&Deadline, &QTimer::timeout, this,
          [this] { Fail(ui::Text(shop::messages::SolverOverTime)); });
}

// A child still searching is killed and waited for.
OptimumSearch::~OptimumSearch() { Cancel(); }

void OptimumSearch::Start(const shop::ShopModel &model,
                          const std::string &bytes) {
  Cancel();
  Searched = model.Shop;
  LowerBound = shop::ComputeLowerBound(model.Shop).Value;
  Best = {};
  Best.Rows = shop::ScheduleRows(model);
  RuleMakespan = shop::LatestFinish(Best.Rows);
  Best.Makespan = RuleMakespan;
  Best.Floor = LowerBound;
  Errors.clear();
  Unfinished.clear();
  Child = new QProcess(this);
  const pid_t window = ::getpid();
  Child->setChildProcessModifier([window] { shop::EndWithParent(window); });
  connect(Child, &QProcess::finished, this, &OptimumSearch::Finished);
  connect(Child, &QProcess::readyReadStandardError, this,
          [this] { ReadErrors(false); });
  connect(Child, &QProcess::errorOccurred, this,
          [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) {
              Fail(NotStarted());
            }
          });
  Clock.start();
  // The bytes as the window read them, in the model's format, on its
  // standard input: no copy is left behind for anyone, however the window
  // ends.
  const std::string_view format = shop::FormatName(model.SourceFormat);
  QStringList arguments{
      QStringLiteral("--optimal"),
      QStringLiteral("--time-limit"),
      QString::number(TimeLimitSeconds),
      QStringLiteral("--format"),
      QString::fromUtf8(format.data(), static_cast<qsizetype>(format.size())),
      QStringLiteral("--machine-progress")};
  if (!model.InstanceName.empty()) {
    arguments << QStringLiteral("--instance")
              << QString::fromStdString(model.InstanceName);
  }
  Child->start(Program, arguments << QStringLiteral("-"));
  Child->write(bytes.data(), static_cast<qint64>(bytes.size()));
  Child->closeWriteChannel();
  // The solver keeps to the limit itself, and the child ends it should it
  // not: a grace second for each.
  Deadline.start(static_cast<int>(std::ceil((TimeLimitSeconds + 2) * 1000)));
}

void OptimumSearch::Cancel() {
  Deadline.stop();
  if (Child) {
    Child->disconnect(this);
    Child->kill();
    Child->waitForFinished();
    Child->deleteLater();
    Child = nullptr;
  }
}

shop::Optimum OptimumSearch::Stop() {
  Cancel();
  Best.Seconds = static_cast<double>(Clock.elapsed()) / 1000;
  return Best;
}

bool OptimumSearch::ReadErrors(bool ended) {
  Unfinished += Child->readAllStandardError().toStdString();
  if (ended && !Unfinished.empty() && Unfinished.back() != '\n') {
    Unfinished += '\n'; // its last line, not ended
  }
  std::size_t begin = 0;
  for (std::size_t end = Unfinished.find('\n'); end != std::string::npos;
       begin = end + 1, end = Unfinished.find('\n', begin)) {
    const std::string_view line(Unfinished.data() + begin, end - begin);
    if (const std::optional<shop::SolverProgress> progress =
            shop::ReadProgressRecord(line, Searched.Operations.size())) {
      if (!Take(*progress)) {
        return false;
      }
    } else {
      Errors.append(line) += '\n';
    }
  }
  Unfinished.erase(0, begin);
  return true;
}

bool OptimumSearch::Take(const shop::SolverProgress &progress) {
  bool improved = false;
  if (!progress.Starts.empty()) {
    // Every start within the rule's makespan, or it is no better schedule:
    // no sum below overflows.
    for (const shop::Time start : progress.Starts) {
      if (start < 0 || start > RuleMakespan) {
        Fail(ui::Text(shop::messages::SolverScheduleInfeasible));
        return false;
      }
    }
    shop::Optimum better;
    better.Rows = shop::RowsOfStarts(Searched, progress.Starts);
    if (const std::vector<shop::PlanProblem> problems =
            shop::CheckPlan(Searched, shop::PlanOf(better.Rows));
        !problems.empty()) {
      Fail(ui::Text(shop::messages::SolverScheduleInfeasible) + u'\n' +
           QString::fromStdString(
               shop::messages::PlanProblemLine(problems.front())));
      return false;
    }
    better.Makespan = shop::LatestFinish(better.Rows);
    if (const shop::LoadError fault =
            shop::ClaimFault(better, LowerBound, RuleMakespan)) {
      Fail(QString::fromStdString(shop::messages::TextAndReason(*fault)));
      return false;
    }
    if (better.Makespan < Best.Makespan) {
      better.Floor = Best.Floor;
      better.Seconds = progress.Seconds;
      Best = std::move(better);
      improved = true;
    }
  }
  // The bound as far as it can hold: never past the best schedule at hand,
  // never below what is known without the search.
  Best.Floor = std::clamp(std::max(Best.Floor, progress.Bound), LowerBound,
                          Best.Makespan);
  if (improved) {
    emit Improved(Best);
  }
  emit Progressed(progress.Seconds, Best.Makespan, Best.Floor);
  return true;
}

void OptimumSearch::Fail(const QString &why) {
  Cancel();
  emit Failed(why);
}

QString OptimumSearch::NotStarted() {
  // Qt's own reason is English: the system's, in the user's language.
  QString why = ui::Text(ui::texts::SearchNotStarted) + u'\n' + Program;
  const QByteArray path = QFile::encodeName(Program);
  if (::access(path.constData(), X_OK) != 0) {
    why += QStringLiteral(": ") +
           QString::fromStdString(shop::SystemText(std::strerror(errno)));
  }
  return why;
}

void OptimumSearch::Finished(int status, QProcess::ExitStatus how) {
  const std::string output = Child->readAllStandardOutput().toStdString();
  if (!ReadErrors(true)) {
    return;
  }
  const QString errors = QString::fromStdString(Errors).trimmed();
  if (how == QProcess::CrashExit) {
    // On a crash, Qt gives the signal's number for the status.
    Fail(ui::Text(ui::texts::SearchCrashed) + u'\n' +
         QString::fromStdString(shop::messages::SolverKilledBy(status)));
    return;
  }
  if (status != 0 && status != shop::StatusNotProven) {
    Fail(errors.isEmpty() ? ui::Text(ui::texts::SearchCrashed) + u'\n' +
                                ui::Text(ui::texts::SearchEndedWith).arg(status)
                          : errors);
    return;
  }
  // The child's schedule is checked as any other: against the data the
  // window shows, which it was given.
  const shop::Plan plan = shop::ReadPlan(output);
  std::vector<shop::PlanProblem> problems = plan.Unreadable;
  if (problems.empty()) {
    problems = shop::CheckPlan(Searched, plan.Rows);
  }
  if (!problems.empty()) {
    Fail(ui::Text(shop::messages::SolverScheduleInfeasible) + u'\n' +
         QString::fromStdString(
             shop::messages::PlanProblemLine(problems.front())));
    return;
  }
  shop::Optimum optimum;
  for (const shop::PlanRow &row : plan.Rows) {
    optimum.Rows.push_back(row.Operation);
  }
  optimum.Makespan = shop::LatestFinish(optimum.Rows);
  optimum.Proven = status == 0;
  optimum.Seconds = static_cast<double>(Clock.elapsed()) / 1000;
  // What it claims, as what it schedules, is checked: a proven optimum is
  // no longer than any schedule it reported, nor below the bound it did.
  if (const shop::LoadError fault =
          shop::ClaimFault(optimum, optimum.Proven ? Best.Floor : LowerBound,
                           RuleMakespan, Best.Makespan)) {
    Fail(QString::fromStdString(shop::messages::TextAndReason(*fault)));
    return;
  }
  if (!optimum.Proven && Best.Makespan < optimum.Makespan) {
    optimum.Rows = Best.Rows; // the better of what it reported
    optimum.Makespan = Best.Makespan;
  }
  optimum.Floor = optimum.Proven ? optimum.Makespan
                                 : std::min(Best.Floor, optimum.Makespan);
  Cancel();
  emit Found(optimum);
}
