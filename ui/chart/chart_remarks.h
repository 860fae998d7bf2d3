// What the owner of a chart adds to its tooltips: lines after the summary
// over the chart's empty space, and after the details of a bar.
#pragma once

#include "schedule_table.h"

#include <QStringList>

class ChartRemarks {
public:
  ChartRemarks() = default;
  virtual ~ChartRemarks() = default;
  ChartRemarks(const ChartRemarks &) = delete;
  ChartRemarks &operator=(const ChartRemarks &) = delete;

  // Whether the chart shows the rule's own schedule, whose bars the
  // dispatch's reasons explain.
  [[nodiscard]] virtual bool OfTheRule() const = 0;
  [[nodiscard]] virtual QStringList Summary() const = 0;
  [[nodiscard]] virtual QStringList
  Bar(const shop::ScheduledOperation &operation) const = 0;
};
