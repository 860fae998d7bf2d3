/*
 * Turns a schedule model into a bitmap, a painted page or the bytes of a file. ChartFormatOf picks
 * the format from a file name, and SaveChartFile has ChartFileBytes draw the chart as a PNG, an
 * SVG or a PDF in memory before it hands the bytes to WriteWholeFile. The plain chart comes from
 * PaintChart by way of a ChartCanvas, the readable view from paint functions of its own. Nothing
 * is kept between calls.
 */
#include "chart_export.h"

#include "readable_paper.h"

#include "chart.h"
#include "chart/chart_canvas.h"
#include "chart/chart_image.h"
#include "chart_paper.h"
#include "chart_tooltips.h"
#include "schedule_table.h"
#include "sys/file_writer.h"
#include "ui_texts.h"

#include <QBuffer>
#include <QByteArray>
#include <QDate>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRect>
#include <QRectF>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace {

constexpr qreal PdfMarginMillimetres = 10;
// The line under a chart on paper, in the size of a footnote.
constexpr qreal PaperLinePoints = 9;

// The length is tested first, as text.end() - suffix.size() would point before the start of a
// shorter text. "plan.PNG" ends with ".png" here.
bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(),
                    [](char a, char b) {
                      // tolower is undefined for negative values other than EOF, and a byte of a
                      // UTF-8 name can be negative as a plain char.
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

// The size goes along because PNG and PDF content may hold zero bytes, where a string made from
// the pointer alone would end.
std::string Bytes(const QByteArray &content) {
  return {content.constData(), static_cast<std::size_t>(content.size())};
}

// The chart laid out at size, in the device's own coordinates.
void PaintAtSize(QPaintDevice &device, const shop::ShopModel &model,
                 QSize size) {
  ChartCanvas canvas(device);
  PaintChart(canvas, model, size.width(), size.height());
}

} // namespace

std::optional<ChartFormat> ChartFormatOf(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, ChartFormat>, 3>
      Extensions{{{".png", ChartFormat::Png},
                  {".svg", ChartFormat::Svg},
                  {".pdf", ChartFormat::Pdf}}};
  // The last extension decides: "a.png.pdf" is a PDF. "out/.png" is longer than its extension, so
  // it takes the test for the slash to turn it away.
  for (const auto &[extension, format] : Extensions) {
    // A bare ".png" is a hidden file's name, not an extension.
    if (path.size() > extension.size() && EndsWithNoCase(path, extension) &&
        path[path.size() - extension.size() - 1] != '/') {
      return format;
    }
  }
  return std::nullopt;
}

QImage RenderChart(const shop::ShopModel &model, QSize size, qreal ratio) {
  // The bitmap carries its ratio, so painting stays in logical units: 400 x 300 at 1.5 has 600 x
  // 450 pixels and is still laid out as 400 x 300.
  QImage image = ChartImage::DeviceBitmap(size, ratio);
  PaintAtSize(image, model, size);
  return image;
}

void PaintChartFitted(QPaintDevice &device, const shop::ShopModel &model,
                      QSize size, const ChartColours &colours,
                      const std::optional<UnreadSource> &unread) {
  QFont font = QGuiApplication::font();
  font.setPointSizeF(PaperLinePoints);
  // Measured for the device, since a point is more units on a printer than on a screen, and
  // rounded up so that the line is not cut.
  const int line = qCeil(QFontMetricsF(font, &device).height());
  const int room = line + line / 2; // the line, and half of one above it
  const QSize page(device.width(), device.height());
  QSize fitted = size.scaled(page, Qt::KeepAspectRatio);
  int top = (page.height() - fitted.height()) / 2;
  // With a page of 1000 x 700 and a line of 20, room is 30. A chart of 800 x 400 becomes 1000 x
  // 500 at top 100 and ends, line included, at 630. One of 800 x 560 would fill the page and end
  // at 730, so it is fitted into 1000 x 670 instead, as 957 x 670.
  if (top + fitted.height() + room > page.height()) {
    // The height stays at least 1 even on a page lower than the line's room.
    fitted = size.scaled(QSize(page.width(), std::max(1, page.height() - room)),
                         Qt::KeepAspectRatio);
    // Here the chart and its line are centred together, not the chart alone.
    top = (page.height() - room - fitted.height()) / 2;
  }
  const int left = (page.width() - fitted.width()) / 2;
  ChartCanvas canvas(device);
  // PaintChart still lays the chart out at size; the mapping does the scaling, so the layout does
  // not depend on the page's resolution.
  canvas.MapWindow(QRect(QPoint(0, 0), size), QRect(QPoint(left, top), fitted));
  PaintChart(canvas, model, size.width(), size.height(), {}, colours);
  canvas.FontColor = Qt::black; // on the paper, whatever the chart's colours
  // In page units: half a line below the chart, and on to the page's right edge, so that a narrow
  // chart does not shorten its line.
  canvas.DrawText(QRectF(left, top + fitted.height() + room - line,
                         page.width() - left, line),
                  PaperLine(model, QDate::currentDate(), unread), font);
}

namespace {

// A chart file's content; empty when it cannot be made. paper is needed
// for an SVG only.
std::string ChartFileBytes(const shop::ShopModel &model, QSize size,
                           ChartFormat format, ChartPaper *paper, qreal ratio,
                           const std::optional<UnreadSource> &unread,
                           const ReadablePaper *readable) {
  QByteArray content;
  QBuffer buffer(&content);
  buffer.open(QIODevice::WriteOnly);
  // The readable view may need more height than size has, so the bitmap and the SVG are made at
  // drawn. The PDF branch does not use it.
  const QSize drawn = readable ? ReadableWholeSize(model, size) : size;
  const auto paint = [&](QPaintDevice &device) {
    if (readable) {
      PaintReadableWhole(device, model, drawn);
    } else {
      PaintAtSize(device, model, size);
    }
  };
  switch (format) {
  case ChartFormat::Png: {
    QImage image = ChartImage::DeviceBitmap(drawn, ratio);
    // The empty result is what SaveChartFile turns into an error.
    if (image.isNull()) {
      return {};
    }
    paint(image);
    image.save(&buffer, "PNG");
    break;
  }
  case ChartFormat::Svg:
    // Returns the paper's own bytes and leaves the buffer unused; paper must not be null here.
    return Bytes(paper->Svg(drawn, ui::Text(ui::texts::MainCaption),
                            PaperLine(model, QDate::currentDate(), unread),
                            paint));
  case ChartFormat::Pdf: {
    // The writer lives in this block, so it is gone before Bytes reads what it wrote to the
    // buffer.
    QPdfWriter pdf(&buffer);
    pdf.setTitle(ui::Text(ui::texts::MainCaption));
    pdf.setCreator(ui::Text(ui::texts::ApplicationName));
    pdf.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                    QMarginsF(PdfMarginMillimetres, PdfMarginMillimetres,
                              PdfMarginMillimetres, PdfMarginMillimetres),
                    QPageLayout::Millimeter));
    if (readable) {
      PaintReadablePages(pdf, model, *readable);
    } else {
      PaintChartFitted(pdf, model, size, ScreenColours, unread);
    }
    break;
  }
  }
  return Bytes(content);
}

} // namespace

std::error_code SaveChartFile(const shop::WritePlan &plan,
                              const shop::ShopModel &model, QSize size,
                              ChartFormat format, ChartPaper *paper,
                              qreal ratio,
                              const std::optional<UnreadSource> &unread,
                              const ReadablePaper *readable) {
  // The content is complete before the plan is used, so a chart that cannot be made writes
  // nothing.
  const std::string bytes =
      ChartFileBytes(model, size, format, paper, ratio, unread, readable);
  // No chart file is empty: a bitmap too large to be made is.
  if (bytes.empty()) {
    return std::make_error_code(std::errc::not_enough_memory);
  }
  return shop::WriteWholeFile(plan, bytes);
}

std::error_code SaveScheduleFile(const shop::WritePlan &plan,
                                 const shop::ShopModel &model,
                                 ScheduleFormat format) {
  // Every format but Csv is written as the sheet, so a new enumerator needs a branch of its own
  // here.
  return shop::WriteWholeFile(plan, format == ScheduleFormat::Csv
                                        ? shop::ScheduleCsv(model)
                                        : "\xEF\xBB\xBF" +
                                              shop::ScheduleSheet(model, ';'));
}
