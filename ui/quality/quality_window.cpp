/*
 * Shows how good the shown schedule is and steers the background search for a better one. Searcher
 * reports by signals, and what it finds is put into Known, which the figures, the rules table and
 * the charts are then fed from. Changes of the search's state end in ShowOptimum, which sets the
 * buttons, the busy bar and the gap from Searcher and Known as they stand. Both must therefore be
 * up to date before it is called.
 */
#include "quality_window.h"

#include "chart/chart_tooltips.h"
#include "figure_tips.h"
#include "lower_bound.h"
#include "messages.h"
#include "optimal_chart.h"
#include "progress_plot.h"
#include "quality_report.h"
#include "schedule_table.h"
#include "steps/rule_words.h"
#include "ui_texts.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using ui::Text;

// The label has no parent here; it gets one when the form goes into the window's layout, and is
// deleted with the window.
QLabel *Figure(QFormLayout *form, const char *name) {
  auto *value = new QLabel;
  value->setTextInteractionFlags(Qt::TextSelectableByMouse);
  form->addRow(Text(name), value);
  return value;
}

} // namespace

// Model, bytes and known are held by reference, so a later change of the data is seen here without
// a copy, but the figures follow only when ModelChanged is called.
QualityWindow::QualityWindow(const shop::ShopModel &model,
                             const std::string &bytes, KnownQuality &known,
                             QWidget *parent)
    : QWidget(parent, Qt::Window), ShopModel(model), Bytes(bytes), Known(known),
      Searcher(this) {
  setWindowTitle(Text(ui::texts::QualityCaption));
  auto *form = new QFormLayout;
  Makespan = Figure(form, ui::texts::RuleMakespan);
  Bound = Figure(form, ui::texts::LowerBoundLabel);
  KnownBounds = Figure(form, ui::texts::KnownFromFileLabel);
  Form = form;
  Optimum = Figure(form, ui::texts::OptimumLabel);
  Optimum->setWordWrap(true);
  Busy = new QProgressBar;
  Busy->setRange(0, 0); // busy, with no measure of how far
  Busy->setTextVisible(false);
  form->addRow(QString(), Busy);
  Gap = Figure(form, ui::texts::GapLabel);

  Machines = new QTableWidget(0, 4);
  Machines->setHorizontalHeaderLabels(
      {Text(ui::texts::MachineColumn), Text(ui::texts::BusyColumn),
       Text(ui::texts::IdleColumn), Text(ui::texts::UtilisationColumn)});
  Machines->verticalHeader()->hide();
  Machines->horizontalHeaderItem(3)->setToolTip(
      Text(ui::texts::UtilisationHeaderTip));
  Machines->setSelectionMode(QAbstractItemView::NoSelection);
  Machines->setFocusPolicy(Qt::NoFocus);
  Machines->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

  SearchButton = new QPushButton;
  StopButton = new QPushButton(Text(ui::texts::StopSearch));
  ChartButton = new QPushButton(Text(ui::texts::ShowOptimal));
  Plot = new ProgressPlot;
  Plot->hide(); // until a search runs on (ShowProgress)
  connect(StopButton, &QPushButton::clicked, this, &QualityWindow::StopSearch);
  // One button for both: it asks Running() at the click, as ShowOptimum does when it chooses the
  // button's words.
  connect(SearchButton, &QPushButton::clicked, this,
          [this] { Searcher.Running() ? CancelSearch() : StartSearch(); });
  connect(ChartButton, &QPushButton::clicked, this, &QualityWindow::ShowChart);
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(SearchButton);
  buttons->addWidget(StopButton);
  buttons->addStretch();
  buttons->addWidget(ChartButton);

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(Plot);
  layout->addWidget(Machines);
  layout->addLayout(buttons);
  Rules = new RulesTable(ShopModel, this);
  connect(Rules, &RulesTable::ChartAsked, this, &QualityWindow::ShowRuleChart);
  layout->addWidget(Rules);

  connect(&Searcher, &OptimumSearch::Found, this, &QualityWindow::ShowFound);
  connect(&Searcher, &OptimumSearch::Failed, this, &QualityWindow::ShowFailed);
  connect(&Searcher, &OptimumSearch::Progressed, this,
          &QualityWindow::ShowProgress);
  connect(&Searcher, &OptimumSearch::Improved, this,
          &QualityWindow::ShowBetter);
  // Last, as it fills the labels, the table, the buttons and Rules, which must all exist by then.
  ShowFigures();
  resize(860, 760);
}

// A known schedule is enough to start no search, even one not proven, such as that kept by
// StopSearch; the search button then starts another.
void QualityWindow::Open() {
  show();
  raise();
  activateWindow();
  if (!Known.Optimum() && !Searcher.Running()) {
    StartSearch();
  }
}

void QualityWindow::ModelChanged() {
  // First, as the running search is for the data shown before: once cancelled it sends no more
  // signals, so no late answer lands among the new figures.
  Searcher.Cancel();
  Plot->Clear();
  Plot->hide();
  ShowFigures();
  // While the window is hidden no search is started; Open does it when the window is next asked
  // for.
  if (isVisible()) {
    StartSearch();
  }
}

void QualityWindow::closeEvent(QCloseEvent *event) {
  // Nobody looks for the answer any more.
  if (Searcher.Running()) {
    CancelSearch();
  }
  QWidget::closeEvent(event);
}

void QualityWindow::ShowFigures() {
  const std::vector<shop::ScheduledOperation> rows =
      shop::ScheduleRows(ShopModel);
  const shop::Time makespan = shop::LatestFinish(rows);
  Makespan->setText(QString::number(makespan));
  Makespan->setToolTip(Text(ui::texts::MakespanTip));
  const shop::LowerBound bound = shop::ComputeLowerBound(ShopModel.Shop);
  Bound->setText(
      bound.Witness == shop::LowerBound::Source::None
          ? QString::number(bound.Value)
          : Text(ui::texts::BoundWithWitness)
                .arg(bound.Value)
                .arg(QString::fromStdString(shop::messages::LowerBoundWitness(
                    bound, &ShopModel.Shop))));
  Bound->setToolTip(BoundTip(ShopModel.Shop, bound));
  // Only where the file says something.
  const QString fromFile = KnownFromFile(ShopModel.Shop.Known);
  KnownBounds->setText(fromFile);
  // Hides the row's caption together with its value, which hiding the label alone would not do.
  Form->setRowVisible(KnownBounds, !fromFile.isEmpty());
  const std::vector<shop::MachineUse> uses = shop::MachineUses(ShopModel);
  Machines->setRowCount(static_cast<int>(uses.size()));
  for (int row = 0; row < static_cast<int>(uses.size()); ++row) {
    const shop::MachineUse &use = uses[static_cast<std::size_t>(row)];
    Machines->setItem(
        row, 0, FigureCell(Numbered(use.Machine, ShopModel.Shop.MachineNames)));
    Machines->setItem(row, 1, FigureCell(QString::number(use.Busy)));
    Machines->setItem(row, 2, FigureCell(QString::number(use.Idle)));
    Machines->setItem(
        row, 3, FigureCell(ui::Decimal(shop::Percent(use.Busy, makespan))));
    Machines->item(row, 3)->setToolTip(UtilisationTip(use, makespan));
  }
  // Labels after the numbers take more than a quarter's width: on one line
  // each, the other columns sharing the rest.
  Machines->horizontalHeader()->setSectionResizeMode(
      0, ShopModel.Shop.MachineNames.empty() ? QHeaderView::Stretch
                                             : QHeaderView::ResizeToContents);
  Rules->ShowRules(Known.Optimum());
  // A schedule known already goes the way of one just found, with the seconds stored in it.
  if (const std::optional<shop::Optimum> &known = Known.Optimum()) {
    ShowFound(*known);
  } else {
    ShowOptimum(Text(ui::texts::OptimumUnknown));
  }
}

void QualityWindow::StartSearch() {
  Known.Forget();
  Plot->Clear();
  // Before ShowOptimum, which asks Running(): the other way round the busy bar would stay hidden
  // and the button would offer a new search.
  Searcher.Start(ShopModel, Bytes);
  ShowOptimum(Text(ui::texts::OptimumSearching));
}

void QualityWindow::CancelSearch() {
  Searcher.Cancel();
  // Schedules reported on the way were learned by ShowBetter. They are dropped before ShowOptimum
  // reads Known for the gap and the chart button.
  Known.Forget(); // what it found so far goes with it
  ShowOptimum(Text(ui::texts::OptimumCancelled));
}

void QualityWindow::StopSearch() {
  // Where the search reported no better schedule this is the rule's own, so there is something to
  // show and to chart in either case. The child has ended by the time ShowOptimum runs, so the
  // stop button goes.
  const shop::Optimum best = Searcher.Stop();
  ShowBetter(best);
  ShowOptimum(
      Text(ui::texts::OptimumStopped).arg(best.Floor).arg(best.Makespan));
}

// Searcher sends Improved before Progressed for the same report, so Known holds the new schedule
// when ShowProgress updates the gap. Optimal is a QPointer and turns null when its chart is
// destroyed, hence the test.
void QualityWindow::ShowBetter(const shop::Optimum &best) {
  Known.Learn(best);
  if (Optimal) {
    Optimal->Show(best);
  }
}

void QualityWindow::ShowProgress(double seconds, shop::Time best,
                                 shop::Time bound) {
  // A search that ends at once, or whose first schedule is proven, has
  // nothing to draw: the plot shows once one runs on with a range.
  constexpr double PlotAfterSeconds = 0.5;
  // With best 55 and bound 50, a report at 0.3 s leaves the plot hidden and one at 0.6 s shows it.
  // Nothing here hides it again, even when the two values meet later.
  if (seconds >= PlotAfterSeconds && best > bound) {
    Plot->show();
  }
  // Reports are added while the plot is still hidden too, so that its curves are complete from the
  // first one when it appears.
  Plot->Add(seconds, best, bound);
  ShowOptimum(Text(ui::texts::OptimumSoFar).arg(bound).arg(best));
}

void QualityWindow::ShowFound(const shop::Optimum &optimum) {
  // Learned first, as ShowOptimum takes the gap and the buttons from Known.
  Known.Learn(optimum);
  // The higher of two bounds: with 50 computed from the data and a floor of 48, the text says 50.
  // Only the text for an unproven schedule uses it.
  const shop::Time bound =
      std::max(shop::ComputeLowerBound(ShopModel.Shop).Value, optimum.Floor);
  const QString seconds =
      QLocale(QLocale::Russian).toString(optimum.Seconds, 'f', 2);
  ShowOptimum(
      optimum.Proven
          ? Text(ui::texts::OptimumProven).arg(optimum.Makespan).arg(seconds)
          : Text(ui::texts::OptimumUnproven).arg(bound).arg(optimum.Makespan));
}

// Known is not cleared: a better schedule reported before the failure can still be charted, and
// its gap stays shown under the reason.
void QualityWindow::ShowFailed(const QString &why) { ShowOptimum(why); }

void QualityWindow::ShowOptimum(const QString &text) {
  Optimum->setText(text);
  const bool running = Searcher.Running();
  Busy->setVisible(running);
  StopButton->setVisible(running);
  SearchButton->setText(
      Text(running ? ui::texts::CancelSearch : ui::texts::SearchAgain));
  // Hidden only when no search runs and the known schedule is proven, as another search could not
  // improve on it. While one runs, the same button cancels it.
  SearchButton->setVisible(running || !Known.Optimum() ||
                           !Known.Optimum()->Proven);
  ChartButton->setEnabled(Known.Optimum().has_value());
  Rules->ShowOptimum(Known.Optimum());
  Optimum->setToolTip(Text(ui::texts::OptimumTip));
  Gap->setToolTip(GapTip(shop::LatestFinish(shop::ScheduleRows(ShopModel)),
                         Known.Optimum(),
                         shop::ComputeLowerBound(ShopModel.Shop).Value));
  if (Known.Optimum()) {
    Gap->setText(Text(ui::texts::GapPercent).arg(Known.Gap()));
  } else {
    Gap->setText(Text(ui::texts::OptimumUnknown));
  }
}

void QualityWindow::ShowChart() {
  const std::optional<shop::Optimum> &known = Known.Optimum();
  if (!known) {
    return;
  }
  // The former chart is closed first, as Optimal follows one chart only, the one ShowBetter
  // updates.
  if (Optimal) {
    Optimal->close();
  }
  Optimal = new OptimalChart(ShopModel, *known, this);
  Optimal->show();
}

void QualityWindow::ShowRuleChart(shop::RuleKind rule) {
  shop::ShopModel scheduled;
  // A true result means that there is no schedule by this rule to show, and no window opens.
  if (shop::ScheduledBy(ShopModel, rule, scheduled)) {
    return;
  }
  // Each call opens a window of its own that Optimal does not hold: it leaves the optimum's chart
  // open, and the search never changes it. The shown model goes in as the rule to compare with,
  // the rows being those of the other rule.
  const std::vector<shop::ScheduledOperation> rows =
      shop::ScheduleRows(scheduled);
  (new OptimalChart(ShopModel, rows,
                    Text(ui::texts::RuleChartCaption)
                        .arg(RuleTitle(rule))
                        .arg(shop::LatestFinish(rows)),
                    this))
      ->show();
}
