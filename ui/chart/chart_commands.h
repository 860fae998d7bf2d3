// What the chart's actions do: the dialogs and the files and pages made of
// a chart and its model (copy, save, print, save the schedule, the file to
// open), for the window that owns the chart. Nothing is saved onto the
// model's data file, under any of its names.
#pragma once

#include "chart_export.h"
#include "chart_tooltips.h"
#include "formats/format.h"
#include "shop_model.h"

#include <QFileDialog>
#include <QObject>
#include <QString>

#include <initializer_list>
#include <optional>
#include <string>

class ChartMenu;
class ChartView;

class ChartCommands : public QObject {
  Q_OBJECT

public:
  // The commands for chart, which shows model (which must outlive them);
  // owned by chart.
  ChartCommands(ChartView *chart, const shop::ShopModel &model);

  // Does what menu asks for of copy, save, print, save the schedule and
  // close; the rest is the window's.
  void Serve(const ChartMenu &menu);

  // Asks for a data file to open: its path (the system's bytes), none when
  // the user cancelled; and the format of its filter, none for «Все
  // файлы», where its content is to tell.
  struct DataFileChoice {
    std::string Path;
    std::optional<shop::Format> Format;
  };
  std::optional<DataFileChoice> AskDataFile();
  // The bitmap the window shows and the schedule's table as text, to the
  // clipboard together: a paste gives whichever the receiver takes.
  void CopyChart();
  // Asks for a file (PNG, SVG or PDF by its extension) and a size.
  void SaveChart();
  // Qt's print dialog, with a tab for the chart's colours, then the chart
  // fitted to the page.
  void Print();
  // Asks for a file and writes the schedule's table to it, as the CSV of
  // --print or for a spreadsheet, by the type chosen.
  void SaveSchedule();
  // The schedule's table in format to the file name, as once it is
  // chosen: not onto the data file, nor through another user's link, and
  // an in-place write asked about first; a box when it fails.
  void SaveScheduleAs(const QString &name,
                      ScheduleFormat format = ScheduleFormat::Csv);
  // The data file's state on disk that pages and chart files tell of, its
  // owner's, which outlives these commands; none for a chart of data that
  // never change.
  void FollowUnread(const std::optional<UnreadSource> &unread) {
    UnreadFile = &unread;
  }

private:
  // The file the user chose in a dialog of caption with filters, the
  // first chosen first, and the index of the filter they chose; none when
  // they cancelled. A save dialog proposes the data file's stem with the
  // first filter's extension. Every dialog opens in the folder of the one
  // before (at first the working directory).
  struct FileChoice {
    QString Name;
    qsizetype Filter = 0;
  };
  std::optional<FileChoice>
  AskFile(QFileDialog::AcceptMode mode, const char *caption,
          std::initializer_list<const char *> filters);

  [[nodiscard]] std::optional<UnreadSource> Unread() const {
    return UnreadFile ? *UnreadFile : std::nullopt;
  }

  ChartView *Chart;
  const shop::ShopModel &Model;
  const std::optional<UnreadSource> *UnreadFile = nullptr;
  QString LastFolder;   // empty: the working directory
  bool Economy = false; // the print dialog's choice of colours
};
