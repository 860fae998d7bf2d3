// The chart as a screen reader sees it: a chart named as such, described by
// the whole schedule in words, worked out when it is read.
#pragma once

#include "shop_model.h"

#include <QAccessibleWidget>

class ChartAccessible : public QAccessibleWidget {
public:
  ChartAccessible(QWidget *chart, const shop::ShopModel &model);

  [[nodiscard]] QString text(QAccessible::Text kind) const override;

  // Qt's accessibility asks this for every object it meets; the
  // application installs it once.
  static QAccessibleInterface *Factory(const QString &className,
                                       QObject *object);
  // From Describe until Forget, chart is read as model's chart.
  static void Describe(const QWidget *chart, const shop::ShopModel &model);
  static void Forget(const QWidget *chart);

private:
  const shop::ShopModel &ShopModel;
};
