// The chart in words: the details shown on hover, the description a screen
// reader reads, and the line under it on paper. Worked out when asked for,
// from the model as it is.
#pragma once

#include "chart_layout.h"
#include "chart_remarks.h"
#include "shop_model.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The data file on disk when it no longer reads while the chart shows the
// last data that did: its error, and when that error was first found.
struct UnreadSource {
  shop::DataError Error;
  QTime Since;
};

// What the chart says of the data file on disk while it is unread: since
// when it shows the last data that read, and the file's error.
QString UnreadLine(const UnreadSource &unread);

// A part or machine, numbered from 1, as the windows name it, with the
// label its file gives it: shop::messages::Labelled.
QString Numbered(std::int64_t number, const std::vector<std::string> &labels);

// What a tooltip says at hit: a bar's operation, a machine's figures, or
// elsewhere the schedule's summary and the data file's reading notes,
// after a line on the file on disk when it is unread; with the remarks'
// lines after a bar's details and after the summary.
QString ChartTooltip(const shop::ShopModel &model, const ChartHit &hit,
                     const std::optional<UnreadSource> &unread,
                     const ChartRemarks *remarks = nullptr);

// The summary and notes, then every machine's operations in order of
// start.
QString ChartDescription(const shop::ShopModel &model);

// What a page says under its chart, on one line: the data file's name (and
// since when the chart shows its last data that read, while it is unread),
// the makespan and the number of operations, and the date.
QString PaperLine(const shop::ShopModel &model, QDate date,
                  const std::optional<UnreadSource> &unread = std::nullopt);
