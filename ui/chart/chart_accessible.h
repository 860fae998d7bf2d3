// The chart as a screen reader sees it: a chart named as such, described by
// the whole schedule in words, worked out when it is read.
#pragma once

#include "shop_model.h"

#include <QAccessibleWidget>

class ChartAccessible : public QAccessibleWidget {
public:
  ChartAccessible(QWidget *chart, const shop::ShopModel &model);

  [[nodiscard]] QString text(QAccessible::Text kind) const override;

private:
  const shop::ShopModel &ShopModel;
};
