// The rules side by side in the quality window: each rule's makespan and
// its gaps to the lower bound and to the optimum once known, sorted by
// makespan, and «Показать» on each row for that rule's chart.
#pragma once

#include "dispatch.h"
#include "optimum.h"
#include "rule_comparison.h"
#include "shop_model.h"

#include <QWidget>

#include <optional>
#include <vector>

class QTableWidget;

class RulesTable : public QWidget {
  Q_OBJECT

public:
  // Of model, which must outlive it.
  RulesTable(const shop::ShopModel &model, QWidget *parent);

  // The model's rules anew, with the optimum where it is known.
  void ShowRules(const std::optional<shop::Optimum> &optimum);
  // The optimum found or forgotten: the gaps anew.
  void ShowOptimum(const std::optional<shop::Optimum> &optimum);
  [[nodiscard]] const QTableWidget *Table() const { return Rows; }

signals:
  void ChartAsked(shop::RuleKind rule);

private:
  const shop::ShopModel &Model;
  std::vector<shop::RuleMakespan> Sorted; // by makespan
  QTableWidget *Rows;
};
