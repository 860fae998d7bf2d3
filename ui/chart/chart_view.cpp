/*
 * Shows a schedule in one of two ways: a classic picture painted at the view's size, or a readable
 * one that can be zoomed, scrolled and dragged. In the readable view the wheel, pointer, pinch and
 * scroll bars change Frame and call RedrawReadable, which stores back the frame the layout settles
 * on, paints, and sets the scroll bars to match. Layouts are not kept: each question about a point
 * or a time works one out again from the model, the size and Frame. Describe has to be called
 * before tooltips appear.
 */
#include "chart_view.h"

#include "chart_layout.h"
#include "readable_painter.h"

#include <QEvent>
#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// For a chart whose data have no file on disk to fail.
const std::optional<UnreadSource> AlwaysRead;

// A step of "+" and "−", and of one notch of Ctrl+wheel.
constexpr double ZoomStep = 1.5;
constexpr double NotchZoom = 1.25;
// Pixels a notch of the wheel moves the chart by.
constexpr double NotchPixels = 60;
constexpr double Notch = 120; // angleDelta's eighths of a degree

} // namespace

// Only the model's address is kept, so the model must outlive the view or be replaced through
// Show.
ChartView::ChartView(const shop::ShopModel &model, QWidget *parent)
    : ChartImage(parent, ScreenColours.Background), Shown(&model) {}

void ChartView::SetOptions(ChartOptions options) {
  Drawn = std::move(options);
  Redraw();
}

void ChartView::Redraw() {
  if (Frozen) {
    return;
  }
  if (IsReadable) {
    RedrawReadable();
    return;
  }
  QImage &bitmap = SizedPicture();
  if (bitmap.isNull()) {
    return; // a view of no area has nothing to draw on
  }
  ChartCanvas canvas(bitmap, &Texts);
  PaintChart(canvas, *Shown, width(), height(), Drawn);
  update();
}

// Changes the pointer alone; the picture still shows the former model until the next Redraw.
void ChartView::Show(const shop::ShopModel &model) { Shown = &model; }

// From now on Redraw returns at once, before it touches the picture.
void ChartView::Freeze() { Frozen = true; }

// The optional is kept by address, so tooltips see its later changes, and it must live as long as
// the view uses it. A null one is replaced by AlwaysRead, which lets ShowTooltip read through the
// pointer without a test.
void ChartView::Describe(const std::optional<UnreadSource> *unread,
                         const ChartRemarks *remarks) {
  Unread = unread ? unread : &AlwaysRead;
  Remarks = remarks;
  IsDescribed = true;
}

// Gives the operation's index in the model, or nothing away from the bars. The classic layout
// knows bars, not indices, so there the operation is looked up again by machine and start.
std::optional<std::size_t> ChartView::OperationAt(QPoint point) const {
  if (IsReadable) {
    return ReadableNow().OperationAt(point, Drawn.Now);
  }
  const ChartLayout layout = LayOutChart(*Shown, width(), height());
  const ChartHit hit = HitTest(layout, point);
  if (!hit.Bar) {
    return std::nullopt;
  }
  // A machine runs one operation at a time: its start names it.
  const shop::Timetable &schedule = Shown->Schedule;
  for (const std::uint32_t op : schedule.OnMachine(hit.Bar->Machine)) {
    if (schedule.Starts[op] == hit.Bar->Start) {
      return op;
    }
  }
  return std::nullopt;
}

shop::Time ChartView::TimeAt(int x) const {
  if (IsReadable) {
    // Rounded to the nearest whole time: 7.6 gives 8.
    return std::llround(ReadableNow().TimeAt(x));
  }
  return LayOutChart(*Shown, width(), height()).TimeAt(x);
}

void ChartView::SetReadable(bool readable) {
  if (readable == IsReadable) {
    return;
  }
  IsReadable = readable;
  // Hover follows the pointer only where the view shows it.
  setMouseTracking(readable);
  Hovered.reset();
  // RedrawReadable is what shows and places the scroll bars, and it does not run for the classic
  // picture, so they are hidden here. They are null until the readable view is first drawn.
  if (!readable) {
    for (QScrollBar *bar : {Across, Down}) {
      if (bar) {
        bar->hide();
      }
    }
    unsetCursor();
  }
  Redraw();
}

void ChartView::SetTimeSpan(shop::Time span) {
  Span = span;
  Redraw();
}

// Lays the chart out in the room the scroll bars leave, though whether they are needed depends on
// that room. The flags only turn from false to true, so the loop cannot swing back and forth. Two
// passes are enough: with a bar of 16 in a view of 800 by 600, rows that overflow give 784 by 600,
// and if that calls for the other bar, the second pass gives 784 by 584.
ReadableLayout ChartView::ReadableNow() const {
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  ReadableLayout layout(*Shown, size(), font(), Frame, Span, StaleText());
  bool down = layout.Overflows();
  bool across = layout.Zoomed();
  // A bar taken from one side may call for the other.
  for (int pass = 0; pass < 2; ++pass) {
    const QSize less(width() - (down ? bar : 0), height() - (across ? bar : 0));
    if (less == layout.Size()) {
      break;
    }
    layout = ReadableLayout(*Shown, less, font(), Frame, Span, StaleText());
    down = down || layout.Overflows();
    across = across || layout.Zoomed();
  }
  return layout;
}

// Unread is null until Describe is called, so the pointer is tested before the optional.
QString ChartView::StaleText() const {
  return Unread && *Unread ? UnreadLine(**Unread) : QString();
}

void ChartView::RedrawReadable() {
  const ReadableLayout layout = ReadableNow();
  // Kept because the layout's frame overwrites it. If 2.5 was asked for but the whole span fits, 0
  // is stored and not the fitted scale, which a later resize would take for a zoom. The stored
  // scale can therefore be 0, and code that divides takes the layout's instead.
  const double scale = Frame.Scale;
  Frame = layout.Frame();
  // At the whole span the view stays so whatever its size.
  Frame.Scale = layout.Zoomed() ? Frame.Scale : std::min(scale, 0.0);
  QImage &bitmap = SizedPicture();
  if (bitmap.isNull()) {
    return;
  }
  {
    // The block ends the painter before the view is asked to update.
    QPainter painter(&bitmap);
    PaintReadable(painter, layout, Drawn, {false, Hovered, true});
  }
  if (!Across) {
    Across = new QScrollBar(Qt::Horizontal, this);
    Down = new QScrollBar(Qt::Vertical, this);
    connect(Across, &QScrollBar::valueChanged, this, [this](int value) {
      if (!Placing) {
        // The bar counts in pixels and Origin in time: value 300 at scale 2.5 is time 120.
        Frame.Origin = value / ReadableNow().Frame().Scale;
        RedrawReadable();
      }
    });
    connect(Down, &QScrollBar::valueChanged, this, [this](int value) {
      if (!Placing) {
        Frame.Top = value;
        RedrawReadable();
      }
    });
  }
  // Setting a range or value makes the bars emit valueChanged; the flag keeps their handlers from
  // changing Frame and drawing again from inside this method.
  Placing = true;
  const QSize area = layout.Size();
  const ReadableFrame taken = layout.Frame();
  Across->setVisible(layout.Zoomed());
  Across->setGeometry(0, area.height(), area.width(), height() - area.height());
  // The range is what does not fit: a span of 1000 at scale 2 is 2000 pixels, so a plot 600 wide
  // leaves 0 to 1400. It is set before the value, which the bar limits to its range.
  Across->setRange(0, static_cast<int>(std::lround(
                          static_cast<double>(layout.Span()) * taken.Scale -
                          layout.Plot.width())));
  Across->setPageStep(layout.Plot.width());
  Across->setSingleStep(static_cast<int>(NotchPixels / 3));
  Across->setValue(static_cast<int>(std::lround(taken.Origin * taken.Scale)));
  Down->setVisible(layout.Overflows());
  Down->setGeometry(area.width(), 0, width() - area.width(), area.height());
  Down->setRange(0, layout.ContentHeight() - layout.Plot.height());
  Down->setPageStep(layout.Plot.height());
  Down->setSingleStep(static_cast<int>(NotchPixels / 3));
  Down->setValue(taken.Top);
  Placing = false;
  update();
}

// Keeps the time under x in place while the scale changes. With the plot's left at 100, origin 50
// and scale 2, x = 300 is time 150; a factor of 1.5 gives scale 3 and origin 150 - 200 / 3, about
// 83.3, which puts 150 at x = 300 again. An x outside the plot counts as its nearer edge.
void ChartView::ZoomAbout(double factor, int x) {
  if (!IsReadable) {
    return;
  }
  const ReadableLayout layout = ReadableNow();
  const int at = std::clamp(x, layout.Plot.left(), layout.Plot.right());
  const double time = layout.TimeAt(at);
  Frame.Scale = layout.Frame().Scale * factor;
  Frame.Origin = time - (at - layout.Plot.left()) / Frame.Scale;
  RedrawReadable();
}

void ChartView::ZoomIn() {
  ZoomAbout(ZoomStep, ReadableNow().Plot.center().x());
}

void ChartView::ZoomOut() {
  ZoomAbout(1 / ZoomStep, ReadableNow().Plot.center().x());
}

// Scale 0 asks for the whole span. Top is left alone, so the rows stay where they were scrolled.
void ChartView::FitToWindow() {
  Frame.Scale = 0;
  Frame.Origin = 0;
  Redraw();
}

bool ChartView::event(QEvent *event) {
  if (IsDescribed && event->type() == QEvent::ToolTip) {
    ShowTooltip(*static_cast<const QHelpEvent *>(event));
    return true;
  }
  if (IsReadable && event->type() == QEvent::NativeGesture) {
    const auto *gesture = static_cast<const QNativeGestureEvent *>(event);
    if (gesture->gestureType() == Qt::ZoomNativeGesture) {
      // The gesture's value is a change, not a factor: 0.1 enlarges to 1.1 times.
      ZoomAbout(1 + gesture->value(),
                static_cast<int>(gesture->position().x()));
      return true;
    }
  }
  return ChartImage::event(event);
}

void ChartView::ShowTooltip(const QHelpEvent &help) {
  ChartHit hit;
  // The hit points to this bar or into the classic layout, so both are declared here to live until
  // ChartTooltip has read them.
  ChartBar bar;
  std::optional<ChartLayout> classic;
  if (IsReadable) {
    const ReadableLayout layout = ReadableNow();
    if (const std::optional<std::size_t> op =
            layout.OperationAt(help.pos(), Drawn.Now)) {
      const shop::Operation &operation = Shown->Shop.Operations[*op];
      bar.Part = shop::PartOf(Shown->Shop, static_cast<std::uint32_t>(*op));
      bar.Start = Shown->Schedule.Starts[*op];
      bar.Finish = bar.Start + operation.Duration;
      bar.Machine = operation.Machine;
      hit.Bar = &bar;
      const auto row = std::find_if(
          layout.Rows.begin(), layout.Rows.end(),
          [&](const ReadableRow &each) { return each.Machine == bar.Machine; });
      const QRectF box = layout.BarOf(*row, static_cast<std::uint32_t>(*op));
      // A QRect includes its right edge, hence the 1 taken off, but never past the left edge: a
      // bar from 10.2 to 10.6 keeps one pixel, at 10, and does not become an empty area.
      hit.Area = QRect(QPoint(static_cast<int>(std::floor(box.left())),
                              static_cast<int>(box.top())),
                       QPoint(static_cast<int>(std::max(std::floor(box.left()),
                                                        box.right() - 1)),
                              static_cast<int>(box.bottom())));
    } else {
      for (const ReadableRow &row : layout.Rows) {
        if (row.Label.contains(help.pos())) {
          hit.Machine = row.Machine;
          hit.Area = row.Label;
        }
      }
    }
  } else {
    // The hit points into the layout.
    classic = LayOutChart(*Shown, width(), height());
    hit = HitTest(*classic, help.pos());
  }
  // Over a bar or a number the tip goes when the pointer leaves it, so that
  // the next one comes up with its own text.
  QToolTip::showText(help.globalPos(),
                     ChartTooltip(*Shown, hit, *Unread, Remarks), this,
                     hit.Area.isNull() ? rect() : hit.Area);
}

void ChartView::resizeEvent(QResizeEvent *event) {
  Redraw();
  ChartImage::resizeEvent(event);
}

void ChartView::wheelEvent(QWheelEvent *event) {
  if (!IsReadable) {
    ChartImage::wheelEvent(event);
    return;
  }
  event->accept();
  QPoint angle = event->angleDelta();
  if (event->modifiers() & Qt::ControlModifier) {
    // One notch is 120, so it gives 1.25; half a notch gives about 1.12, and one notch back 0.8.
    ZoomAbout(std::pow(NotchZoom, angle.y() / Notch),
              static_cast<int>(event->position().x()));
    return;
  }
  // Shift turns the wheel sideways, unless the event already brings a sideways angle.
  if ((event->modifiers() & Qt::ShiftModifier) && angle.x() == 0) {
    angle = QPoint(angle.y(), 0);
  }
  const ReadableLayout layout = ReadableNow();
  // The wheel scrolls the rows where they overflow, else along time.
  if (angle.y() != 0 && !layout.Overflows()) {
    angle = QPoint(angle.x() + angle.y(), 0);
  }
  Frame.Top -= static_cast<int>(std::lround(angle.y() / Notch * NotchPixels));
  // Pixels become time through the layout's scale: one notch is 60 pixels, or 24 at scale 2.5.
  Frame.Origin -= angle.x() / Notch * NotchPixels / layout.Frame().Scale;
  RedrawReadable();
}

void ChartView::mousePressEvent(QMouseEvent *event) {
  // Pressed on a bar, the left button is the bar's; elsewhere, and the
  // middle one anywhere, it drags the chart.
  const bool onBar = OperationAt(event->position().toPoint()).has_value();
  if (IsReadable && (event->button() == Qt::MiddleButton ||
                     (event->button() == Qt::LeftButton && !onBar))) {
    DragFrom = event->position().toPoint();
    // The layout's frame is taken because its scale is the one drawn, even when the stored scale
    // is 0.
    DragFrame = ReadableNow().Frame();
    setCursor(Qt::ClosedHandCursor);
    event->accept();
    return;
  }
  ChartImage::mousePressEvent(event);
}

void ChartView::mouseMoveEvent(QMouseEvent *event) {
  if (!IsReadable) {
    ChartImage::mouseMoveEvent(event);
    return;
  }
  const QPoint at = event->position().toPoint();
  if (DragFrom) {
    // Measured from the press and not from the last move, so rounding does not add up. At scale 2,
    // 40 pixels to the right take 20 off the origin.
    const QPoint moved = at - *DragFrom;
    Frame.Origin = DragFrame.Origin - moved.x() / DragFrame.Scale;
    Frame.Top = DragFrame.Top - moved.y();
    RedrawReadable();
    return;
  }
  Hover(at);
  ChartImage::mouseMoveEvent(event);
}

void ChartView::mouseReleaseEvent(QMouseEvent *event) {
  if (DragFrom) {
    DragFrom.reset();
    unsetCursor();
    event->accept();
    return;
  }
  ChartImage::mouseReleaseEvent(event);
}

void ChartView::leaveEvent(QEvent *event) {
  if (IsReadable && Hovered) {
    Hovered.reset();
    RedrawReadable();
  }
  ChartImage::leaveEvent(event);
}

// The highlight goes by part, so moving between two bars of one part, or over empty space, draws
// nothing again.
void ChartView::Hover(QPoint point) {
  const std::optional<std::size_t> op = OperationAt(point);
  std::optional<std::int32_t> part;
  if (op) {
    part = shop::PartOf(Shown->Shop, static_cast<std::uint32_t>(*op));
  }
  if (part != Hovered) {
    Hovered = part;
    RedrawReadable();
  }
}
