// The search for the optimum of the shown data in a child process: the
// program itself with --optimal on a private copy of the bytes the shown
// model was loaded from, whatever the file on disk holds by then, so that
// the window stays responsive, a search can be cancelled at any moment, and
// a crash of the solver costs nothing but its answer.
#pragma once

#include "optimum.h"
#include "shop_model.h"

#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QString>

#include <memory>
#include <string>

class QTemporaryFile;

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

  // Searches for the optimum of model, loaded from bytes, a search that
  // runs cancelled first. Ends with Found or Failed, never within this call.
  void Start(const shop::ShopModel &model, const std::string &bytes);
  // Ends a search that runs, with neither signal.
  void Cancel();
  [[nodiscard]] bool Running() const { return Child != nullptr; }

signals:
  // The best schedule found, checked against the data it was searched for,
  // proven optimal or not; Seconds is the search's time in the window.
  void Found(const shop::Optimum &optimum);
  // Why there is none: a line, then the details.
  void Failed(const QString &why);

private:
  void Finished(int status, QProcess::ExitStatus how);
  void Fail(const QString &why);

  QProcess *Child = nullptr; // a child object, deleted later: it may be
                             // the one that signals
  std::unique_ptr<QTemporaryFile> Data;
  shop::Instance Searched; // what is searched, to check the answer
  QElapsedTimer Clock;
};
