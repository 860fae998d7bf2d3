/*
 * Fills a table with one row per dispatching rule, shortest makespan first, and turns a press on a
 * row's button into the ChartAsked signal. ShowRules computes and sorts the makespans into Sorted,
 * builds the rows and ends with ShowOptimum, which can also run alone when just the optimum
 * changes. Row n of the table and Sorted[n] must stay the same rule, since ShowOptimum reads
 * makespans by row number.
 */
#include "rules_table.h"

#include "figure_tips.h"
#include "lower_bound.h"
#include "quality_report.h"
#include "steps/rule_words.h"
#include "ui_texts.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using ui::Text;

// Columns comes last and so equals the number of columns, 5; the heading labels must follow this
// order.
enum Column { RuleName, Makespan, BoundGap, OptimumGap, Chart, Columns };

} // namespace

RulesTable::RulesTable(const shop::ShopModel &model, QWidget *parent)
    : QWidget(parent), Model(model), Rows(new QTableWidget(0, Columns, this)) {
  Rows->setHorizontalHeaderLabels(
      {Text(ui::texts::RuleColumn), Text(ui::texts::MakespanColumn),
       Text(ui::texts::BoundGapColumn), Text(ui::texts::OptimumGapColumn),
       QString()});
  Rows->verticalHeader()->hide();
  // Heading items exist only once the labels are set, so the tips come after them.
  Rows->horizontalHeaderItem(BoundGap)->setToolTip(
      Text(ui::texts::BoundGapTip));
  Rows->horizontalHeaderItem(OptimumGap)
      ->setToolTip(Text(ui::texts::OptimumGapTip));
  Rows->setSelectionMode(QAbstractItemView::NoSelection);
  Rows->setWordWrap(false);
  Rows->setFocusPolicy(Qt::NoFocus);
  // Every title and heading whole; the rule's column takes what is left.
  Rows->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // The call above sets the mode of every column, so this exception must follow it.
  Rows->horizontalHeader()->setSectionResizeMode(RuleName,
                                                 QHeaderView::Stretch);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(Text(ui::texts::RulesHeading), this));
  layout->addWidget(Rows);
}

void RulesTable::ShowRules(const std::optional<shop::Optimum> &optimum) {
  // A rule that cannot schedule the data leaves the table empty.
  (void)shop::MakespansOfRules(Model.Shop, Sorted);
  // Stable, so rules with equal makespans keep the order MakespansOfRules gave them.
  std::stable_sort(
      Sorted.begin(), Sorted.end(),
      [](const shop::RuleMakespan &a, const shop::RuleMakespan &b) {
        return a.Makespan < b.Makespan;
      });
  const shop::Time bound = shop::ComputeLowerBound(Model.Shop).Value;
  Rows->setRowCount(static_cast<int>(Sorted.size()));
  for (int row = 0; row < Rows->rowCount(); ++row) {
    const shop::RuleMakespan &rule = Sorted[static_cast<std::size_t>(row)];
    auto *name = FigureCell(RuleTitle(rule.Rule));
    name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Rows->setItem(row, RuleName, name);
    Rows->setItem(row, Makespan, FigureCell(QString::number(rule.Makespan)));
    Rows->setItem(
        row, BoundGap,
        FigureCell(ui::Decimal(shop::GapToBound(rule.Makespan, bound))));
    auto *show = new QPushButton(Text(ui::texts::ShowRule));
    // kind is a copy: rule refers into Sorted, which the next ShowRules fills and sorts again.
    connect(show, &QPushButton::clicked, this,
            [this, kind = rule.Rule] { emit ChartAsked(kind); });
    Rows->setCellWidget(row, Chart, show);
  }
  // Needs the rows and the sorted makespans in place.
  ShowOptimum(optimum);
  // Every rule in sight, without a scroll bar.
  Rows->setMinimumHeight(Rows->horizontalHeader()->height() +
                         Rows->verticalHeader()->length() +
                         2 * Rows->frameWidth());
}

void RulesTable::ShowOptimum(const std::optional<shop::Optimum> &optimum) {
  const shop::Time bound = shop::ComputeLowerBound(Model.Shop).Value;
  for (int row = 0; row < Rows->rowCount(); ++row) {
    const shop::Time makespan = Sorted[static_cast<std::size_t>(row)].Makespan;
    // setItem deletes the cell's former item, so repeated calls leave none behind.
    Rows->setItem(row, OptimumGap,
                  FigureCell(optimum ? ui::Decimal(shop::GapText(
                                           makespan, *optimum, bound))
                                     : Text(ui::texts::OptimumUnknown)));
  }
}
