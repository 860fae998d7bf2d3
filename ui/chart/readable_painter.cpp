#include "readable_painter.h"

#include "part_palette.h"
#include "readable_numbers.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QRegion>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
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
// Bars narrower than this many pixels are drawn as their colour alone.
constexpr double NarrowBar = 4;
const QColor StaleBack(0xFF, 0xE0, 0x80);
const QColor NowLine(0x00, 0x00, 0x00);
// The plan by hand's marks go round a bar at least this wide, so that a
// bar narrower than a pixel shows them too.
constexpr double LeastMarked = 4;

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

// A part's look as a bar draws it, made once per frame for each look:
// they repeat with the palette's period.
struct CachedLook {
  PartStyle Style;
  QColor Outline;
  QImage Tile;
  QBrush Hatch;
};

class Looks {
  // Qt's hatches repeat every 8 pixels.
  static constexpr int HatchTile = 8;

public:
  static constexpr auto Period = static_cast<std::size_t>(PaletteLooks);
  // The looks there are: each of the palette's, and the highlighted part's.
  static constexpr std::size_t Count = Period + 1;

  explicit Looks(const ReadableLook &look) : Look(look) {}
  [[nodiscard]] std::size_t IndexOf(std::int32_t part) const {
    return Look.Highlighted == part ? Period
                                    : static_cast<std::size_t>(part) % Period;
  }
  const CachedLook &Of(std::int32_t part) {
    std::optional<CachedLook> &cached = Cached[IndexOf(part)];
    if (!cached) {
      cached = Made(part);
    }
    return *cached;
  }

private:
  [[nodiscard]] CachedLook Made(std::int32_t part) const {
    const PartStyle style = LookOf(part, Look);
    // The hatch's colour over the fill, worked out once: drawn opaque.
    const float a = style.HatchColour.alphaF();
    const QColor hatch = QColor::fromRgbF(
        style.Fill.redF() * (1 - a) + style.HatchColour.redF() * a,
        style.Fill.greenF() * (1 - a) + style.HatchColour.greenF() * a,
        style.Fill.blueF() * (1 - a) + style.HatchColour.blueF() * a);
    // A tile of the hatch over its fill, opaque: Qt copies such a tile
    // row by row, where a pattern brush is worked out pixel by pixel.
    QImage tile(HatchTile, HatchTile, QImage::Format_RGB32);
    tile.fill(style.Fill);
    {
      QPainter drawing(&tile);
      drawing.fillRect(tile.rect(), QBrush(hatch, style.Hatch));
    }
    return {style, Look.Economy ? Ink : style.Fill.darker(160), tile,
            QBrush(tile)};
  }
  // Its own: the legend's looks are made of a look made on the spot.
  ReadableLook Look;
  std::array<std::optional<CachedLook>, Count> Cached;
};

// Solid and tiled fills of whole pixels written straight into the bitmap
// where the painter draws on one of 32-bit pixels untransformed: a row of
// pixels set in a loop costs far less than a painter's call per rectangle.
// Elsewhere (paper, a scaled screen) through the painter, to the same
// pixels.
class Pixels {
  // Pixels of hatch copied at once: a multiple of any tile's width.
  static constexpr std::size_t StripRun = 512;
  // Narrower fills are set pixel by pixel: a copy's call costs more.
  static constexpr int NarrowFill = 8;

public:
  explicit Pixels(QPainter &painter) : Painter(painter) {
    auto *image = dynamic_cast<QImage *>(painter.device());
    if (image && painter.deviceTransform().isIdentity() &&
        (image->format() == QImage::Format_RGB32 ||
         image->format() == QImage::Format_ARGB32_Premultiplied)) {
      Bitmap = image;
      Bits = image->bits();
      Stride = image->bytesPerLine();
    }
  }

  void Fill(const QRect &rect, const QColor &colour) {
    if (!Bitmap) {
      Painter.fillRect(rect, colour);
      return;
    }
    const QRect in = rect.intersected(Bitmap->rect());
    if (in.isEmpty()) {
      return;
    }
    // The first line set, the others copied from it: a copy runs in wide
    // strides where a loop of stores does not.
    const QRgb value = colour.rgba();
    QRgb *first = Line(in.top()) + in.left();
    std::fill(first, first + in.width(), value);
    if (in.width() <= NarrowFill) {
      for (int y = in.top() + 1; y <= in.bottom(); ++y) {
        std::fill_n(Line(y) + in.left(), in.width(), value);
      }
      return;
    }
    const auto bytes = static_cast<std::size_t>(in.width()) * sizeof(QRgb);
    for (int y = in.top() + 1; y <= in.bottom(); ++y) {
      std::memcpy(Line(y) + in.left(), first, bytes);
    }
  }
  // Tile repeats from the bitmap's origin, as a painter's brush does.
  void Tile(const QRect &rect, const QImage &tile, const QBrush &brush) {
    if (!Bitmap) {
      Painter.fillRect(rect, brush);
      return;
    }
    const QRect in = rect.intersected(Bitmap->rect());
    if (in.isEmpty()) {
      return;
    }
    const TileStrips strips = StripsOf(tile);
    for (int y = in.top(); y <= in.bottom(); ++y) {
      TileLine(y, in.left(), in.right(), strips);
    }
  }
  // A tile's lines, each repeated over StripRun pixels and a tile more.
  struct TileStrips {
    const QRgb *Lines;
    std::size_t Side;
    std::size_t Rows;
  };
  // Made once a frame for each tile: a bar's line of hatch is then a copy
  // or a few.
  TileStrips StripsOf(const QImage &tile) {
    const auto side = static_cast<std::size_t>(tile.width());
    const auto rows = static_cast<std::size_t>(tile.height());
    for (const auto &[key, strips] : Strips) {
      if (key == tile.cacheKey()) {
        return {strips.get(), side, rows};
      }
    }
    const std::size_t width = StripRun + side;
    auto strips = std::make_unique_for_overwrite<QRgb[]>(width * rows);
    for (int y = 0; y < tile.height(); ++y) {
      QRgb *strip = strips.get() + static_cast<std::size_t>(y) * width;
      std::memcpy(strip, tile.constScanLine(y), side * sizeof(QRgb));
      // Doubled until it spans the run: a few copies.
      for (std::size_t done = side; done < width; done *= 2) {
        std::memcpy(strip + done, strip,
                    std::min(done, width - done) * sizeof(QRgb));
      }
    }
    return {
        Strips.emplace_back(tile.cacheKey(), std::move(strips)).second.get(),
        side, rows};
  }
  // Direct only: pixels left to right of line y, within the bitmap.
  void FillLine(int y, int left, int right, QRgb colour) {
    if (right - left < NarrowFill) {
      std::fill(Line(y) + left, Line(y) + right + 1, colour);
      return;
    }
    // Copied from a run of the colour: a copy runs in wide strides where
    // a loop of stores does not.
    const QRgb *run = RunOf(colour);
    QRgb *line = Line(y);
    for (int x = left; x <= right; x += static_cast<int>(StripRun)) {
      std::memcpy(line + x, run,
                  std::min(StripRun, static_cast<std::size_t>(right + 1 - x)) *
                      sizeof(QRgb));
    }
  }
  void TileLine(int y, int left, int right, const TileStrips &strips) {
    const QRgb *strip = strips.Lines + static_cast<std::size_t>(y) %
                                           strips.Rows *
                                           (StripRun + strips.Side);
    QRgb *line = Line(y);
    // In runs of whole tiles, each starting where the tile does at x.
    for (auto x = static_cast<std::size_t>(left),
              end = static_cast<std::size_t>(right) + 1;
         x < end; x += StripRun) {
      std::memcpy(line + x, strip + x % strips.Side,
                  std::min(StripRun, end - x) * sizeof(QRgb));
    }
  }
  // Direct only: line, rect's width of pixels, copied to each of its rows.
  void CopyDown(const QRect &rect, const QRgb *line) {
    const QRect in = rect.intersected(Bitmap->rect());
    for (int y = in.top(); y <= in.bottom(); ++y) {
      std::memcpy(Line(y) + in.left(), line + (in.left() - rect.left()),
                  static_cast<std::size_t>(in.width()) * sizeof(QRgb));
    }
  }
  // A line of premultiplied pixels over rows top to bottom, where opaque;
  // the rest left as it is.
  void Copy(const QRgb *pixels, int left, int width, int top, int bottom,
            const QRect &within) {
    if (!Bitmap) {
      return;
    }
    const QRect in = QRect(QPoint(left, top), QPoint(left + width - 1, bottom))
                         .intersected(within)
                         .intersected(Bitmap->rect());
    // The opaque runs found once, then each copied down the rows.
    std::vector<std::pair<int, int>> runs; // first x, past the last
    for (int x = in.left(); x <= in.right(); ++x) {
      if (qAlpha(pixels[x - left]) == 0) {
        continue;
      }
      if (!runs.empty() && runs.back().second == x) {
        runs.back().second = x + 1;
      } else {
        runs.emplace_back(x, x + 1);
      }
    }
    for (int y = in.top(); y <= in.bottom(); ++y) {
      QRgb *line = Line(y);
      for (const auto &[from, to] : runs) {
        std::memcpy(line + from, pixels + (from - left),
                    static_cast<std::size_t>(to - from) * sizeof(QRgb));
      }
    }
  }
  [[nodiscard]] bool Direct() const { return Bitmap != nullptr; }

private:
  // StripRun pixels of colour, made once a frame for each colour.
  const QRgb *RunOf(QRgb colour) {
    for (const auto &[key, run] : Runs) {
      if (key == colour) {
        return run.data();
      }
    }
    return Runs.emplace_back(colour, std::vector<QRgb>(StripRun, colour))
        .second.data();
  }
  QRgb *Line(int y) {
    return reinterpret_cast<QRgb *>(Bits + static_cast<qsizetype>(y) * Stride);
  }
  QPainter &Painter;
  QImage *Bitmap = nullptr;
  uchar *Bits = nullptr;
  qsizetype Stride = 0;
  std::vector<std::pair<qint64, std::unique_ptr<QRgb[]>>> Strips;
  std::vector<std::pair<QRgb, std::vector<QRgb>>> Runs;
};

// The narrow bars of one row, together: each pixel column they touch is
// marked in its bar's colour (in grey where bars narrower than a pixel of
// other colours share it), and the row's marks drawn in one go, so that a
// schedule of any length costs the plot's width in pixels.
class MergedBars {
public:
  MergedBars(const QRect &plot, QColor colour)
      : Line(plot.width(), 1, QImage::Format_ARGB32_Premultiplied),
        Left(plot.left()), Colour(colour.rgba()) {}

  void Mark(const QRectF &bar, QRgb colour) {
    const int first =
        std::max(0, static_cast<int>(std::floor(bar.left())) - Left);
    const int last = std::min(Line.width() - 1,
                              static_cast<int>(std::floor(bar.right())) - Left);
    if (first > last) {
      return;
    }
    if (!Marked) {
      Line.fill(Qt::transparent);
      Marked = true;
    }
    auto *pixels = reinterpret_cast<QRgb *>(Line.scanLine(0));
    const bool shared =
        bar.width() < 1 && pixels[first] != 0 && pixels[first] != colour;
    std::fill(pixels + first, pixels + last + 1, shared ? Colour : colour);
  }
  [[nodiscard]] bool Any() const { return Marked; }
  void Draw(QPainter &painter, Pixels &pixels, const QRectF &band,
            const QRect &plot) {
    if (!Marked) {
      return;
    }
    Marked = false;
    const QRect box(Left, static_cast<int>(band.top()), Line.width(),
                    static_cast<int>(band.height()));
    if (pixels.Direct()) {
      pixels.Copy(reinterpret_cast<const QRgb *>(Line.constScanLine(0)), Left,
                  Line.width(), box.top(), box.bottom(), plot);
      return;
    }
    painter.drawImage(box, Line);
  }

private:
  QImage Line;
  int Left;
  QRgb Colour;
  bool Marked = false;
};

bool Holds(const Keys &keys, int machine, shop::Time start) {
  return !keys.empty() &&
         std::binary_search(keys.begin(), keys.end(),
                            std::pair<int, shop::Time>(machine, start));
}

// The bars the plan by hand names: the chosen one, those the last change
// moved, those pinned; each box at least LeastMarked wide.
struct HandMarks {
  std::optional<QRectF> Selected;
  std::vector<QRectF> Marked;
  std::vector<QRectF> Pinned;
};

QRectF Widened(const QRectF &bar) {
  if (bar.width() >= LeastMarked) {
    return bar;
  }
  return {bar.center().x() - LeastMarked / 2, bar.top(), LeastMarked,
          bar.height()};
}

// In the view's own style, each told apart by its shape as much as by its
// colour, so that greyscale keeps them apart: the changed ones framed in
// the mark's yellow under black dashes, the chosen one in a black frame
// with a white line inside, a pin a black corner edged in white.
void PaintHandMarks(QPainter &painter, const HandMarks &marks,
                    const ReadableLook &look) {
  painter.setBrush(Qt::NoBrush);
  for (const QRectF &bar : marks.Marked) {
    const QRectF frame = bar.adjusted(-1, -1, 1, 1);
    if (!look.Economy) {
      painter.setPen(QPen(MarkColour, 3));
      painter.drawRect(frame);
    }
    painter.setPen(QPen(Ink, 1, Qt::DashLine));
    painter.drawRect(frame);
  }
  if (marks.Selected) {
    painter.setPen(QPen(Ink, 3));
    painter.drawRect(marks.Selected->adjusted(-2, -2, 2, 2));
    painter.setPen(QPen(Paper, 1));
    painter.drawRect(marks.Selected->adjusted(-0.5, -0.5, 0.5, 0.5));
  }
  painter.setPen(QPen(Paper, 1));
  painter.setBrush(Ink);
  for (const QRectF &bar : marks.Pinned) {
    const double side = std::clamp(bar.height() / 2, 4.0, 10.0);
    const std::array corner{bar.topLeft(), bar.topLeft() + QPointF(side, 0),
                            bar.topLeft() + QPointF(0, side)};
    painter.drawPolygon(corner.data(), static_cast<int>(corner.size()));
  }
  painter.setBrush(Qt::NoBrush);
}

// Where a dragged operation would go: a line across its row at that time
// and, in a box beside it within the plot, what the move would give.
void PaintPreview(QPainter &painter, const ReadableLayout &layout,
                  const ChartOptions::DropPreview &preview) {
  for (const ReadableRow &row : layout.RowsInSight()) {
    if (row.Machine != preview.Machine) {
      continue;
    }
    const double x = layout.XOf(static_cast<double>(preview.At));
    painter.fillRect(QRectF(x - 1, row.Top, 3, row.Height), Ink);
    const QFontMetrics metrics(layout.Font(), painter.device());
    const int pad = std::max(2, metrics.height() / 4);
    const QSize size(metrics.horizontalAdvance(preview.Text) + 2 * pad,
                     metrics.height());
    const QRect &plot = layout.Plot;
    // Right of the line where it fits, else left of it.
    int left = static_cast<int>(std::lround(x)) + 3;
    if (left + size.width() > plot.right()) {
      left = static_cast<int>(std::lround(x)) - 3 - size.width();
    }
    left = std::clamp(left, plot.left(), plot.right() - size.width());
    const int top =
        std::clamp(static_cast<int>(row.BarBand.top()), plot.top(),
                   std::max(plot.top(), plot.bottom() - size.height()));
    const QRect box(QPoint(left, top), size);
    painter.fillRect(box, Paper);
    painter.setPen(Ink);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawText(box, Qt::AlignCenter, preview.Text);
  }
}

// Each operation's part: looked up one by one for a few in sight, from a
// table made at once for many, where the lookups would cost more.
class PartsOf {
public:
  PartsOf(const shop::Instance &shop, const ReadableLayout &layout,
          std::span<const ReadableRow> rows, std::optional<shop::Time> now)
      : Shop(shop) {
    std::size_t seen = 0;
    for (const ReadableRow &row : rows) {
      seen += layout.Visible(row, now).size();
    }
    if (seen < 4 * shop.PartBegin.size()) {
      return;
    }
    Table.resize(shop.Operations.size());
    for (std::size_t part = 0; part < shop.PartBegin.size(); ++part) {
      const std::size_t end = part + 1 < shop.PartBegin.size()
                                  ? shop.PartBegin[part + 1]
                                  : shop.Operations.size();
      std::fill(Table.data() + shop.PartBegin[part], Table.data() + end,
                static_cast<std::int32_t>(part));
    }
  }
  [[nodiscard]] std::int32_t Of(std::uint32_t op) const {
    return Table.empty() ? shop::PartOf(Shop, op) : Table[op];
  }

private:
  const shop::Instance &Shop;
  std::vector<std::int32_t> Table;
};

// The bars of a row, by look.
struct Shapes {
  const CachedLook *Look = nullptr;
  std::vector<QRect> Outlines;
  std::vector<QRect> Fills;
};

// A few calls for all the bars, each for the bars of one look, outlines
// first: most of a bar's cost is the call that draws it.
// An outline's four sides only where the fill inside covers the rest.
void PaintBars(Pixels &pixels, std::span<const Shapes> shapes,
               const QRect &plot) {
  for (const Shapes &each : shapes) {
    for (const QRect &outline : each.Outlines) {
      const QRect in = outline.intersected(plot);
      if (in.width() <= 2 || in.height() <= 2 ||
          outline.adjusted(1, 1, -1, -1).intersected(plot) !=
              in.adjusted(1, 1, -1, -1)) {
        pixels.Fill(in, each.Look->Outline);
        continue;
      }
      for (const QRect &side : {QRect(in.topLeft(), QSize(in.width(), 1)),
                                QRect(in.bottomLeft(), QSize(in.width(), 1)),
                                QRect(in.topLeft(), QSize(1, in.height())),
                                QRect(in.topRight(), QSize(1, in.height()))}) {
        pixels.Fill(side, each.Look->Outline);
      }
    }
  }
  for (const Shapes &each : shapes) {
    const bool hatched = each.Look && each.Look->Style.Hatch != Qt::NoBrush;
    for (const QRect &fill : each.Fills) {
      if (hatched) {
        pixels.Tile(fill.intersected(plot), each.Look->Tile, each.Look->Hatch);
      } else {
        pixels.Fill(fill.intersected(plot), each.Look->Style.Fill);
      }
    }
  }
}

// The same pixels, a line of the bitmap at a time, outlines then fills in
// the same order: a bar's sides drawn down the bitmap cost a cache miss a
// pixel, along a line that stays in the cache they do not.
void PaintBarsDirect(Pixels &pixels, std::span<const Shapes> shapes,
                     const QRect &plot, const QRect &under, const QRgb *back) {
  struct Span {
    int Top;
    int Bottom;
    int Left;
    int Right;
    QRgb Colour;
    const Pixels::TileStrips *Strips; // null for a plain fill
  };
  std::vector<Span> outlines;
  std::vector<Span> fills;
  std::vector<Pixels::TileStrips> strips(shapes.size());
  int top = under.isEmpty() ? plot.bottom() + 1 : under.top();
  int bottom = under.isEmpty() ? plot.top() - 1 : under.bottom();
  for (std::size_t look = 0; look < shapes.size(); ++look) {
    const Shapes &each = shapes[look];
    for (const QRect &outline : each.Outlines) {
      const QRect in = outline.intersected(plot);
      if (in.isEmpty()) {
        continue;
      }
      outlines.push_back({in.top(), in.bottom(), in.left(), in.right(),
                          each.Look->Outline.rgba(), nullptr});
      top = std::min(top, in.top());
      bottom = std::max(bottom, in.bottom());
    }
    const bool hatched = each.Look && each.Look->Style.Hatch != Qt::NoBrush;
    if (hatched && !each.Fills.empty()) {
      strips[look] = pixels.StripsOf(each.Look->Tile);
    }
    for (const QRect &fill : each.Fills) {
      const QRect in = fill.intersected(plot);
      if (in.isEmpty()) {
        continue;
      }
      fills.push_back({in.top(), in.bottom(), in.left(), in.right(),
                       hatched ? 0 : each.Look->Style.Fill.rgba(),
                       hatched ? &strips[look] : nullptr});
    }
  }
  for (int y = top; y <= bottom; ++y) {
    // The row's line under the bars just before them, while in the cache.
    if (y >= under.top() && y <= under.bottom()) {
      pixels.CopyDown(QRect(under.left(), y, under.width(), 1), back);
    }
    for (const Span &span : outlines) {
      if (y < span.Top || y > span.Bottom) {
        continue;
      }
      // Its sides alone where a fill inside covers the rest.
      if (y == span.Top || y == span.Bottom || span.Right - span.Left < 2) {
        pixels.FillLine(y, span.Left, span.Right, span.Colour);
      } else {
        pixels.FillLine(y, span.Left, span.Left, span.Colour);
        pixels.FillLine(y, span.Right, span.Right, span.Colour);
      }
    }
    for (const Span &span : fills) {
      if (y < span.Top || y > span.Bottom) {
        continue;
      }
      if (span.Strips) {
        pixels.TileLine(y, span.Left, span.Right, *span.Strips);
      } else {
        pixels.FillLine(y, span.Left, span.Right, span.Colour);
      }
    }
  }
}

// The rows' stripes, paper below them and the grid over both.
void PaintBack(Pixels &pixels, const ReadableLayout &layout,
               const ReadableLook &look) {
  const QRect &plot = layout.Plot;
  int rowsEnd = plot.top();
  for (const ReadableRow &row : layout.RowsInSight()) {
    const auto index = static_cast<std::size_t>(&row - layout.Rows.data());
    pixels.Fill(
        QRect(plot.left(), row.Top, plot.width(), row.Height).intersected(plot),
        index % 2 == 1 && !look.Economy ? OddRow : Paper);
    rowsEnd = row.Top + row.Height;
  }
  pixels.Fill(QRect(QPoint(plot.left(), std::max(rowsEnd, plot.top())),
                    plot.bottomRight()),
              Paper);
  for (const ReadableTick &tick : layout.Ticks) {
    pixels.Fill(QRect(tick.X, plot.top(), 1, plot.height()).intersected(plot),
                Grid);
  }
}

// The lines of row's bars, within the row and the plot: left for the bars
// to fill in with the row's line as they are drawn.
QRect BarLines(const ReadableRow &row, const QRect &plot) {
  const QRect lines(
      QPoint(plot.left(), static_cast<int>(row.BarBand.top())),
      QPoint(plot.right(), static_cast<int>(row.BarBand.bottom())));
  const QRect within =
      QRect(plot.left(), row.Top, plot.width(), row.Height).intersected(plot);
  return within.contains(lines) ? lines : QRect();
}

// The same pixels, each line a copy of its stripe's line with the grid
// in it: a grid line drawn down the bitmap costs a cache miss a pixel.
// Where the bars stand left to them; the lines, even rows' first, given.
std::vector<QRgb> PaintBackDirect(Pixels &pixels, const ReadableLayout &layout,
                                  const ReadableLook &look) {
  const QRect &plot = layout.Plot;
  const auto width = static_cast<std::size_t>(plot.width());
  std::vector<QRgb> lines(2 * width);
  const std::span<QRgb> even(lines.data(), width);
  const std::span<QRgb> odd(lines.data() + width, width);
  std::fill(even.begin(), even.end(), Paper.rgba());
  std::fill(odd.begin(), odd.end(), (look.Economy ? Paper : OddRow).rgba());
  for (const ReadableTick &tick : layout.Ticks) {
    if (tick.X >= plot.left() && tick.X <= plot.right()) {
      const auto x = static_cast<std::size_t>(tick.X - plot.left());
      even[x] = odd[x] = Grid.rgba();
    }
  }
  int rowsEnd = plot.top();
  for (const ReadableRow &row : layout.RowsInSight()) {
    const auto index = static_cast<std::size_t>(&row - layout.Rows.data());
    const QRect whole =
        QRect(plot.left(), row.Top, plot.width(), row.Height).intersected(plot);
    const QRect bars = BarLines(row, plot);
    const QRgb *line = (index % 2 == 1 ? odd : even).data();
    if (bars.isEmpty()) {
      pixels.CopyDown(whole, line);
    } else {
      pixels.CopyDown(
          QRect(whole.topLeft(), QPoint(whole.right(), bars.top() - 1)), line);
      pixels.CopyDown(
          QRect(QPoint(whole.left(), bars.bottom() + 1), whole.bottomRight()),
          line);
    }
    rowsEnd = row.Top + row.Height;
  }
  pixels.CopyDown(QRect(QPoint(plot.left(), std::max(rowsEnd, plot.top())),
                        plot.bottomRight()),
                  even.data());
  return lines;
}

void PaintRows(QPainter &painter, const ReadableLayout &layout,
               const ChartOptions &options, const ReadableLook &look) {
  const shop::ShopModel &model = layout.Model();
  const Keys emphasised = KeysOf(options.Emphasised);
  const Keys marked = KeysOf(options.Marked);
  const Keys pinned = KeysOf(options.Pinned);
  HandMarks hand;
  const QRect &plot = layout.Plot;
  Looks looks(look);
  Pixels pixels(painter);
  painter.save();
  // Each pixel of the plot filled once: rows in turn, paper below them.
  // Without a clip, kept to the plot by hand: Qt's fills are the fastest
  // unclipped.
  const std::span<const ReadableRow> seen = layout.RowsInSight();
  std::vector<QRgb> back;
  if (pixels.Direct()) {
    back = PaintBackDirect(pixels, layout, look);
  } else {
    PaintBack(pixels, layout, look);
  }
  painter.setClipRect(plot);
  std::vector<QRectF> critical;
  std::vector<QRectF> highlighted;
  MergedBars merged(plot, look.Economy ? Ink : Merged);
  std::array<Shapes, Looks::Count> shapes;
  const PartsOf parts(model.Shop, layout, seen, options.Now);
  for (const ReadableRow &row : seen) {
    for (const std::uint32_t op : layout.Visible(row, options.Now)) {
      const QRectF bar = layout.BarOf(row, op);
      const shop::Time start = model.Schedule.Starts[op];
      if (Holds(emphasised, row.Machine, start)) {
        critical.push_back(bar);
      }
      if (Holds(marked, row.Machine, start)) {
        hand.Marked.push_back(Widened(bar));
      }
      if (Holds(pinned, row.Machine, start)) {
        hand.Pinned.push_back(Widened(bar));
      }
      if (options.Selected && options.Selected->Machine == row.Machine + 1 &&
          options.Selected->Start == start) {
        hand.Selected = Widened(bar);
      }
      const std::int32_t part = parts.Of(op);
      // Too narrow for an outline or a hatch: its colour alone.
      if (bar.width() < NarrowBar) {
        merged.Mark(bar, look.Highlighted == part
                             ? Ink.rgba()
                             : looks.Of(part).Style.Fill.rgba());
        continue;
      }
      if (look.Highlighted == part) {
        highlighted.push_back(bar);
      }
      const std::size_t index = looks.IndexOf(part);
      if (!shapes[index].Look) {
        shapes[index].Look = &looks.Of(part);
      }
      // Whole pixels: the outline, then the fill inside it.
      const int left = static_cast<int>(std::floor(bar.left()));
      const QRect whole =
          QRect(
              QPoint(left, static_cast<int>(bar.top())),
              QPoint(std::max(left, static_cast<int>(std::floor(bar.right()))),
                     static_cast<int>(bar.bottom())))
              .intersected(plot.adjusted(-1, 0, 1, 0));
      shapes[index].Outlines.push_back(whole);
      const QRect inside = whole.adjusted(1, 1, -1, -1);
      if (inside.isValid()) {
        shapes[index].Fills.push_back(inside);
      }
    }
    if (pixels.Direct()) {
      const QRect under = BarLines(row, plot);
      const QRgb *line =
          back.data() + (static_cast<std::size_t>(&row - layout.Rows.data()) %
                         2 * static_cast<std::size_t>(plot.width()));
      // Merged bars go over the row's lines, and before the others.
      if (merged.Any()) {
        pixels.CopyDown(under, line);
        merged.Draw(painter, pixels, row.BarBand, plot);
        PaintBarsDirect(pixels, shapes, plot, QRect(), line);
      } else {
        PaintBarsDirect(pixels, shapes, plot, under, line);
      }
    } else {
      merged.Draw(painter, pixels, row.BarBand, plot);
      PaintBars(pixels, shapes, plot);
    }
    for (Shapes &each : shapes) {
      each.Outlines.clear();
      each.Fills.clear();
    }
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
  PaintHandMarks(painter, hand, look);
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

// Writes texts: numbers gathered into runs of glyphs where the look is
// the screen's, anything else (and any text on paper) at once.
class Writer {
public:
  Writer(QPainter &painter, const ReadableLayout &layout,
         const ReadableLook &look)
      : Painter(painter), Numbers(layout.Font()),
        Runs(look.Screen && Numbers.Usable()) {}
  Writer(const Writer &) = delete;
  Writer &operator=(const Writer &) = delete;
  ~Writer() { Numbers.Draw(Painter); }

  void Write(const QRect &box, const QString &text, const QColor &colour) {
    if (Runs && std::all_of(text.begin(), text.end(),
                            [](QChar c) { return c >= u'0' && c <= u'9'; })) {
      Numbers.Add(box, text, colour);
      return;
    }
    Painter.setPen(colour);
    Painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
  }

private:
  QPainter &Painter;
  ReadableNumbers Numbers;
  bool Runs;
};

void PaintTexts(Writer &writer, const ReadableLayout &layout,
                const ChartOptions &options, const ReadableLook &look) {
  Looks looks(look);
  for (const ReadableText &text : layout.BarTexts(options.Now)) {
    writer.Write(text.Box, text.Text,
                 text.Part >= 0 ? looks.Of(text.Part).Style.Text : Ink);
  }
}

void PaintFrame(QPainter &painter, Writer &writer, const ReadableLayout &layout,
                const ReadableLook &look) {
  for (const ReadableRow &row : layout.Rows) {
    if (!row.Text.isEmpty()) {
      writer.Write(row.Label, row.Text, Ink);
    }
  }
  const int tickTop = layout.Axis.bottom() - layout.Axis.height() / 4;
  for (const ReadableTick &tick : layout.Ticks) {
    painter.fillRect(
        QRect(QPoint(tick.X, tickTop), QPoint(tick.X, layout.Axis.bottom())),
        Ink);
    if (!tick.Text.isEmpty()) {
      writer.Write(tick.Label, tick.Text, Ink);
    }
  }
  painter.fillRect(QRect(QPoint(layout.Plot.left(), layout.Axis.bottom()),
                         QPoint(layout.Plot.right(), layout.Axis.bottom())),
                   Ink);
  if (layout.MakespanX) {
    QFont bold = layout.Font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(look.Economy ? Ink : Critical);
    painter.drawText(layout.MakespanLabel, Qt::AlignLeft | Qt::AlignTop,
                     layout.MakespanText);
    painter.setFont(layout.Font());
  }
  Looks looks({look.Economy, {}, look.Screen});
  for (const ReadableLegendEntry &entry : layout.LegendEntries) {
    const CachedLook &style = looks.Of(entry.Part);
    painter.fillRect(entry.Swatch, Ink);
    const QRect inside = entry.Swatch.adjusted(1, 1, -1, -1);
    if (style.Style.Hatch == Qt::NoBrush) {
      painter.fillRect(inside, style.Style.Fill);
    } else {
      painter.fillRect(inside, style.Hatch);
    }
    writer.Write(entry.Label, entry.Text, Ink);
  }
  if (!layout.LegendMoreText.isEmpty()) {
    writer.Write(layout.LegendMore, layout.LegendMoreText, Ink);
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
  // The plot is filled by its rows.
  for (const QRect &part :
       QRegion(QRect(QPoint(), layout.Size())).subtracted(layout.Plot)) {
    painter.fillRect(part, Paper);
  }
  painter.setFont(layout.Font());
  PaintRows(painter, layout, options, look);
  {
    Writer writer(painter, layout, look);
    PaintTexts(writer, layout, options, look);
    PaintFrame(painter, writer, layout, look);
  }
  // Over the numbers, which it must not hide behind.
  if (options.Preview) {
    painter.save();
    painter.setClipRect(layout.Plot);
    PaintPreview(painter, layout, *options.Preview);
    painter.restore();
  }
}
