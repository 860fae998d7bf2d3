/*
 * Lays the readable chart out for a target size and hands it to PaintReadable, either whole on one
 * surface or cut into a grid of pages. The paged path first measures one layout of the whole
 * schedule, takes the page grid from it, then builds a fresh layout for each page with a frame
 * that picks its stretch of time and its rows. Nothing is kept between calls.
 */
#include "readable_paper.h"

#include "readable_layout.h"
#include "readable_painter.h"
#include "ui_texts.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

// The chart's type on paper, and its title's.
constexpr qreal PaperPoints = 8;
constexpr qreal TitlePoints = 10;

QFont PointFont(qreal points, bool bold = false) {
  QFont font = QGuiApplication::font();
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

} // namespace

QString ReadableTitle(const shop::ShopModel &model, bool optimal, QDate date,
                      const std::optional<UnreadSource> &unread) {
  return ui::Text(optimal ? ui::texts::OptimalSchedule
                          : ui::texts::RuleSchedule) +
         ui::Text(ui::texts::PaperSeparator) + PaperLine(model, date, unread);
}

// Only grows the height, by what the rows lack: a plot of 500 with rows needing 700 turns a height
// of 600 into 800.
QSize ReadableWholeSize(const shop::ShopModel &model, QSize size) {
  const ReadableLayout layout(model, size, QGuiApplication::font(), {}, 0);
  return {size.width(), size.height() + std::max(0, layout.ContentHeight() -
                                                        layout.Plot.height())};
}

void PaintReadableWhole(QPaintDevice &device, const shop::ShopModel &model,
                        QSize size) {
  QPainter painter(&device);
  PaintReadable(painter, ReadableLayout(model, size, QGuiApplication::font(),
                                        {}, 0, {}, &device));
}

void PaintReadablePages(QPagedPaintDevice &device, const shop::ShopModel &model,
                        const ReadablePaper &paper) {
  const QFont font = PointFont(PaperPoints);
  const QFont title = PointFont(TitlePoints, true);
  const int titleHeight = QFontMetrics(title, &device).height() * 3 / 2;
  const QSize page(device.width(), device.height());
  const QSize chart(page.width(), std::max(1, page.height() - titleHeight));
  const ReadableLayout whole(model, chart, font, {}, 0, {}, &device);
  const int across = std::max(1, paper.PagesAcross);
  // Taken from the first row for all of them; 1 without rows keeps the division below valid.
  const int rowHeight = whole.Rows.empty() ? 1 : whole.Rows.front().Height;
  // Whole rows on each page down: none is cut between two.
  const int rowsPerPage = std::max(1, whole.Plot.height() / rowHeight);
  const int rows = static_cast<int>(whole.Rows.size());
  // Rounds up: 10 rows at 4 a page need (10 + 3) / 4 = 3 pages. An empty schedule still gets one.
  const int down = std::max(1, (rows + rowsPerPage - 1) / rowsPerPage);
  const double span = static_cast<double>(whole.Span());
  QPainter painter(&device);
  for (int column = 0; column < across; ++column) {
    for (int row = 0; row < down; ++row) {
      if (column + row > 0) {
        device.newPage();
      }
      // Magnified by across, each page shows one share of the span: of 100 over 2 pages, the
      // second starts at 50. Two pages down at 4 rows of height 30, the offset is 240.
      const ReadableFrame frame{whole.FitScale() * across,
                                span * column / across,
                                row * rowsPerPage * rowHeight};
      QString line = paper.Title;
      if (across * down > 1) {
        // Pages are numbered down each column first: with 3 down, the second column starts at page
        // 4.
        line += ui::Text(ui::texts::PaperSeparator) +
                ui::Text(ui::texts::PageOf)
                    .arg(column * down + row + 1)
                    .arg(across * down);
      }
      painter.setFont(title);
      painter.setPen(Qt::black);
      painter.fillRect(QRect(0, 0, page.width(), titleHeight), Qt::white);
      painter.drawText(QRect(0, 0, page.width(), titleHeight),
                       Qt::AlignLeft | Qt::AlignTop,
                       QFontMetrics(title, &device)
                           .elidedText(line, Qt::ElideRight, page.width()));
      painter.save();
      // The chart starts below the title; without the restore the shift would add up from page to
      // page.
      painter.translate(0, titleHeight);
      PaintReadable(painter,
                    ReadableLayout(model, chart, font, frame, 0, {}, &device),
                    {}, {paper.Economy, {}, false});
      painter.restore();
    }
  }
}
