#include "chart_layout.h"

#include "chart/chart_canvas.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>

namespace {

// The chart's frame: time runs from LeftMargin to LeftMargin + width -
// HorizontalMargins, rows stand on base lines from height - VerticalMargins
// upwards, and the axis starts AxisTop below the top edge.
constexpr int LeftMargin = 25;
constexpr int HorizontalMargins = 40;
constexpr int VerticalMargins = 20;
constexpr int AxisTop = 10;

// Where the labels stand, from the points they belong to.
constexpr int MachineLabelX = 5;     // machine number, from the left edge
constexpr int MachineLabelRise = 10; // its top, above its base line
constexpr int PartLabelShift = 23;   // part number, right of the bar's middle
constexpr int PartLabelRise = 7;     // its top, above a quarter row up
constexpr int TimeLabelShift = 19;   // time, right of its edge's time
constexpr int TimeLabelDrop = 2;     // its top, below the base line

// Positions are formed from the float scales without rounding and then cut
// toward zero, so that a pixel never depends on how a product or a sum
// happens to round.
int Trunc(double value) { return static_cast<int>(value); }

// A time below 2^31 (31 bits, as every bundled file's is) times SX (a float: 24
// bits of mantissa) has at most 55 significant bits, and a float's exponent is
// well inside that of the wider type: with 64 bits of mantissa the product is
// exact, and so is its cut. In double (53 bits) a product can round up onto the
// next whole number and move an edge a pixel to the right.
static_assert(std::numeric_limits<long double>::digits >= 55);

int Scaled(shop::Time value, float scale) {
  return static_cast<int>(value * static_cast<long double>(scale));
}

} // namespace

QRect ChartBar::Box() const {
  // In an area smaller than its margins the scales turn negative, and the
  // bar with them.
  return {QPoint(std::min(Left, Right), std::min(Top, Base)),
          QPoint(std::max(Left, Right), std::max(Top, Base))};
}

const shop::ScheduledOperation *
OperationOf(const ChartBar &bar,
            const std::vector<shop::ScheduledOperation> &rows) {
  const auto row = std::find_if(
      rows.begin(), rows.end(), [&bar](const shop::ScheduledOperation &each) {
        return each.Machine == bar.Machine + 1 && each.Start == bar.Start;
      });
  return row == rows.end() ? nullptr : &*row;
}

int ChartLayout::XOf(shop::Time time) const {
  return Scaled(time, TimeScale) + LeftMargin;
}

shop::Time ChartLayout::TimeAt(int x) const {
  return TimeScale > 0 ? static_cast<shop::Time>((x - LeftMargin) /
                                                 static_cast<double>(TimeScale))
                       : 0;
}

QString ChartRow::LabelText() const { return QString::number(Machine + 1); }

ChartLayout LayOutChart(const shop::ShopModel &model, int width, int height) {
  const int W = width - HorizontalMargins;
  const int H = height - VerticalMargins;
  const shop::Timetable &schedule = model.Schedule;
  const shop::Instance &shop = model.Shop;
  const float SX =
      static_cast<float>(W) / static_cast<float>(schedule.Makespan);
  // With no machine in use there are no rows, and so no row height.
  const float SY =
      schedule.UsedMachines > 0
          ? static_cast<float>(H) / static_cast<float>(schedule.UsedMachines)
          : 0.0F;
  // The row terms are exact in double. Each sums SY times r or R (at most
  // 9), 0.5 or 0.25, and whole numbers (H, base, the offsets) below
  // 10 |SY| + 8, as SY is H over 1 to 9 rows (and at least 1/9 unless 0).
  // All are multiples of 2^min(0, e - 25), e being SY's binary exponent:
  // no sum needs more than 33 of double's 53 bits.
  const double rowHeight = SY;

  ChartLayout layout;
  layout.TimeScale = SX;
  layout.AxisTop = QPoint(LeftMargin, AxisTop);
  layout.AxisBottom = QPoint(LeftMargin, H);
  layout.RowLineEnd = W + LeftMargin;
  for (int r = 0; r < schedule.UsedMachines; ++r) {
    layout.RowLines.push_back(Trunc(H - r * rowHeight));
  }

  int R = 0;
  for (int k = 0; k < schedule.MachineCount(); ++k) {
    const std::span<const std::uint32_t> operations = schedule.OnMachine(k);
    if (operations.empty()) {
      continue;
    }
    const int base = H - Scaled(R, SY);
    ++R;
    ChartRow &row = layout.Rows.emplace_back();
    row.Machine = k;
    row.Label = QPoint(MachineLabelX, base - MachineLabelRise);
    row.FirstBar = layout.Bars.size();
    const int top = Trunc(base - rowHeight * 0.5);
    const int partLabelY = Trunc(base - rowHeight * 0.25 - PartLabelRise);
    for (const std::uint32_t op : operations) {
      const shop::Time start = schedule.Starts[op];
      const shop::Time finish = start + shop.Operations[op].Duration;
      const int X1 = Scaled(start, SX);
      const int X2 = Scaled(finish, SX);
      layout.Bars.push_back(
          {shop::PartOf(shop, op), start, finish, k, layout.XOf(start),
           layout.XOf(finish), top, base,
           QPoint((X1 + X2) / 2 + PartLabelShift, partLabelY),
           QPoint(X1 + TimeLabelShift, base + TimeLabelDrop),
           QPoint(X2 + TimeLabelShift, base + TimeLabelDrop)});
    }
    row.EndBar = layout.Bars.size();
  }
  return layout;
}

ChartHit HitTest(const ChartLayout &layout, QPoint point) {
  ChartHit hit;
  for (const ChartBar &bar : layout.Bars) {
    const QRect box = bar.Box();
    // Later bars come later here: on a tie in width the later one wins.
    if (box.contains(point) && (!hit.Bar || box.width() <= hit.Area.width())) {
      hit.Bar = &bar;
      hit.Area = box;
    }
  }
  if (hit.Bar) {
    return hit;
  }
  for (const ChartRow &row : layout.Rows) {
    const QRect label(row.Label, ChartCanvas::TextExtent(row.LabelText()));
    if (label.contains(point)) {
      hit.Machine = row.Machine;
      hit.Area = label;
      return hit;
    }
  }
  return hit;
}
