// Where everything of the readable chart stands: a time axis with round
// ticks over one row per machine with work, each tall enough for its texts,
// a legend of parts below, the data file's stale state above; at a zoom and
// scroll of the view's, in logical pixels. The painter draws it and pointing
// at the chart is resolved by it. Only what is in sight is laid out, so that
// its cost follows the window, not the schedule.
#pragma once

#include "shop_model.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// What the view shows of the schedule: its own, kept across redraws.
struct ReadableFrame {
  // Pixels per time unit; at or below what fits the span in the plot, the
  // whole span is shown.
  double Scale = 0;
  double Origin = 0; // the time at the plot's left edge
  int Top = 0;       // how far the rows are scrolled up, in pixels
};

struct ReadableTick {
  shop::Time Time = 0;
  int X = 0;
  QRect Label; // empty where its value does not fit beside the others
  QString Text;
};

struct ReadableRow {
  int Machine = 0; // 0-based
  int Top = 0;     // in the view, scrolled
  int Height = 0;
  QRect Label; // the machine's name or number, left of the plot
  QString Text;
  QRectF BarBand;   // where its bars stand, between Top and the times' band
  int TimesTop = 0; // where the times under the bars start
};

struct ReadableLegendEntry {
  std::int32_t Part = 0; // 0-based
  QRect Swatch;
  QRect Label;
  QString Text;
};

// A number on or under a bar, laid out to stand clear of every other.
struct ReadableText {
  QRect Box;
  QString Text;
  std::int32_t Part = -1; // the bar's part when on it; -1 for a time
};

class ReadableLayout {
public:
  // model's chart in an area of size at frame, time running from 0 to span
  // (at least the makespan); a line for the data file's state on top when
  // stale names it. model must outlive the layout.
  // The font's sizes as device draws them, a printer's at its resolution;
  // none: the screen's.
  ReadableLayout(const shop::ShopModel &model, QSize size, const QFont &font,
                 ReadableFrame frame, shop::Time span,
                 const QString &stale = {},
                 const QPaintDevice *device = nullptr);

  [[nodiscard]] const shop::ShopModel &Model() const { return *Shown; }
  [[nodiscard]] const QFont &Font() const { return TextFont; }
  [[nodiscard]] QSize Size() const { return Area; }

  // The x of time, and the time at x.
  [[nodiscard]] double XOf(double time) const {
    return Plot.left() + (time - Taken.Origin) * Taken.Scale;
  }
  [[nodiscard]] double TimeAt(double x) const;
  // The frame as the layout took it, kept within the span and the rows.
  [[nodiscard]] ReadableFrame Frame() const { return Taken; }
  [[nodiscard]] double FitScale() const { return Fit; }
  [[nodiscard]] bool Zoomed() const;
  [[nodiscard]] shop::Time Span() const { return TimeSpan; }
  // The rows' height together, and whether they overflow the plot.
  [[nodiscard]] int ContentHeight() const { return Content; }
  [[nodiscard]] bool Overflows() const { return Content > Plot.height(); }

  // The operations of row whose bars are in sight, by start; up to now, if
  // given.
  [[nodiscard]] std::span<const std::uint32_t>
  Visible(const ReadableRow &row, std::optional<shop::Time> now = {}) const;
  // The bar of operation op on row. Inline: a frame asks it of every
  // operation in sight.
  [[nodiscard]] QRectF BarOf(const ReadableRow &row, std::uint32_t op) const {
    const shop::Time start = Shown->Schedule.Starts[op];
    const double left = XOf(static_cast<double>(start));
    const double right =
        XOf(static_cast<double>(start + Shown->Shop.Operations[op].Duration));
    return {left, row.BarBand.top(), right - left, row.BarBand.height()};
  }
  // The operation whose bar holds point, where one is in sight (and
  // started by now, if given).
  [[nodiscard]] std::optional<std::size_t>
  OperationAt(QPoint point, std::optional<shop::Time> now = {}) const;
  // The rows in sight.
  [[nodiscard]] std::span<const ReadableRow> RowsInSight() const;
  // The part numbers on the bars in sight and their times under them,
  // each only where it fits: none overlaps another, none leaves the plot.
  [[nodiscard]] std::vector<ReadableText>
  BarTexts(std::optional<shop::Time> now = {}) const;

  QRect Banner; // the stale state's line; empty when there is none
  QString BannerText;
  QRect Axis;   // the ticks' strip above the plot
  QRect Plot;   // where the rows in sight are drawn
  QRect Legend; // the parts' legend under the plot
  std::vector<ReadableRow> Rows;
  std::vector<ReadableTick> Ticks;
  std::optional<int> MakespanX; // where it is in sight
  QRect MakespanLabel;
  QString MakespanText;
  std::vector<ReadableLegendEntry> LegendEntries;
  QRect LegendMore; // "and so many more" after the entries that fit
  QString LegendMoreText;

private:
  void LayOutRows(int left, int top, int bottom);
  void LayOutAxis();
  void LayOutLegend(int top);
  // The width a text takes: for a number, its digits at the widest digit's
  // advance, found without laying it out; at least the laid out one.
  [[nodiscard]] int WidthOf(const QString &text) const;
  [[nodiscard]] int NumberWidth(shop::Time number) const;

  const shop::ShopModel *Shown;
  const QPaintDevice *Device;
  QFont TextFont;
  QFontMetrics Metrics;
  int DigitWidth = 0;
  QSize Area;
  ReadableFrame Taken;
  double Fit = 0;
  shop::Time TimeSpan = 1;
  int Content = 0;
  std::size_t FirstInSight = 0;
  std::size_t EndInSight = 0;
};
