/*
 * Computes the rectangles, texts and time scale of the readable chart once, in the constructor,
 * and then answers queries from them. The order matters: the banner and legend bound the plot's
 * height, the machine labels its left edge, the plot's width gives the scale, and rows and ticks
 * are placed by the frame clamped to all that. Visible narrows a row to the operations in sight by
 * binary search; OperationAt and BarTexts both go through it and BarOf, so pointing and writing
 * agree on where a bar stands.
 */
#include "readable_layout.h"

#include "ui_texts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The most a time unit is drawn wide: further in shows nothing new.
constexpr double MostPixelsPerUnit = 400;
// Keeps the width of the whole span below the roughly 2.1e9 that a 32-bit int can hold.
constexpr double MostPixels = 1e9;
// The legend's lines at most; the parts beyond are counted.
constexpr int LegendLines = 2;

shop::Time FinishOf(const shop::ShopModel &model, std::uint32_t op) {
  return model.Schedule.Starts[op] + model.Shop.Operations[op].Duration;
}

// The least of 1, 2 and 5 times a power of ten, and at least 1, that is at
// least least: ticks at round numbers.
shop::Time RoundStep(double least) {
  // Tries 1, 2, 5, 10, 20, 50 and so on: for a least of 23 it passes 20 and returns 50.
  shop::Time power = 1;
  for (;;) {
    for (const shop::Time times : {1, 2, 5}) {
      if (static_cast<double>(power * times) >= least) {
        return power * times;
      }
    }
    // Stops before the products overflow: power was at most a hundredth of the maximum one turn
    // earlier, so ten times it still fits, while another round might not.
    if (power > std::numeric_limits<shop::Time>::max() / 100) {
      return power * 10;
    }
    power *= 10;
  }
}

QString MachineText(const shop::Instance &shop, int machine) {
  const auto index = static_cast<std::size_t>(machine);
  // A missing name and an empty one both fall back to the number counted from 1, so machine 0
  // reads 1.
  if (index < shop.MachineNames.size() && !shop.MachineNames[index].empty()) {
    return QString::fromStdString(shop.MachineNames[index]);
  }
  return QString::number(machine + 1);
}

QString PartText(const shop::Instance &shop, std::int32_t part) {
  const auto index = static_cast<std::size_t>(part);
  if (index < shop.PartNames.size() && !shop.PartNames[index].empty()) {
    return QString::fromStdString(shop.PartNames[index]);
  }
  return QString::number(part + 1);
}

} // namespace

ReadableLayout::ReadableLayout(const shop::ShopModel &model, QSize size,
                               const QFont &font, ReadableFrame frame,
                               shop::Time span, const QString &stale,
                               const QPaintDevice *device)
    : Shown(&model), Device(device), TextFont(font), Metrics(font, device),
      Area(size),
      TimeSpan(std::max<shop::Time>({span, model.Schedule.Makespan, 1})) {
  // Numbers are measured by the widest digit, so that their width depends on the count of digits
  // alone and equal lengths take equal room.
  for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
    DigitWidth = std::max(DigitWidth, Metrics.horizontalAdvance(QChar(digit)));
  }
  const int h = Metrics.height();
  const int pad = std::max(2, h / 4);
  int top = 0;
  if (!stale.isEmpty()) {
    Banner = QRect(0, 0, size.width(), h + 2 * pad);
    BannerText = Metrics.elidedText(stale, Qt::ElideRight,
                                    std::max(0, size.width() - 2 * pad));
    top = Banner.bottom() + 1;
  }
  // The legend comes before the plot, whose bottom edge is taken from the legend's top.
  LayOutLegend(size.height());
  Axis = QRect(0, top, size.width(), h + 3 * pad);

  int labels = 0;
  // Machines without work get no row, so their names do not widen the label column either.
  for (int k = 0; k < model.Schedule.MachineCount(); ++k) {
    if (!model.Schedule.OnMachine(k).empty()) {
      labels = std::max(labels, WidthOf(MachineText(model.Shop, k)));
    }
  }
  // A pixel over the widest: the advance is rounded, the eliding is not.
  const int left = std::min(labels + 1, size.width() / 4) + 2 * pad;
  // Room on the right for the makespan's value beside its line.
  const int right = pad * 2;
  // Both corners are held at or beyond the top left one, so the plot keeps at least one pixel each
  // way in a tiny window and the divisions by its size stay sound.
  Plot = QRect(QPoint(left, Axis.bottom() + 1),
               QPoint(std::max(left, size.width() - right - 1),
                      std::max(Axis.bottom() + 1, Legend.top() - pad - 1)));

  // The span's end on the plot's last column, where its line is drawn.
  Fit = std::max(1, Plot.width() - 1) / static_cast<double>(TimeSpan);
  // The whole span in pixels stays within what a scroll bar counts.
  const double most =
      std::min(MostPixelsPerUnit, MostPixels / static_cast<double>(TimeSpan));
  // A frame's default scale of 0 is raised to Fit, which shows the whole span. The upper end is
  // 400 pixels per unit for short spans; a span of 10,000,000 lowers it to 100. Fit wins should it
  // exceed that limit, as clamp needs its bounds in order.
  Taken.Scale = std::clamp(frame.Scale, Fit, std::max(Fit, most));
  const double shown = Plot.width() / Taken.Scale;
  // The right edge may not pass the span's end: with a span of 100 and 40 units shown, the origin
  // goes up to 60. At the fitting scale the room left is zero, so the origin returns to 0.
  Taken.Origin = std::clamp(
      frame.Origin, 0.0, std::max(0.0, static_cast<double>(TimeSpan) - shown));
  // Taken over unchecked here; LayOutRows clamps it once the rows' total height is known.
  Taken.Top = frame.Top;
  LayOutRows(left, Plot.top(), Plot.bottom());
  LayOutAxis();
}

double ReadableLayout::TimeAt(double x) const {
  return Taken.Origin + (x - Plot.left()) / Taken.Scale;
}

// The small tolerance keeps a scale that differs from Fit by rounding alone from counting as
// zoomed.
bool ReadableLayout::Zoomed() const { return Taken.Scale > Fit * (1 + 1e-9); }

void ReadableLayout::LayOutLegend(int bottom) {
  const int h = Metrics.height();
  const int pad = std::max(2, h / 4);
  const shop::Instance &shop = Shown->Shop;
  const int lineHeight = h + pad;
  int line = 0;
  int x = pad;
  const int width = Area.width();
  // Where the count of the rest goes, should it be needed.
  const QString moreWidest =
      ui::Text(ui::texts::LegendMore).arg(shop.PartCount());
  // Measured with the full part count, the largest number that can stand there, so that the room
  // reserved suffices for whatever is left over.
  const int moreWidth = Metrics.horizontalAdvance(moreWidest) + pad;
  std::vector<ReadableLegendEntry> entries;
  std::int32_t part = 0;
  for (; part < shop.PartCount(); ++part) {
    const QString text = PartText(shop, part);
    const int entryWidth = h + pad + WidthOf(text) + 3 * pad;
    const bool lastLine = line == LegendLines - 1;
    // Room for the count is held back on the last line, except for the final part, after which
    // nothing remains to be counted.
    const int room =
        width - pad - (lastLine && part + 1 < shop.PartCount() ? moreWidth : 0);
    // An entry wraps only if something stands before it on its line; one alone at the left edge
    // would gain nothing from a new line.
    if (x + entryWidth > room && x > pad) {
      if (lastLine) {
        break;
      }
      ++line;
      x = pad;
    }
    if (x + entryWidth > width - pad) {
      break; // not even alone on a line
    }
    const int y = line * lineHeight;
    entries.push_back({part, QRect(x, y, h, h),
                       QRect(x + h + pad, y, WidthOf(text), h), text});
    x += entryWidth;
  }
  const int lines = entries.empty() ? 0 : line + 1;
  const int height = lines * lineHeight + pad;
  const int top = bottom - height;
  Legend = QRect(0, top, width, height);
  // Entries were placed from zero, as the legend's top depends on how many lines they filled; now
  // they move down to it.
  for (ReadableLegendEntry &entry : entries) {
    entry.Swatch.translate(0, top + pad);
    entry.Label.translate(0, top + pad);
  }
  LegendEntries = std::move(entries);
  // The loop left part at the first one not placed: stopped at 25 of 40, it leaves 15 to be
  // counted.
  if (part < shop.PartCount() && !LegendEntries.empty()) {
    LegendMoreText =
        ui::Text(ui::texts::LegendMore).arg(shop.PartCount() - part);
    LegendMore = QRect(x, LegendEntries.back().Label.top(),
                       Metrics.horizontalAdvance(LegendMoreText), h);
  }
}

void ReadableLayout::LayOutRows(int left, int top, int bottom) {
  const int h = Metrics.height();
  const int pad = std::max(2, h / 4);
  const shop::Timetable &schedule = Shown->Schedule;
  const int rows = std::max(1, schedule.UsedMachines);
  const int least = 2 * h + 4 * pad;
  const int most = 4 * h + 6 * pad;
  // With a font height of 16 and a pad of 4, rows are 48 to 88 pixels high. In a plot of 300, five
  // rows get 60 each; ten would get 30, are held at 48 and so overflow, which makes the rows
  // scroll.
  const int height = std::clamp((bottom - top + 1) / rows, least, most);
  Content = height * schedule.UsedMachines;
  // Ten rows of 48 in a plot of 300 can scroll by at most 180; a plot taller than its rows is held
  // at 0.
  Taken.Top = std::clamp(Taken.Top, 0, std::max(0, Content - Plot.height()));
  int r = 0;
  for (int k = 0; k < schedule.MachineCount(); ++k) {
    if (schedule.OnMachine(k).empty()) {
      continue;
    }
    ReadableRow &row = Rows.emplace_back();
    row.Machine = k;
    row.Top = top + r * height - Taken.Top;
    row.Height = height;
    // The band leaves a font height and three pads of the row free, for the gap above the bars and
    // the line of times under them.
    row.BarBand =
        QRectF(Plot.left(), row.Top + pad, Plot.width(), height - h - 3 * pad);
    row.TimesTop = static_cast<int>(row.BarBand.bottom()) + pad / 2;
    // The label stays in sight while any of its row is wide enough for it.
    const int seenTop = std::max(row.Top, top);
    const int seenBottom = std::min(row.Top + height, bottom + 1);
    if (seenBottom - seenTop >= h) {
      row.Text = Metrics.elidedText(MachineText(Shown->Shop, k), Qt::ElideRight,
                                    left - 2 * pad);
      // Centred in the row, then pushed into the part in sight, so the name of a half-scrolled row
      // slides along its edge.
      const int y =
          std::clamp(row.Top + (height - h) / 2, seenTop, seenBottom - h);
      row.Label = QRect(pad, y, WidthOf(row.Text), h);
    }
    // Rows are added from top to bottom, so the last row that ends above the plot sets the index.
    // With rows of 48 scrolled by 100, the first two are gone and FirstInSight is 2.
    if (row.Top + height <= top) {
      FirstInSight = Rows.size();
    }
    if (row.Top <= bottom) {
      EndInSight = Rows.size();
    }
    ++r;
  }
}

void ReadableLayout::LayOutAxis() {
  const int h = Metrics.height();
  const int pad = std::max(2, h / 4);
  const int labelTop = Axis.top() + pad;
  const shop::Time makespan = Shown->Schedule.Makespan;
  const double x = XOf(static_cast<double>(makespan));
  // A rounding's width either side: the span's end falls on the plot's
  // last column by construction.
  if (x >= Plot.left() - 1 && x <= Plot.right() + 1) {
    // The makespan is placed before the ticks, so that their labels give way to its label and not
    // the other way round.
    MakespanX =
        std::clamp(static_cast<int>(std::lround(x)), Plot.left(), Plot.right());
    MakespanText = QString::number(makespan);
    QFont bold = TextFont;
    bold.setBold(true);
    const int width =
        QFontMetrics(bold, Device).horizontalAdvance(MakespanText);
    const int rightOf = *MakespanX + pad;
    // The label stands right of its line, and moves to the left when it would run out of the area.
    MakespanLabel = QRect(
        rightOf + width <= Area.width() ? rightOf : *MakespanX - pad - width,
        labelTop, width, h);
  }
  const int labelWidth = NumberWidth(TimeSpan) + 4 * pad;
  // The step is at least one label's width in time: 40 pixels at 2 pixels per unit ask for 20
  // units, so ticks stand at multiples of 20.
  const shop::Time step = RoundStep(labelWidth / Taken.Scale);
  // Counted in steps, rounded up to the first tick in the plot: a left edge at 37 with steps of 20
  // gives 2, hence 40.
  const double first =
      std::ceil(TimeAt(Plot.left()) / static_cast<double>(step));
  const double last = TimeAt(Plot.right() + 0.5);
  int labelsEnd = std::numeric_limits<int>::min();
  for (shop::Time t = static_cast<shop::Time>(first) * step;
       static_cast<double>(t) <= last && t <= TimeSpan; t += step) {
    ReadableTick &tick = Ticks.emplace_back();
    tick.Time = t;
    tick.X = static_cast<int>(std::lround(XOf(static_cast<double>(t))));
    const int width = NumberWidth(t);
    const QRect box(tick.X - width / 2, labelTop, width, h);
    const bool inside = box.left() >= 0 && box.right() < Area.width();
    // A tick whose label would touch the previous label or the makespan's keeps its mark and
    // leaves Label and Text empty.
    const bool clear =
        box.left() > labelsEnd + pad &&
        (MakespanLabel.isNull() ||
         !box.adjusted(-pad, 0, pad, 0).intersects(MakespanLabel));
    if (inside && clear) {
      tick.Label = box;
      tick.Text = QString::number(t);
      labelsEnd = box.right();
    }
  }
}

int ReadableLayout::WidthOf(const QString &text) const {
  // Texts made of digits alone are measured as NumberWidth does. The empty text is excluded, since
  // all_of holds for it too.
  const bool number =
      !text.isEmpty() && std::all_of(text.begin(), text.end(),
                                     [](QChar c) { return c.isDigit(); });
  return number ? static_cast<int>(text.size()) * DigitWidth
                : Metrics.horizontalAdvance(text);
}

int ReadableLayout::NumberWidth(shop::Time number) const {
  int digits = 1;
  for (shop::Time rest = number; rest >= 10; rest /= 10) {
    ++digits;
  }
  return digits * DigitWidth;
}

std::span<const std::uint32_t>
ReadableLayout::Visible(const ReadableRow &row,
                        std::optional<shop::Time> now) const {
  const std::span<const std::uint32_t> ops =
      Shown->Schedule.OnMachine(row.Machine);
  // Compared in time rather than pixels. Bars that just touch an edge are included, so callers
  // still clip to the plot.
  const double from = TimeAt(Plot.left());
  const double to = TimeAt(Plot.right() + 1);
  const std::vector<shop::Time> &starts = Shown->Schedule.Starts;
  // A machine does one operation at a time: by start, its finishes rise too.
  const auto begin =
      std::partition_point(ops.begin(), ops.end(), [&](std::uint32_t op) {
        return static_cast<double>(FinishOf(*Shown, op)) < from;
      });
  // Searched from begin on, which relies on the operations being sorted by start; the result can
  // then be no reversed range.
  auto end = std::partition_point(begin, ops.end(), [&](std::uint32_t op) {
    return static_cast<double>(starts[op]) <= to;
  });
  if (now) {
    // Narrows the range to operations started by now, inclusive: at 12, a start of 12 is kept and
    // one of 13 dropped.
    end = std::partition_point(
        begin, end, [&](std::uint32_t op) { return starts[op] <= *now; });
  }
  return {begin, end};
}

std::span<const ReadableRow> ReadableLayout::RowsInSight() const {
  // Holds the end at or after the beginning, as the difference of the two unsigned indices would
  // otherwise wrap round.
  const std::size_t end = std::max(FirstInSight, EndInSight);
  return std::span<const ReadableRow>(Rows).subspan(FirstInSight,
                                                    end - FirstInSight);
}

std::optional<std::size_t>
ReadableLayout::OperationAt(QPoint point, std::optional<shop::Time> now) const {
  if (!Plot.contains(point)) {
    return std::nullopt;
  }
  for (const ReadableRow &row : RowsInSight()) {
    // The bar band alone counts, so a point on the times under the bars or in the gap between rows
    // finds no operation.
    if (point.y() < row.BarBand.top() || point.y() > row.BarBand.bottom()) {
      continue;
    }
    // A bar narrower than a pixel still has its pixel; of bars sharing one,
    // the later, drawn over the others.
    std::optional<std::size_t> found;
    for (const std::uint32_t op : Visible(row, now)) {
      const QRectF bar = BarOf(row, op);
      // Widened to whole pixels: a bar from 10.2 to 10.6 answers to a point at 10.
      const double left = std::floor(bar.left());
      const double right = std::max(bar.right(), left + 1);
      if (point.x() >= left && point.x() < right) {
        found = op;
      }
    }
    return found;
  }
  return std::nullopt;
}

std::vector<ReadableText>
ReadableLayout::BarTexts(std::optional<shop::Time> now) const {
  const int h = Metrics.height();
  const int pad = std::max(2, h / 4);
  const shop::Timetable &schedule = Shown->Schedule;
  std::vector<ReadableText> texts;
  for (const ReadableRow &row : RowsInSight()) {
    // Numbers are left out for a row whose bars are cut off by the plot's edge; the times are
    // judged apart, since they may fit where the bars do not.
    const bool barsSeen = row.BarBand.top() >= Plot.top() &&
                          row.BarBand.bottom() <= Plot.bottom() + 1;
    const bool timesSeen =
        row.TimesTop >= Plot.top() && row.TimesTop + h <= Plot.bottom() + 1;
    int timesEnd = std::numeric_limits<int>::min();
    std::optional<shop::Time> lastShown; // the time last written, if just left
    // Writes a time if it fits the plot and clears the one before. With an end and the next start
    // both at 12, one 12 is written; if the end found no room, the start still gets its try.
    const auto putTime = [&](shop::Time time, int x, bool leftAligned) {
      if (lastShown == time) {
        return; // the end before is the start here: written once
      }
      const int width = NumberWidth(time);
      const QRect box(leftAligned ? x + 1 : x - width, row.TimesTop, width, h);
      if (box.left() >= Plot.left() && box.right() <= Plot.right() &&
          box.left() > timesEnd + pad) {
        texts.push_back({box, QString::number(time), -1});
        timesEnd = box.right();
        lastShown = time;
      }
    };
    for (const std::uint32_t op : Visible(row, now)) {
      const QRectF bar = BarOf(row, op);
      // Too narrow for a digit: nothing is written of it, at no cost.
      if (bar.width() < DigitWidth + 2 * pad) {
        continue;
      }
      if (barsSeen) {
        const std::int32_t part = shop::PartOf(Shown->Shop, op);
        const int width = NumberWidth(part + 1);
        // The number is centred in the stretch of the bar that is in sight. In a plot starting at
        // 100, a bar from -200 to 300 shows 100 to 300, so a number 16 wide stands at 192.
        const double left =
            std::max(bar.left(), static_cast<double>(Plot.left()));
        const double right =
            std::min(bar.right(), static_cast<double>(Plot.right() + 1));
        if (right - left >= width + 2 * pad) {
          const int x =
              static_cast<int>(std::floor((left + right - width) / 2));
          const int y =
              static_cast<int>(std::floor(bar.top() + (bar.height() - h) / 2));
          texts.push_back(
              {QRect(x, y, width, h), QString::number(part + 1), part});
        }
      }
      if (timesSeen) {
        // The start goes first: times are placed from left to right against timesEnd, so on a bar
        // too narrow for both it is the finish that is dropped.
        putTime(schedule.Starts[op], static_cast<int>(std::ceil(bar.left())),
                true);
        putTime(FinishOf(*Shown, op), static_cast<int>(std::floor(bar.right())),
                false);
      }
    }
  }
  return texts;
}
