// The search for the optimum as it goes, drawn: the best schedule's
// makespan and the lower bound against the seconds since it began, each a
// step line, the gap between them shaded, the scales growing as it runs.
#pragma once

#include "instance.h"

#include <QWidget>

#include <vector>

class ProgressPlot : public QWidget {
  Q_OBJECT

public:
  explicit ProgressPlot(QWidget *parent = nullptr);

  // A new search: nothing drawn.
  void Clear();
  // A report of the search, later than the ones before.
  void Add(double seconds, shop::Time best, shop::Time bound);
  [[nodiscard]] bool Empty() const { return Reports.empty(); }

  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  struct Report {
    double Seconds;
    shop::Time Best;
    shop::Time Bound;
  };
  std::vector<Report> Reports;
};
