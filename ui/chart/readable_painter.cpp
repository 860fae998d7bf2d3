#include "readable_painter.h"

#include "part_palette.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

const QColor Paper(Qt::white);
const QColor OddRow(0xF3, 0xF3, 0xF3);
const QColor Grid(0xDD, 0xDD, 0xDD);
const QColor Ink(0x20, 0x20, 0x20);
// The critical path and the makespan: a red that is also dark in grey, on
// a line three times as wide as any other, so that it stands out in both.
const QColor Critical(0xC0, 0x00, 0x20);
const QColor Merged(0x80, 0x80, 0x80); // bars narrower than a pixel, together
const QColor StaleBack(0xFF, 0xE0, 0x80);
const QColor NowLine(0x00, 0x00, 0x00);

// Emphasised as sorted (machine 0-based, start) pairs, looked up by halves.
using Keys = std::vector<std::pair<int, shop::Time>>;

Keys KeysOf(const std::vector<shop::ScheduledOperation> &operations) {
  Keys keys;
  keys.reserve(operations.size());
  for (const shop::ScheduledOperation &each : operations) {
    keys.emplace_back(each.Machine - 1, each.Start);
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

PartStyle LookOf(std::int32_t part, const ReadableLook &look) {
  PartStyle style = PartStyleOf(part);
  if (look.Economy) {
    const int grey = qGray(style.Fill.rgb());
    style.Fill = QColor(grey, grey, grey);
  }
  if (look.Highlighted && *look.Highlighted != part) {
    // Faded towards the paper: the highlighted part is what is left bright.
    style.Fill = QColor::fromRgbF(0.3F * style.Fill.redF() + 0.7F,
                                  0.3F * style.Fill.greenF() + 0.7F,
                                  0.3F * style.Fill.blueF() + 0.7F);
    style.Text = Ink;
    style.HatchColour.setAlphaF(0.15F);
  }
  return style;
}

void PaintRows(QPainter &painter, const ReadableLayout &layout,
               const ChartOptions &options, const ReadableLook &look) {
  const shop::ShopModel &model = layout.Model();
  const Keys emphasised = KeysOf(options.Emphasised);
  painter.save();
  painter.setClipRect(layout.Plot);
  int index = 0;
  for (const ReadableRow &row : layout.Rows) {
    if (index++ % 2 == 1 && !look.Economy) {
      painter.fillRect(
          QRect(layout.Plot.left(), row.Top, layout.Plot.width(), row.Height),
          OddRow);
    }
  }
  painter.setPen(QPen(Grid, 0));
  for (const ReadableTick &tick : layout.Ticks) {
    painter.drawLine(tick.X, layout.Plot.top(), tick.X, layout.Plot.bottom());
  }
  std::vector<QRectF> critical;
  std::vector<QRectF> highlighted;
  for (const ReadableRow &row : layout.RowsInSight()) {
    // Bars narrower than a pixel run together into one, drawn at the end
    // of the run: a schedule of any length costs its width in pixels.
    double runLeft = 0;
    double runRight = -1;
    const auto flush = [&] {
      if (runRight >= runLeft) {
        painter.fillRect(QRectF(runLeft, row.BarBand.top(),
                                std::max(1.0, runRight - runLeft),
                                row.BarBand.height()),
                         look.Economy ? Ink : Merged);
      }
      runRight = -1;
    };
    for (const std::uint32_t op : layout.Visible(row, options.Now)) {
      const QRectF bar = layout.BarOf(row, op);
      const std::int32_t part = shop::PartOf(model.Shop, op);
      const bool onPath = std::binary_search(
          emphasised.begin(), emphasised.end(),
          std::pair<int, shop::Time>(row.Machine, model.Schedule.Starts[op]));
      if (onPath) {
        critical.push_back(bar);
      }
      if (look.Highlighted == part) {
        highlighted.push_back(bar);
      }
      if (bar.width() < 1) {
        if (runRight >= runLeft && bar.left() <= runRight + 1) {
          runRight = std::max(runRight, bar.right());
        } else {
          flush();
          runLeft = std::floor(bar.left());
          runRight = bar.right();
        }
        continue;
      }
      flush();
      const PartStyle style = LookOf(part, look);
      painter.fillRect(bar, style.Fill);
      if (style.Hatch != Qt::NoBrush) {
        painter.fillRect(bar, QBrush(style.HatchColour, style.Hatch));
      }
      painter.setPen(QPen(look.Economy ? Ink : style.Fill.darker(160), 0));
      painter.drawRect(bar);
    }
    flush();
  }
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(look.Economy ? Ink : Critical, 3));
  for (const QRectF &bar : critical) {
    painter.drawRect(bar.adjusted(1.5, 1.5, -1.5, -1.5));
  }
  painter.setPen(QPen(Ink, 2));
  for (const QRectF &bar : highlighted) {
    painter.drawRect(bar.adjusted(-1, -1, 1, 1));
  }
  if (layout.MakespanX) {
    painter.setPen(QPen(look.Economy ? Ink : Critical, 2, Qt::DashLine));
    painter.drawLine(*layout.MakespanX, layout.Plot.top(), *layout.MakespanX,
                     layout.Plot.bottom());
  }
  if (options.Now) {
    const double x = layout.XOf(static_cast<double>(*options.Now));
    painter.setPen(QPen(NowLine, 2));
    painter.drawLine(QPointF(x, layout.Plot.top()),
                     QPointF(x, layout.Plot.bottom() + 1));
  }
  painter.restore();
}

void PaintTexts(QPainter &painter, const ReadableLayout &layout,
                const ChartOptions &options, const ReadableLook &look) {
  for (const ReadableText &text : layout.BarTexts(options.Now)) {
    painter.setPen(text.Part >= 0 ? LookOf(text.Part, look).Text : Ink);
    painter.drawText(text.Box, Qt::AlignLeft | Qt::AlignTop, text.Text);
  }
}

void PaintFrame(QPainter &painter, const ReadableLayout &layout,
                const ReadableLook &look) {
  painter.setPen(Ink);
  for (const ReadableRow &row : layout.Rows) {
    if (!row.Text.isEmpty()) {
      painter.drawText(row.Label, Qt::AlignLeft | Qt::AlignTop, row.Text);
    }
  }
  const int tickTop = layout.Axis.bottom() - layout.Axis.height() / 4;
  for (const ReadableTick &tick : layout.Ticks) {
    painter.drawLine(tick.X, tickTop, tick.X, layout.Axis.bottom());
    if (!tick.Text.isEmpty()) {
      painter.drawText(tick.Label, Qt::AlignLeft | Qt::AlignTop, tick.Text);
    }
  }
  painter.drawLine(layout.Plot.left(), layout.Axis.bottom(),
                   layout.Plot.right(), layout.Axis.bottom());
  if (layout.MakespanX) {
    QFont bold = layout.Font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(look.Economy ? Ink : Critical);
    painter.drawText(layout.MakespanLabel, Qt::AlignLeft | Qt::AlignTop,
                     layout.MakespanText);
    painter.setFont(layout.Font());
  }
  for (const ReadableLegendEntry &entry : layout.LegendEntries) {
    const PartStyle style = LookOf(entry.Part, {look.Economy, {}});
    painter.fillRect(entry.Swatch, style.Fill);
    if (style.Hatch != Qt::NoBrush) {
      painter.fillRect(entry.Swatch, QBrush(style.HatchColour, style.Hatch));
    }
    painter.setPen(Ink);
    painter.drawRect(entry.Swatch.adjusted(0, 0, -1, -1));
    painter.drawText(entry.Label, Qt::AlignLeft | Qt::AlignTop, entry.Text);
  }
  if (!layout.LegendMoreText.isEmpty()) {
    painter.drawText(layout.LegendMore, Qt::AlignLeft | Qt::AlignTop,
                     layout.LegendMoreText);
  }
  if (!layout.Banner.isNull()) {
    painter.fillRect(layout.Banner, look.Economy ? Paper : StaleBack);
    painter.setPen(Ink);
    painter.drawText(layout.Banner, Qt::AlignCenter, layout.BannerText);
  }
}

} // namespace

void PaintReadable(QPainter &painter, const ReadableLayout &layout,
                   const ChartOptions &options, const ReadableLook &look) {
  painter.fillRect(QRect(QPoint(), layout.Size()), Paper);
  painter.setFont(layout.Font());
  PaintRows(painter, layout, options, look);
  PaintTexts(painter, layout, options, look);
  PaintFrame(painter, layout, look);
}
