// Where everything of the chart stands at a given size: the one geometry
// that the painter draws and that pointing at the chart is resolved by, in
// logical pixels of the chart's area.
#pragma once

#include "schedule_table.h"
#include "shop_model.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// One scheduled operation's open bar and its numbers.
struct ChartBar {
  std::int32_t Part = 0; // 0-based
  shop::Time Start = 0;
  shop::Time Finish = 0;
  int Machine = 0; // 0-based
  int Left = 0;    // x of the left edge
  int Right = 0;   // x of the right edge; equal to Left for a bar of no width
  int Top = 0;     // y of the top line
  int Base = 0;    // y of the row's base line, where the edges start
  QPoint PartLabel;
  QPoint StartLabel; // unused for a start at 0, which is not labelled
  QPoint FinishLabel;

  // Every pixel the bar's lines may cover, both edges included.
  [[nodiscard]] QRect Box() const;
  [[nodiscard]] bool HasStartLabel() const { return Start != 0; }
};

// The operation of rows that bar draws, or null where rows have none of it:
// a machine runs one operation at a time, so its start names it.
const shop::ScheduledOperation *
OperationOf(const ChartBar &bar,
            const std::vector<shop::ScheduledOperation> &rows);

// A machine with scheduled operations.
struct ChartRow {
  int Machine = 0; // 0-based
  QPoint Label;    // top left of the machine's number
  [[nodiscard]] QString LabelText() const;
  std::size_t FirstBar = 0;
  std::size_t EndBar = 0; // its bars are Bars[FirstBar, EndBar)
};

struct ChartLayout {
  // The x of time, as the bars' edges stand.
  [[nodiscard]] int XOf(shop::Time time) const;
  // The time at x, XOf's inverse, cut toward zero.
  [[nodiscard]] shop::Time TimeAt(int x) const;
  float TimeScale = 0; // SX: pixels per time unit

  QPoint AxisTop;
  QPoint AxisBottom; // one past the axis's last pixel
  // The row lines, one per row from the bottom up, from the axis's x to one
  // past RowLineEnd.
  std::vector<int> RowLines;
  int RowLineEnd = 0;
  std::vector<ChartRow> Rows; // by machine
  std::vector<ChartBar> Bars; // by row, then by start
};

// The chart of model in an area of width x height logical pixels.
ChartLayout LayOutChart(const shop::ShopModel &model, int width, int height);

// What the pointer is over at point.
struct ChartHit {
  // Over a bar: the one of least width among those whose box holds the
  // point, and of those the later one, which is drawn over the others. So
  // where bars touch, the narrower wins the shared column, and a bar too
  // short to be a pixel wide can still be pointed at.
  const ChartBar *Bar = nullptr;
  // Over a machine's number instead: that machine, 0-based.
  std::optional<int> Machine;
  // Where the answer stays the same: the bar's box or the number's.
  QRect Area;
};

// The bar or number under point, or neither (Bar null, no Machine). Bar
// points into layout.
ChartHit HitTest(const ChartLayout &layout, QPoint point);
