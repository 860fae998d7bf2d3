// The dispatch step by step: the chart as it stood after each time at which
// anything happened, drawn by the chart's own painter, with every machine's
// queue then and the rule's last decision between two parts. It only reads
// the model: the main chart and the result file stay as they are.
#pragma once

#include "chart/chart_view.h"
#include "dispatch_trace.h"
#include "shop_model.h"

#include <QString>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <vector>

class QAction;
class QLabel;

class StepsWindow : public QWidget {
  Q_OBJECT

public:
  // The steps of model's schedule, in a window of parent's; model must
  // outlive it. Opens at the first step.
  StepsWindow(const shop::ShopModel &model, QWidget *parent);

  // The model was scheduled anew: its steps from the start.
  void Retrace();
  // The step shown, from 0, and how many there are.
  [[nodiscard]] std::size_t Step() const { return Current; }
  [[nodiscard]] std::size_t Steps() const { return Times.size(); }
  // What the window says beside the chart.
  [[nodiscard]] QString Description() const;
  [[nodiscard]] const ChartView *Chart() const { return View; }

  // The chart in the readable view, or the classic picture.
  void SetReadable(bool readable) { View->SetReadable(readable); }
  // Shows step (clamped to the last); the buttons and keys go through here.
  void ShowStep(std::size_t step);

private:
  QAction *AddStepAction(const char *text, Qt::Key key);
  void Tell();

  const shop::ShopModel &Model;
  shop::DispatchTrace Trace;
  std::vector<shop::Time> Times;
  std::size_t Current = 0;
  ChartView *View;
  QLabel *Words;
  QAction *First;
  QAction *Previous;
  QAction *Next;
  QAction *Last;
};
