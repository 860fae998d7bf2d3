#include "chart_accessible.h"

#include "chart_tooltips.h"
#include "ui_texts.h"

ChartAccessible::ChartAccessible(QWidget *chart, const shop::ShopModel &model)
    : QAccessibleWidget(chart, QAccessible::Chart), ShopModel(model) {}

QString ChartAccessible::text(QAccessible::Text kind) const {
  switch (kind) {
  case QAccessible::Name:
    return QString::fromUtf8(ui::texts::ChartName);
  case QAccessible::Description:
    return ChartDescription(ShopModel);
  default:
    return QAccessibleWidget::text(kind);
  }
}
