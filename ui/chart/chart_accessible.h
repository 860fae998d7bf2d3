// The chart as a screen reader sees it: a chart named as such, described by
// the whole schedule in words, worked out when it is read.
#pragma once

#include <QAccessibleWidget>

class ChartView;

class ChartAccessible : public QAccessibleWidget {
public:
  explicit ChartAccessible(ChartView *chart);

  [[nodiscard]] QString text(QAccessible::Text kind) const override;

  // Qt's accessibility asks this for every object it meets; the
  // application installs it once. A chart view is read as its model's
  // chart once described.
  static QAccessibleInterface *Factory(const QString &className,
                                       QObject *object);

private:
  const ChartView &Chart;
};
