#include "optimum_search.h"

#include "formats/format.h"
#include "lower_bound.h"
#include "messages.h"
#include "plan_check.h"
#include "printout.h"
#include "schedule_table.h"
#include "sys/parent_death.h"
#include "sys/terminal_text.h"
#include "ui_texts.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>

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
  RuleMakespan = shop::LatestFinish(shop::ScheduleRows(model));
  Child = new QProcess(this);
  const pid_t window = ::getpid();
  Child->setChildProcessModifier([window] { shop::EndWithParent(window); });
  connect(Child, &QProcess::finished, this, &OptimumSearch::Finished);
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
      QStringLiteral("--optimal"), QStringLiteral("--time-limit"),
      QString::number(TimeLimitSeconds), QStringLiteral("--format"),
      QString::fromUtf8(format.data(), static_cast<qsizetype>(format.size()))};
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
  const QString errors =
      QString::fromUtf8(Child->readAllStandardError()).trimmed();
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
  // What it claims, as what it schedules, is checked.
  if (const shop::LoadError fault =
          shop::ClaimFault(optimum, LowerBound, RuleMakespan)) {
    Fail(QString::fromStdString(shop::messages::TextAndReason(*fault)));
    return;
  }
  Cancel();
  emit Found(optimum);
}
