// The chart in SVG and on a printer: the work that needs Qt's SVG and print
// modules. It lives in a module of its own, libalgorithm5_paper.so beside
// the program, that is loaded the first time it is wanted: linked into the
// program, the two Qt libraries would be loaded, and their symbols bound,
// at every start.
#pragma once

#include "sys/program_module.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>

class QPaintDevice;
class QWidget;

// Draws the chart onto a device.
using ChartPainter = std::function<void(QPaintDevice &)>;

class ChartPaper {
public:
  ChartPaper() = default;
  virtual ~ChartPaper() = default;
  ChartPaper(const ChartPaper &) = delete;
  ChartPaper &operator=(const ChartPaper &) = delete;

  // An SVG document of size in CSS pixels, its view box size, with its
  // title and description, drawn by paint.
  virtual QByteArray Svg(QSize size, const QString &title,
                         const QString &description,
                         const ChartPainter &paint) = 0;
  // Qt's print dialog over parent, landscape the first time and the
  // user's last choices after, with options as a tab of its own (the
  // dialog takes it and deletes it with itself); when the user prints,
  // paint draws the page.
  virtual void Print(QWidget *parent, const QString &caption,
                     const QString &document, QWidget *options,
                     const ChartPainter &paint) = 0;
};

// The module's one entry point: a shop::ModuleEntry for ChartPaperInterface
// whose object is the module's ChartPaper.
extern "C" const shop::ModuleEntry *algorithm5_chart_paper();
inline constexpr shop::ModuleInterface<ChartPaper> ChartPaperInterface{
    "algorithm5_chart_paper", 1};

// The module's ChartPaper, loaded from beside the program on the first call
// and kept for the program's life; null when the module cannot be loaded,
// with the reason in error.
ChartPaper *LoadChartPaper(QString &error);
