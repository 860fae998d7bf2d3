// The chart in words: the details shown on hover, and the description a
// screen reader reads. Worked out when asked for, from the model as it is.
#pragma once

#include "chart_layout.h"
#include "shop_model.h"

#include <QString>

// What a tooltip says at hit: a bar's operation, a machine's figures, or
// elsewhere the schedule's summary and the data file's reading notes.
QString ChartTooltip(const shop::ShopModel &model, const ChartHit &hit);

// The summary and notes, then every machine's operations in order of
// start.
QString ChartDescription(const shop::ShopModel &model);
