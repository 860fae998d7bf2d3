// The chart as a window shows it: a model's chart drawn at the view's size
// and pixel ratio, again whenever that changes, with its options; and, once
// described, the tooltips on hover and the text for screen readers. Either
// the classic picture, or the readable view with its time axis, zoom and
// pan, whose frame the view keeps.
#pragma once

#include "chart.h"
#include "chart_canvas.h"
#include "chart_image.h"
#include "chart_remarks.h"
#include "chart_tooltips.h"
#include "readable_layout.h"
#include "shop_model.h"

#include <cstddef>
#include <cstdint>
#include <optional>

class QHelpEvent;
class QScrollBar;

class ChartView : public ChartImage {
  Q_OBJECT

public:
  // Shows model, which must outlive the view, with the default options.
  ChartView(const shop::ShopModel &model, QWidget *parent);

  [[nodiscard]] const shop::ShopModel &Model() const { return *Shown; }
  // Shows model (which must outlive the view, or be shown no more) from
  // the next draw on (SetOptions, Redraw): the document's, or a plan
  // changed by hand.
  void Show(const shop::ShopModel &model);
  // Draws by options from now on, at once.
  void SetOptions(ChartOptions options);
  // Draws the chart anew at the view's size, from the model as it is now:
  // after it changed. A resize redraws by itself.
  void Redraw();
  // From here on the chart stays as last drawn, whatever the view's size:
  // the model is being released.
  void Freeze();

  // From here on the tooltip over every bar, machine number and the rest,
  // and the chart's text for screen readers; the tooltips with the lines of
  // remarks, and a line on the data file on disk while unread holds its
  // error. Either may be null (a chart whose data never change has no file
  // to fail); both must outlive the view.
  void Describe(const std::optional<UnreadSource> *unread,
                const ChartRemarks *remarks);
  [[nodiscard]] bool Described() const { return IsDescribed; }

  // The operation (index into the instance's operations, as
  // Timetable::Starts) drawn under point, in the view shown.
  [[nodiscard]] std::optional<std::size_t> OperationAt(QPoint point) const;
  // The time at x in the view shown: the nearest whole one.
  [[nodiscard]] shop::Time TimeAt(int x) const;

  // The readable view instead of the classic picture, or back; its frame
  // is kept meanwhile.
  void SetReadable(bool readable);
  [[nodiscard]] bool Readable() const { return IsReadable; }
  // The readable view's time axis runs to span where the makespan is
  // shorter: another chart's, to be compared with this one; 0 for its own.
  void SetTimeSpan(shop::Time span);
  // The readable view's zoom of the time axis: by factor about x, a step
  // in or out about the middle, or back to the whole span.
  void ZoomAbout(double factor, int x);
  void ZoomIn();
  void ZoomOut();
  void FitToWindow();
  // The readable view as drawn last, at the view's size less its scroll
  // bars; only while it is shown.
  [[nodiscard]] ReadableLayout ReadableNow() const;
  // The part whose bars stand out while the pointer rests on one.
  [[nodiscard]] std::optional<std::int32_t> Highlighted() const {
    return Hovered;
  }

protected:
  bool event(QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void leaveEvent(QEvent *event) override;

private:
  void ShowTooltip(const QHelpEvent &help);
  // The readable view: laid out at the size the scroll bars leave, drawn,
  // and the bars set to its frame.
  void RedrawReadable();
  [[nodiscard]] QString StaleText() const;
  void Hover(QPoint point);

  const shop::ShopModel *Shown;
  ChartOptions Drawn;
  ChartCanvasTexts Texts; // the chart's numbers, laid out for every redraw
  // Both set by Describe, which the tooltips wait for.
  const std::optional<UnreadSource> *Unread = nullptr;
  const ChartRemarks *Remarks = nullptr;
  bool IsDescribed = false;
  bool Frozen = false;

  bool IsReadable = false;
  ReadableFrame Frame;
  shop::Time Span = 0;
  std::optional<std::int32_t> Hovered;
  // The readable view's, made when it is first shown.
  QScrollBar *Across = nullptr;
  QScrollBar *Down = nullptr;
  bool Placing = false; // the bars set by the view, not moved by the user
  std::optional<QPoint> DragFrom;
  ReadableFrame DragFrame;
};
