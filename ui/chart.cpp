#include "chart.h"

#include <QString>

namespace {

constexpr int LeftMargin = 25;

const QColor clPurple(128, 0, 128);
const QColor clBlue(0, 0, 255);
const QColor clWhite(255, 255, 255);

// Positions are formed in double from the float scales and then cut toward
// zero, so that a pixel never depends on float rounding of the sum.
int Trunc(double value) { return static_cast<int>(value); }

} // namespace

void PaintChart(TCanvas &canvas, const shop::ShopModel &model, int width,
                int height) {
  const int W = width - 40;
  const int H = height - 20;
  const float SX = static_cast<float>(W) / static_cast<float>(model.Makespan);
  // With no machine in use there are no rows, and so no row height.
  const float SY =
      model.UsedMachines > 0
          ? static_cast<float>(H) / static_cast<float>(model.UsedMachines)
          : 0.0F;
  const double sx = SX;
  const double sy = SY;

  canvas.BrushColor = clPurple;
  canvas.PenColor = clBlue;
  canvas.FontColor = clWhite;

  canvas.FillRect(QRect(0, 0, width, height));

  canvas.MoveTo(LeftMargin, 10);
  canvas.LineTo(LeftMargin, H);

  for (int r = 0; r < model.UsedMachines; ++r) {
    canvas.LineTo(W + LeftMargin, Trunc(H - r * sy));
    canvas.MoveTo(LeftMargin, Trunc(H - (r + 1) * sy));
  }

  int R = 0;
  for (int k = 0; k < shop::MaxCount; ++k) {
    const shop::TMachine &machine = model.Machines[k];
    const int B = Trunc(R * sy);
    const int base = H - B;
    if (machine.FirstItem) {
      canvas.TextOut(5, base - 10, QString::number(k + 1));
      ++R;
    }
    const int top = Trunc(base - sy * 0.5);
    for (const shop::TScheduleItem *item = machine.FirstItem.get(); item;
         item = item->Next.get()) {
      const int X1 = Trunc(item->Start * sx);
      const int X2 = Trunc(item->Finish * sx);
      canvas.TextOut((X1 + X2) / 2 + 23, Trunc(base - sy * 0.25 - 7),
                     QString::number(item->Part + 1));
      if (item->Start != 0) {
        canvas.TextOut(X1 + 19, base + 2, QString::number(item->Start));
      }
      canvas.TextOut(X2 + 19, base + 2, QString::number(item->Finish));
      canvas.MoveTo(X1 + LeftMargin, base);
      canvas.LineTo(X1 + LeftMargin, top);
      canvas.LineTo(X2 + LeftMargin, top);
      canvas.LineTo(X2 + LeftMargin, base);
    }
  }
}
