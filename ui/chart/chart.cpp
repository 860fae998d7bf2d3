#include "chart.h"

#include "chart_layout.h"
#include "platform/tcanvas.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

const QColor clBlue(0, 0, 255);
const QColor clWhite(255, 255, 255);

void MoveTo(TCanvas &canvas, QPoint point) {
  canvas.MoveTo(point.x(), point.y());
}

void LineTo(TCanvas &canvas, QPoint point) {
  canvas.LineTo(point.x(), point.y());
}

void TextOut(TCanvas &canvas, QPoint point, std::int32_t number) {
  canvas.TextOut(point.x(), point.y(), QString::number(number));
}

} // namespace

const QColor ChartBackground(128, 0, 128);

void PaintChart(TCanvas &canvas, const shop::ShopModel &model, int width,
                int height) {
  const ChartLayout layout = LayOutChart(model, width, height);

  canvas.BrushColor = ChartBackground;
  canvas.PenColor = clBlue;
  canvas.FontColor = clWhite;

  canvas.FillRect(QRect(0, 0, width, height));

  MoveTo(canvas, layout.AxisTop);
  LineTo(canvas, layout.AxisBottom);
  for (const int y : layout.RowLines) {
    canvas.MoveTo(layout.AxisTop.x(), y);
    canvas.LineTo(layout.RowLineEnd, y);
  }

  for (const ChartRow &row : layout.Rows) {
    canvas.TextOut(row.Label.x(), row.Label.y(), row.LabelText());
    for (std::size_t b = row.FirstBar; b < row.EndBar; ++b) {
      const ChartBar &bar = layout.Bars[b];
      TextOut(canvas, bar.PartLabel, bar.Item->Part + 1);
      if (bar.HasStartLabel()) {
        TextOut(canvas, bar.StartLabel, bar.Item->Start);
      }
      TextOut(canvas, bar.FinishLabel, bar.Item->Finish);
      MoveTo(canvas, {bar.Left, bar.Base});
      LineTo(canvas, {bar.Left, bar.Top});
      LineTo(canvas, {bar.Right, bar.Top});
      LineTo(canvas, {bar.Right, bar.Base});
    }
  }
}
