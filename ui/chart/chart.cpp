#include "chart.h"

#include "chart/chart_canvas.h"
#include "chart_layout.h"
#include "critical_path.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

void MoveTo(ChartCanvas &canvas, QPoint point) {
  canvas.MoveTo(point.x(), point.y());
}

void LineTo(ChartCanvas &canvas, QPoint point) {
  canvas.LineTo(point.x(), point.y());
}

void TextOut(ChartCanvas &canvas, QPoint point, std::int64_t number) {
  canvas.TextOut(point.x(), point.y(), QString::number(number));
}

// An emphasised bar's line is this many pixels wide, growing into the bar
// so that its neighbours' lines and the numbers below stay as they are.
constexpr int EmphasisWidth = 3;

} // namespace

// The old platform's clPurple, clBlue and clWhite.
const ChartColours ScreenColours{QColor(128, 0, 128), QColor(0, 0, 255),
                                 QColor(255, 255, 255)};
const ChartColours EconomyColours{Qt::white, Qt::black, Qt::black};

std::vector<shop::ScheduledOperation>
CriticalOperations(const shop::ShopModel &model) {
  std::vector<shop::ScheduledOperation> operations;
  for (const shop::ChainOperation &link : shop::CriticalPath(model)) {
    operations.push_back(link.Operation);
  }
  return operations;
}

void PaintChart(ChartCanvas &canvas, const shop::ShopModel &model, int width,
                int height, const ChartOptions &options,
                const ChartColours &colours) {
  const ChartLayout layout = LayOutChart(model, width, height);

  canvas.BrushColor = colours.Background;
  canvas.PenColor = colours.Lines;
  canvas.FontColor = colours.Text;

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
      if (options.Now && (bar.Start > *options.Now ||
                          (options.BeforeNow && bar.Start == *options.Now))) {
        continue;
      }
      TextOut(canvas, bar.PartLabel, bar.Part + 1);
      if (bar.HasStartLabel()) {
        TextOut(canvas, bar.StartLabel, bar.Start);
      }
      TextOut(canvas, bar.FinishLabel, bar.Finish);
      const int lines =
          OperationOf(bar, options.Emphasised) ? EmphasisWidth : 1;
      for (int in = 0; in < lines; ++in) {
        MoveTo(canvas, {bar.Left + in, bar.Base});
        LineTo(canvas, {bar.Left + in, bar.Top + in});
        LineTo(canvas, {bar.Right - in, bar.Top + in});
        LineTo(canvas, {bar.Right - in, bar.Base});
      }
    }
  }

  if (options.Now) {
    // In the numbers' colour, across every row.
    canvas.PenColor = colours.Text;
    const int x = layout.XOf(*options.Now);
    canvas.MoveTo(x, layout.AxisTop.y());
    canvas.LineTo(x, layout.AxisBottom.y());
  }
}
