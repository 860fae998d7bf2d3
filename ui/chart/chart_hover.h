// Details on hover for a chart widget: a tooltip over every bar, machine
// number and the rest of the chart, worked out from the one layout when the
// pointer rests; and the chart's text for screen readers.
#pragma once

#include "chart_remarks.h"
#include "chart_tooltips.h"
#include "shop_model.h"

#include <QObject>

#include <optional>

class QWidget;

class ChartHover : public QObject {
  Q_OBJECT

public:
  // Watches chart, which shows model's chart at its full size, while the
  // data file on disk is unread or not, its tooltips with the remarks'
  // lines; all must outlive it.
  ChartHover(QWidget *chart, const shop::ShopModel &model,
             const std::optional<UnreadSource> &unread,
             const ChartRemarks *remarks = nullptr);
  ~ChartHover() override;
  ChartHover(const ChartHover &) = delete;
  ChartHover &operator=(const ChartHover &) = delete;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QWidget *Chart;
  const shop::ShopModel &ShopModel;
  const std::optional<UnreadSource> &Unread;
  const ChartRemarks *Remarks;
};
