#include "optimum_search.h"

#include "formats/format.h"
#include "messages.h"
#include "plan_check.h"
#include "printout.h"
#include "schedule_table.h"
#include "ui_texts.h"

#include <QTemporaryFile>
#include <QTimer>

#include <string>
#include <string_view>

OptimumSearch::OptimumSearch(QObject *parent) : QObject(parent) {}

// A child still searching is killed and waited for.
OptimumSearch::~OptimumSearch() { Cancel(); }

void OptimumSearch::Start(const shop::ShopModel &model,
                          const std::string &bytes) {
  Cancel();
  Searched = model.Shop;
  Data = std::make_unique<QTemporaryFile>();
  // Private (owner only) and removed with the object.
  if (!Data->open() ||
      Data->write(bytes.data(), static_cast<qint64>(bytes.size())) !=
          static_cast<qint64>(bytes.size()) ||
      !Data->flush()) {
    const QString why =
        ui::Text(ui::texts::SearchNotStarted) + u'\n' + Data->errorString();
    Data.reset();
    // After this call, as every answer.
    QTimer::singleShot(0, this, [this, why] { emit Failed(why); });
    return;
  }
  Child = new QProcess(this);
  connect(Child, &QProcess::finished, this, &OptimumSearch::Finished);
  connect(Child, &QProcess::errorOccurred, this,
          [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) {
              Fail(ui::Text(ui::texts::SearchNotStarted) + u'\n' +
                   Child->errorString());
            }
          });
  Clock.start();
  // The bytes as the window read them: in the model's format.
  const std::string_view format = shop::FormatName(model.SourceFormat);
  QStringList arguments{
      QStringLiteral("--optimal"), QStringLiteral("--format"),
      QString::fromUtf8(format.data(), static_cast<qsizetype>(format.size()))};
  if (!model.InstanceName.empty()) {
    arguments << QStringLiteral("--instance")
              << QString::fromStdString(model.InstanceName);
  }
  Child->start(Program, arguments << Data->fileName());
}

void OptimumSearch::Cancel() {
  if (Child) {
    Child->disconnect(this);
    Child->kill();
    Child->waitForFinished();
    Child->deleteLater();
    Child = nullptr;
  }
  Data.reset();
}

void OptimumSearch::Fail(const QString &why) {
  Cancel();
  emit Failed(why);
}

void OptimumSearch::Finished(int status, QProcess::ExitStatus how) {
  const std::string output = Child->readAllStandardOutput().toStdString();
  const QString errors =
      QString::fromUtf8(Child->readAllStandardError()).trimmed();
  if (how == QProcess::CrashExit) {
    Fail(ui::Text(ui::texts::SearchCrashed) + u'\n' + Child->errorString());
    return;
  }
  if (status != 0 && status != shop::StatusNotProven) {
    Fail(errors);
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
  Cancel();
  emit Found(optimum);
}
