#include "chart.h"

#include "tcanvas.h"

#include <QString>

#include <cstdint>
#include <limits>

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

const QColor clBlue(0, 0, 255);
const QColor clWhite(255, 255, 255);

// Positions are formed from the float scales without rounding and then cut
// toward zero, so that a pixel never depends on how a product or a sum
// happens to round.
int Trunc(double value) { return static_cast<int>(value); }

// A time (below 2^31, 31 bits) times SX (a float: 24 bits of mantissa) has
// at most 55 significant bits, and a float's exponent is well inside that
// of the wider type: with 64 bits of mantissa the product is exact, and so
// is its cut. In double (53 bits) a product can round up onto the next
// whole number and move an edge a pixel to the right.
static_assert(std::numeric_limits<long double>::digits >= 55);

int Scaled(std::int32_t value, float scale) {
  return static_cast<int>(value * static_cast<long double>(scale));
}

} // namespace

const QColor ChartBackground(128, 0, 128);

void PaintChart(TCanvas &canvas, const shop::ShopModel &model, int width,
                int height) {
  const int W = width - HorizontalMargins;
  const int H = height - VerticalMargins;
  const float SX = static_cast<float>(W) / static_cast<float>(model.Makespan);
  // With no machine in use there are no rows, and so no row height.
  const float SY =
      model.UsedMachines > 0
          ? static_cast<float>(H) / static_cast<float>(model.UsedMachines)
          : 0.0F;
  // The row terms are exact in double. Each sums SY times r or R (at most
  // 9), 0.5 or 0.25, and whole numbers (H, base, the offsets) below
  // 10 |SY| + 8, as SY is H over 1 to 9 rows (and at least 1/9 unless 0).
  // All are multiples of 2^min(0, e - 25), e being SY's binary exponent:
  // no sum needs more than 33 of double's 53 bits.
  const double rowHeight = SY;

  canvas.BrushColor = ChartBackground;
  canvas.PenColor = clBlue;
  canvas.FontColor = clWhite;

  canvas.FillRect(QRect(0, 0, width, height));

  canvas.MoveTo(LeftMargin, AxisTop);
  canvas.LineTo(LeftMargin, H);

  for (int r = 0; r < model.UsedMachines; ++r) {
    canvas.LineTo(W + LeftMargin, Trunc(H - r * rowHeight));
    canvas.MoveTo(LeftMargin, Trunc(H - (r + 1) * rowHeight));
  }

  int R = 0;
  for (int k = 0; k < shop::MaxCount; ++k) {
    const shop::TMachine &machine = model.Machines[k];
    const int B = Scaled(R, SY);
    const int base = H - B;
    if (machine.FirstItem) {
      canvas.TextOut(MachineLabelX, base - MachineLabelRise,
                     QString::number(k + 1));
      ++R;
    }
    const int top = Trunc(base - rowHeight * 0.5);
    const int partLabelY = Trunc(base - rowHeight * 0.25 - PartLabelRise);
    for (const shop::TScheduleItem *item = machine.FirstItem.get(); item;
         item = item->Next.get()) {
      const int X1 = Scaled(item->Start, SX);
      const int X2 = Scaled(item->Finish, SX);
      canvas.TextOut((X1 + X2) / 2 + PartLabelShift, partLabelY,
                     QString::number(item->Part + 1));
      if (item->Start != 0) {
        canvas.TextOut(X1 + TimeLabelShift, base + TimeLabelDrop,
                       QString::number(item->Start));
      }
      canvas.TextOut(X2 + TimeLabelShift, base + TimeLabelDrop,
                     QString::number(item->Finish));
      canvas.MoveTo(X1 + LeftMargin, base);
      canvas.LineTo(X1 + LeftMargin, top);
      canvas.LineTo(X2 + LeftMargin, top);
      canvas.LineTo(X2 + LeftMargin, base);
    }
  }
}
