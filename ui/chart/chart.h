// The Gantt chart of a computed schedule.
#pragma once

#include "chart/chart_canvas.h"
#include "schedule_table.h"
#include "shop_model.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class ChartCanvas;

// What the chart is drawn in: the background behind everything (and every
// number), its lines, its numbers.
struct ChartColours {
  QColor Background;
  QColor Lines;
  QColor Text;
};

// The window's: purple, blue lines, white numbers.
extern const ChartColours ScreenColours;
// A printer's that saves its ink: white, black lines and numbers.
extern const ChartColours EconomyColours;

// What the chart shows beyond the schedule; by default nothing, and the
// chart is drawn as it always was.
struct ChartOptions {
  // Operations whose bars get a thicker line (the critical path), named by
  // their machine and start as ScheduleRows gives them.
  std::vector<shop::ScheduledOperation> Emphasised;
  // The chart as it stood then: only the operations started by this time,
  // and a line at it.
  std::optional<shop::Time> Now;
  // A plan changed by hand: the operation chosen, drawn in the numbers'
  // colour; those the last change moved, in MarkColour.
  std::optional<shop::ScheduledOperation> Selected;
  std::vector<shop::ScheduledOperation> Marked;
  // Those pinned at their start: a pin above the bar's left edge.
  std::vector<shop::ScheduledOperation> Pinned;
  // While an operation is dragged: where it would go on its machine's row
  // (a line at that time), and what that gives, written beside it.
  struct DropPreview {
    int Machine = 0; // 0-based
    shop::Time At = 0;
    QString Text;
  };
  std::optional<DropPreview> Preview;
  // Only those started before Now: the moment's own starts not yet made.
  bool BeforeNow = false;
};

// The colour of the operations a change by hand moved.
extern const QColor MarkColour;

// The operations of model's critical path, as Emphasised names them.
std::vector<shop::ScheduledOperation>
CriticalOperations(const shop::ShopModel &model);

// Paints the whole chart for a bitmap of width x height pixels: one row per
// machine with schedule items, stacked up from the bottom, one open bar per
// item with the part number inside and its start and finish times below.
void PaintChart(ChartCanvas &canvas, const shop::ShopModel &model, int width,
                int height, const ChartOptions &options = {},
                const ChartColours &colours = ScreenColours);
