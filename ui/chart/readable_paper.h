// The readable chart away from the window: the whole schedule in a file,
// and pages that read as a plan: a title line, the axis and the legend on
// every page, type of a fixed size in points whatever the window's, and a
// long schedule over several pages across (and down, for many machines).
#pragma once

#include "chart_tooltips.h"
#include "shop_model.h"

#include <QDate>
#include <QSize>
#include <QString>

#include <optional>

class QPagedPaintDevice;
class QPaintDevice;

struct ReadablePaper {
  QString Title;       // every page's first line
  int PagesAcross = 1; // the time span cut into so many pages
  bool Economy = false;
};

// The title line: which schedule (the rule's or an optimal one), then the
// data file, the makespan and the date as PaperLine says them.
QString ReadableTitle(const shop::ShopModel &model, bool optimal, QDate date,
                      const std::optional<UnreadSource> &unread = std::nullopt);

// The size of a file of the whole schedule at size: as tall as its rows
// need, where they need more.
QSize ReadableWholeSize(const shop::ShopModel &model, QSize size);
// The whole schedule, every row and the whole span, onto device at size.
void PaintReadableWhole(QPaintDevice &device, const shop::ShopModel &model,
                        QSize size);
// The schedule on the pages of device, a printer or a PDF writer, from its
// current page on.
void PaintReadablePages(QPagedPaintDevice &device, const shop::ShopModel &model,
                        const ReadablePaper &paper);
