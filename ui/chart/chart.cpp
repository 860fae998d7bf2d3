#include "chart.h"

#include "chart/chart_canvas.h"
#include "chart_layout.h"
#include "critical_path.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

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
// A pinned operation's pin: this wide and high, on its bar's left edge.
constexpr int PinWidth = 2;
constexpr int PinHeight = 6;

// Operations by their machine (0-based) and start, as a bar names them:
// looked up once per bar, as a change may mark most of a large chart.
using BarNames = std::set<std::pair<int, shop::Time>>;

BarNames NamesOf(const std::vector<shop::ScheduledOperation> &operations) {
  BarNames names;
  for (const shop::ScheduledOperation &op : operations) {
    names.emplace(op.Machine - 1, op.Start);
  }
  return names;
}

// A bar's lines: the chosen one's in the numbers' colour, those a change
// moved marked, the rest as always.
QColor LineColour(const ChartBar &bar, const ChartOptions &options,
                  const BarNames &marked, const ChartColours &colours) {
  if (options.Selected && options.Selected->Machine == bar.Machine + 1 &&
      options.Selected->Start == bar.Start) {
    return colours.Text;
  }
  return marked.contains({bar.Machine, bar.Start}) ? MarkColour : colours.Lines;
}

// Where a dragged operation would go: a line across its row at that time,
// and what it would give above the row.
void PaintPreview(ChartCanvas &canvas, const ChartLayout &layout,
                  const ChartOptions::DropPreview &preview,
                  const ChartColours &colours) {
  for (const ChartRow &row : layout.Rows) {
    if (row.Machine != preview.Machine || row.FirstBar == row.EndBar) {
      continue;
    }
    const ChartBar &first = layout.Bars[row.FirstBar];
    const int x = layout.XOf(preview.At);
    const int top = first.Top - (first.Base - first.Top) / 2;
    canvas.PenColor = colours.Text;
    for (int in = 0; in < 2; ++in) {
      canvas.MoveTo(x + in, first.Base);
      canvas.LineTo(x + in, top);
    }
    canvas.TextOut(x + 4, top, preview.Text);
    canvas.PenColor = colours.Lines;
  }
}

} // namespace

// The old platform's clPurple, clBlue and clWhite.
const ChartColours ScreenColours{QColor(128, 0, 128), QColor(0, 0, 255),
                                 QColor(255, 255, 255)};
const ChartColours EconomyColours{Qt::white, Qt::black, Qt::black};
const QColor MarkColour(255, 255, 0);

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

  const BarNames marked = NamesOf(options.Marked);
  const BarNames pinned = NamesOf(options.Pinned);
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
      canvas.PenColor = LineColour(bar, options, marked, colours);
      for (int in = 0; in < lines; ++in) {
        MoveTo(canvas, {bar.Left + in, bar.Base});
        LineTo(canvas, {bar.Left + in, bar.Top + in});
        LineTo(canvas, {bar.Right - in, bar.Top + in});
        LineTo(canvas, {bar.Right - in, bar.Base});
      }
      if (pinned.contains({bar.Machine, bar.Start})) {
        canvas.PenColor = colours.Text;
        for (int in = 0; in < PinWidth; ++in) {
          MoveTo(canvas, {bar.Left + in, bar.Top});
          LineTo(canvas, {bar.Left + in, bar.Top - PinHeight});
        }
      }
    }
  }

  canvas.PenColor = colours.Lines;
  if (options.Preview) {
    PaintPreview(canvas, layout, *options.Preview, colours);
  }
  if (options.Now) {
    // In the numbers' colour, across every row.
    canvas.PenColor = colours.Text;
    const int x = layout.XOf(*options.Now);
    canvas.MoveTo(x, layout.AxisTop.y());
    canvas.LineTo(x, layout.AxisBottom.y());
  }
}
