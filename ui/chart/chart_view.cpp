#include "chart_view.h"

#include "chart_layout.h"

#include <QEvent>
#include <QHelpEvent>
#include <QImage>
#include <QResizeEvent>
#include <QToolTip>

#include <cstdint>

#include <utility>

namespace {

// For a chart whose data have no file on disk to fail.
const std::optional<UnreadSource> AlwaysRead;

} // namespace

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
  QImage &bitmap = SizedPicture();
  if (bitmap.isNull()) {
    return; // a view of no area has nothing to draw on
  }
  ChartCanvas canvas(bitmap, &Texts);
  PaintChart(canvas, *Shown, width(), height(), Drawn);
  update();
}

void ChartView::Show(const shop::ShopModel &model) { Shown = &model; }

std::optional<std::size_t> ChartView::OperationAt(QPoint point) const {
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
  return LayOutChart(*Shown, width(), height()).TimeAt(x);
}

void ChartView::Freeze() { Frozen = true; }

void ChartView::Describe(const std::optional<UnreadSource> *unread,
                         const ChartRemarks *remarks) {
  Unread = unread ? unread : &AlwaysRead;
  Remarks = remarks;
  IsDescribed = true;
}

bool ChartView::event(QEvent *event) {
  if (IsDescribed && event->type() == QEvent::ToolTip) {
    ShowTooltip(*static_cast<const QHelpEvent *>(event));
    return true;
  }
  return ChartImage::event(event);
}

void ChartView::ShowTooltip(const QHelpEvent &help) {
  // The hit points into the layout.
  const ChartLayout layout = LayOutChart(*Shown, width(), height());
  const ChartHit hit = HitTest(layout, help.pos());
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
