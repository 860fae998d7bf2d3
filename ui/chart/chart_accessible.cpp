/*
 * Gives assistive tools a name and a description for each registered chart. A shared table links a
 * chart's widget to its model: Describe fills it, Factory looks charts up in it, and Forget takes
 * them out. A chart must therefore be registered before Factory is asked for it.
 */
#include "chart_accessible.h"

#include "chart_tooltips.h"
#include "ui_texts.h"

#include <QHash>
#include <QWidget>

namespace {

// The charts on screen, with what each shows.
QHash<const QWidget *, const shop::ShopModel *> &Charts() {
  static QHash<const QWidget *, const shop::ShopModel *> charts;
  return charts;
}

} // namespace

ChartAccessible::ChartAccessible(QWidget *chart, const shop::ShopModel &model)
    : QAccessibleWidget(chart, QAccessible::Chart), ShopModel(model) {}

QString ChartAccessible::text(QAccessible::Text kind) const {
  switch (kind) {
  case QAccessible::Name:
    return ui::Text(ui::texts::ChartName);
  case QAccessible::Description:
    return ChartDescription(ShopModel);
  default:
    return QAccessibleWidget::text(kind);
  }
}

QAccessibleInterface *ChartAccessible::Factory(const QString & /*className*/,
                                               QObject *object) {
  auto *widget = qobject_cast<QWidget *>(object);
  // An unregistered widget yields null here, and so does an object that is no widget, so no
  // interface is made for either.
  const shop::ShopModel *model = Charts().value(widget);
  return model ? new ChartAccessible(widget, *model) : nullptr;
}

void ChartAccessible::Describe(const QWidget *chart,
                               const shop::ShopModel &model) {
  // Only the address is kept, so the model must outlive the entry. Describing a chart again
  // replaces its model.
  Charts().insert(chart, &model);
}

void ChartAccessible::Forget(const QWidget *chart) { Charts().remove(chart); }
