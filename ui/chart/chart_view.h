// The chart as a window shows it: a model's chart drawn at the view's size
// and pixel ratio, again whenever that changes, with its options; and, once
// described, the tooltips on hover and the text for screen readers.
#pragma once

#include "chart.h"
#include "chart_canvas.h"
#include "chart_image.h"
#include "chart_remarks.h"
#include "chart_tooltips.h"
#include "shop_model.h"

#include <cstddef>
#include <optional>

class QHelpEvent;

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
  // The operation (index into the instance's operations, as
  // Timetable::Starts) drawn under point, in the view shown.
  [[nodiscard]] std::optional<std::size_t> OperationAt(QPoint point) const;
  // The time at x in the view shown.
  [[nodiscard]] shop::Time TimeAt(int x) const;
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

protected:
  bool event(QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  void ShowTooltip(const QHelpEvent &help);

  const shop::ShopModel *Shown;
  ChartOptions Drawn;
  ChartCanvasTexts Texts; // the chart's numbers, laid out for every redraw
  // Both set by Describe, which the tooltips wait for.
  const std::optional<UnreadSource> *Unread = nullptr;
  const ChartRemarks *Remarks = nullptr;
  bool IsDescribed = false;
  bool Frozen = false;
};
