// The Gantt chart of a computed schedule.
#pragma once

#include "shop_model.h"

#include <QColor>

class TCanvas;

// Purple, behind everything the chart draws.
extern const QColor ChartBackground;

// Paints the whole chart for a bitmap of width x height pixels: one row per
// machine with schedule items, stacked up from the bottom, one open bar per
// item with the part number inside and its start and finish times below.
void PaintChart(TCanvas &canvas, const shop::ShopModel &model, int width,
                int height);
