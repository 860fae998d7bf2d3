// The chart as a screen reader sees it: once its view is described, a chart
// named as such, described by the whole schedule in words, worked out when
// it is read; before, a widget like any other. Qt makes one interface an
// object, whenever it first meets it: so it asks the view each time.
#pragma once

#include <QAccessibleWidget>

class ChartView;

class ChartAccessible : public QAccessibleWidget {
public:
  explicit ChartAccessible(ChartView *chart);

  [[nodiscard]] QAccessible::Role role() const override;
  [[nodiscard]] QString text(QAccessible::Text kind) const override;

  // Qt's accessibility asks this for every object it meets; the
  // application installs it once.
  static QAccessibleInterface *Factory(const QString &className,
                                       QObject *object);

private:
  const ChartView &Chart;
};
