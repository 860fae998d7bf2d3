// The chart away from the window: as files, on the clipboard and on paper,
// drawn by the window's own painting code at a size of the caller's choice.
#pragma once

#include "chart.h"
#include "chart_tooltips.h"
#include "shop_model.h"
#include "sys/file_writer.h"

#include <QImage>
#include <QSize>

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

class ChartPaper;
class QPaintDevice;
struct ReadablePaper;

enum class ChartFormat { Png, Svg, Pdf };

// The format a file name asks for by its extension, in any case; none for
// any other name.
std::optional<ChartFormat> ChartFormatOf(std::string_view path);

// The chart's bitmap at the logical size on a screen of the device pixel
// ratio, pixel for pixel what the window shows at that size there.
QImage RenderChart(const shop::ShopModel &model, QSize size, qreal ratio = 1);

// The chart laid out at size, drawn onto the device's page in colours:
// scaled to fit, its aspect kept, centred; below it, in the page's own type,
// the line that says what it shows (PaperLine, today's). Where the line
// does not fit under the centred chart, the chart is fitted above it. For
// printers and PDF pages.
void PaintChartFitted(QPaintDevice &device, const shop::ShopModel &model,
                      QSize size, const ChartColours &colours = ScreenColours,
                      const std::optional<UnreadSource> &unread = std::nullopt);

// The schedule's table as a file: the CSV of --print, or the table for
// spreadsheets of a Russian locale (ScheduleSheet with ";", behind a UTF-8
// byte order mark, without which they take the file for their own code
// page).
enum class ScheduleFormat { Csv, Sheet };

// The chart file or the schedule's table, written as plan says; empty on
// success, else the plan's error or the system's reason (not enough memory
// for a chart too large). A chart file is the PNG of ChartImage, an SVG of
// size with a view box of size made by paper (LoadChartPaper's; needed for
// an SVG alone) that has the PaperLine for its description, or one
// landscape A4 PDF page with the chart fitted on it. A PNG has the pixels
// of a screen of ratio, as the window shows it there. The line of a page
// and of an SVG tells of unread, the data file on disk unread meanwhile.
// With readable, the readable view's instead: a PNG or SVG of the whole
// schedule at size (taller where its rows need it), PDF pages as readable
// says.
[[nodiscard]] std::error_code
SaveChartFile(const shop::WritePlan &plan, const shop::ShopModel &model,
              QSize size, ChartFormat format, ChartPaper *paper = nullptr,
              qreal ratio = 1,
              const std::optional<UnreadSource> &unread = std::nullopt,
              const ReadablePaper *readable = nullptr);
[[nodiscard]] std::error_code
SaveScheduleFile(const shop::WritePlan &plan, const shop::ShopModel &model,
                 ScheduleFormat format = ScheduleFormat::Csv);
