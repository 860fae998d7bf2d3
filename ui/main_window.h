// The main window: runs the whole scheduling computation when it is built,
// shows the chart, and writes the result file when the user closes it.
#pragma once

#include "chart/chart_view.h"
#include "desktop/screen_fit.h"
#include "desktop/signal_closer.h"
#include "document/document.h"
#include "quality/known_quality.h"
#include "shop_model.h"
#include "source_loader.h"

#include <QString>
#include <QWidget>

#include <string>

class ChartCommands;
class ChartEditor;
class ChartMenu;
class QualityWindow;
class StepsWindow;

class MainWindow : public QWidget {
  Q_OBJECT

public:
  // The data file at sourcePath (the system's bytes), or the running
  // program's own where source names it or the error of not finding it.
  // The computation runs here, before the window can be shown. After a
  // data error the box has been shown and Loaded() is false: the window is
  // then not to be shown at all.
  explicit MainWindow(const std::string &sourcePath, QWidget *parent = nullptr);
  // The data in format (the bundled one unless said), the instance of
  // options in a file of several.
  MainWindow(const shop::ProgramSource &source, shop::Format format,
             shop::ReadOptions options, QWidget *parent = nullptr);
  explicit MainWindow(const shop::ProgramSource &source,
                      QWidget *parent = nullptr);

  // The box for a fault in the data or in finding them.
  static void ShowDataError(const QString &text, const QString &detail);

  [[nodiscard]] bool Loaded() const { return IsLoaded; }
  // Closed already: a signal came during the start-up box of data that
  // loaded. The window is then not to be shown either.
  [[nodiscard]] bool Closed() const { return Closing; }
  [[nodiscard]] ChartView *Chart() const { return View; }
  // The plan changed by hand on the chart; null for a window not shown.
  [[nodiscard]] ChartEditor *Editing() const { return Editor; }
  [[nodiscard]] const shop::ShopModel &Model() const { return Doc.Model(); }
  // The program's exit status once the window has closed: 1 when a signal
  // ended it and the result file was not written, else 0.
  [[nodiscard]] int ExitStatus() const {
    return ResultLost && Signals.Asked() ? 1 : 0;
  }
  // The window of the schedule's quality, made on the first Ctrl+I, shown.
  QualityWindow *OpenQuality();
  // The step-by-step window, made on the first Ctrl+T, shown and brought
  // up; it starts over whenever the data change.
  StepsWindow *OpenSteps();

  // What the window shows: F5 reloads it, the watch follows it, a file
  // opened from the menu or dropped goes into it.
  [[nodiscard]] Document &Data() { return Doc; }
  // The chart of the model as it is now, its critical path thicker while
  // shown.
  void DrawChart();
  // Writes the result file into the working directory; says so in a box
  // when it cannot, or on standard error when a signal closes the window.
  void SaveResult();

protected:
  void resizeEvent(QResizeEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void showEvent(QShowEvent *event) override;
  // One local file dropped on the window is opened.
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dropEvent(QDropEvent *event) override;

private:
  // The box for error in the data of source.
  static void ShowLoadError(const shop::DataError &error,
                            const shop::ProgramSource &source);
  // The chart's view for the data shown: the user's choice, else by them.
  void ChooseView();
  // Why the result file was not written: a box, or after a signal a line.
  void ReportResultError(const QString &text, const QString &detail) const;

  // The window's parts, each declared after what it refers to, so that
  // none outlives it. First the signals: one during the start-up box ends
  // the program, one while the window is open closes it.
  SignalCloser Signals;
  Document Doc;
  KnownQuality Known; // the bound and the optimum for the tooltip
  ChartView *View;    // the window's one child
  ScreenFit Fit;
  // For the window that is to be shown: made once the data are loaded,
  // children of the chart.
  ChartMenu *Menu = nullptr;
  ChartCommands *Commands = nullptr;
  ChartEditor *Editor = nullptr; // the plan changed by hand
  // Child windows, made on first use.
  StepsWindow *Steps = nullptr;
  QualityWindow *Quality = nullptr;
  bool IsLoaded = false;
  bool Closing = false;
  bool ResultLost = false;
  // "Показать критический путь": the chain's bars drawn thicker.
  bool CriticalPathShown = false;
};
