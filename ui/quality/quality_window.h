// The window "Качество расписания": the rule's makespan, the lower bound
// with what gives it, the optimum with the time its proof took (searched
// in the background, with a busy indicator, a cancel, a stop that keeps the
// best found and a plot of how it goes), the gap, and each
// machine's busy and idle time and utilisation; and the optimal schedule's
// chart on request. Not modal: the main window goes on working beside it.
#pragma once

#include "known_quality.h"
#include "optimal_chart.h"
#include "optimum_search.h"
#include "rules_table.h"
#include "shop_model.h"

#include <QPointer>
#include <QWidget>

#include <string>

class ProgressPlot;
class QFormLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

class QualityWindow : public QWidget {
  Q_OBJECT

public:
  // Of model, as the main window shows it, loaded from bytes; known keeps
  // what the search finds, for the main chart's tooltip. Model, bytes and
  // known must outlive it.
  QualityWindow(const shop::ShopModel &model, const std::string &bytes,
                KnownQuality &known, QWidget *parent);

  // Shows and raises the window, and searches for the optimum unless it is
  // known or being searched for.
  void Open();
  // The main window shows other data: their figures, and while the window
  // is open, a new search.
  void ModelChanged();

  [[nodiscard]] OptimumSearch &Search() { return Searcher; }
  [[nodiscard]] const RulesTable *RulesSideBySide() const { return Rules; }
  // The last chart opened, while it is open.
  [[nodiscard]] OptimalChart *Chart() const { return Optimal; }

protected:
  void closeEvent(QCloseEvent *event) override;

private:
  void ShowFigures();
  void StartSearch();
  void CancelSearch();
  // Ends the search, keeping the best schedule it found, not proven.
  void StopSearch();
  // A better schedule while the search runs: known, and in the chart.
  void ShowBetter(const shop::Optimum &best);
  void ShowProgress(double seconds, shop::Time best, shop::Time bound);
  void ShowFound(const shop::Optimum &optimum);
  void ShowFailed(const QString &why);
  // The optimum's label, the gap and the buttons as things stand.
  void ShowOptimum(const QString &text);
  void ShowChart();
  void ShowRuleChart(shop::RuleKind rule);

  const shop::ShopModel &ShopModel;
  const std::string &Bytes;
  KnownQuality &Known;
  OptimumSearch Searcher;
  QLabel *Makespan;
  QLabel *Bound;
  QLabel *KnownBounds; // what the data file says, where it says anything
  QFormLayout *Form;
  QLabel *Optimum;
  QProgressBar *Busy;
  QLabel *Gap;
  QTableWidget *Machines;
  QPushButton *SearchButton;
  QPushButton *ChartButton;
  QPushButton *StopButton;
  ProgressPlot *Plot;
  QPointer<OptimalChart> Optimal;
  RulesTable *Rules;
};
