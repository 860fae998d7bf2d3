// The main window: runs the whole scheduling computation when it is built,
// shows the chart, and writes the result file when the user closes it.
#pragma once

#include "chart/chart_canvas.h"
#include "chart/chart_hover.h"
#include "chart/chart_menu.h"
#include "chart/chart_tooltips.h"
#include "desktop/screen_fit.h"
#include "desktop/signal_closer.h"
#include "document/data_watcher.h"
#include "quality/known_quality.h"
#include "shop_model.h"
#include "source_loader.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QualityWindow;
class ChartImage;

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
  [[nodiscard]] ChartImage *Chart() const { return Image; }
  [[nodiscard]] const shop::ShopModel &Model() const { return ShopModel; }
  // The program's exit status once the window has closed: 1 when a signal
  // ended it and the result file was not written, else 0.
  [[nodiscard]] int ExitStatus() const {
    return ResultLost && Signals.Asked() ? 1 : 0;
  }
  // The window of the schedule's quality, made on the first Ctrl+I, shown.
  QualityWindow *OpenQuality();

  bool LoadSourceData();
  // Reads the data file again into a fresh model and, when that succeeds,
  // schedules it, takes it in place of the shown one and redraws; after a
  // data error the box has been shown and the chart stays as it was.
  // Nothing once the window is closing, nor for data from a pipe or
  // standard input. True when the new data are shown.
  bool ReloadSourceData();
  // The reload of the watch on the file, quiet: only when the file's bytes
  // differ from those shown, and no box for an error. The chart keeps the
  // last good data; the error goes to standard error once, and into the
  // chart's summary tooltip until the file reads again. An empty file is
  // taken only once it has stayed empty for a while: an editor may be
  // saving it.
  void FollowSourceData();
  // The data file's error on disk while the chart shows older data.
  [[nodiscard]] const std::optional<UnreadSource> &Unread() const {
    return UnreadFile;
  }
  // Reads the data file at path (the system's bytes) as ReloadSourceData
  // reads its own and, when it loads, shows it from then on as if the
  // command line had named it: its chart and reading notes, the watch on
  // it, the result file at close; it goes first in the recent files. After
  // a data error the box has been shown and everything stays as it was.
  // Nothing once the window is closing. True when the new file is shown.
  bool OpenSourceFile(const std::string &path);
  void DrawChart();
  // Writes the result file into the working directory; says so in a box
  // when it cannot, or on standard error when a signal closes the window.
  void SaveResult();
  void FormResize();
  // Releases the lists, then saves. The chart stays as last drawn from here
  // on: there is nothing left to draw it from.
  void FormClose();

signals:
  // A reload scheduled new data into the model.
  void Rescheduled();

protected:
  void resizeEvent(QResizeEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void showEvent(QShowEvent *event) override;
  // One local file dropped on the window is opened.
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dropEvent(QDropEvent *event) override;

private:
  // Loads bytes (those of the data file at path) into model and schedules
  // it; prints the notes when both succeed.
  [[nodiscard]] shop::LoadError LoadBytes(shop::ShopModel &model,
                                          const std::string &bytes,
                                          const std::string &path) const;
  // Loads and schedules bytes in a fresh model and, when that succeeds,
  // shows it in place of the shown one; loud, after the box on numbers
  // misread, if any.
  [[nodiscard]] shop::LoadError TakeBytes(std::string &&bytes,
                                          const std::string &path, bool loud);
  // The box for error in the data of source.
  static void ShowLoadError(const shop::DataError &error,
                            const shop::ProgramSource &source);
  // The watch on the shown data file, in place of any before, and F5, for
  // data that can be read again.
  void WatchSource();
  // Remembers that the file on disk has error, from now unless it had the
  // same before; true when it had not.
  bool NoteUnread(const shop::DataError &error);
  // Why the result file was not written: a box, or after a signal a line.
  void ReportResultError(const QString &text, const QString &detail) const;

  // The window's parts, each declared after what it refers to, so that
  // none outlives it. First the signals: one during the start-up box ends
  // the program, one while the window is open closes it.
  SignalCloser Signals;
  shop::ProgramSource Source;
  // What Source is read as, and any file opened in the window: the command
  // line's format.
  shop::Format SourceFormat = shop::Format::Native;
  shop::ReadOptions SourceOptions;
  shop::ShopModel ShopModel;
  std::string ShownBytes; // the data file as ShopModel was loaded from it
  std::optional<UnreadSource> UnreadFile;
  ChartImage *Image;           // Image1, the window's one child
  ChartCanvasTexts ChartTexts; // the chart's numbers, laid out for every redraw
  KnownQuality Known;          // the bound and the optimum for the tooltip
  ChartHover Hover;
  ScreenFit Fit;
  // For the window that is to be shown: made once the data are loaded.
  std::unique_ptr<ChartMenu> Menu;
  std::unique_ptr<DataWatcher> Watcher;
  QualityWindow *Quality = nullptr; // a child window, made on first use
  bool IsLoaded = false;
  bool Closing = false;
  bool ResultLost = false;
  // "Показать критический путь": the chain's bars drawn thicker.
  bool CriticalPathShown = false;
};
