// Paints the readable chart as its layout has it: the rows and their bars
// in the parts' looks, the axis, the makespan, the legend, the data file's
// stale state; the view's options (critical path, the dispatch's moment)
// and the part under the pointer.
#pragma once

#include "chart.h"
#include "readable_layout.h"

#include <cstdint>
#include <optional>

class QPainter;

struct ReadableLook {
  // Ink for paper: white, black lines and texts, bars in greys under their
  // hatches.
  bool Economy = false;
  // Every bar of this part (0-based) stands out, the rest fade.
  std::optional<std::int32_t> Highlighted;
  // For the screen: numbers gathered into runs of glyphs at the screen's
  // resolution, for speed; paper draws each as a text at its own.
  bool Screen = false;
};

void PaintReadable(QPainter &painter, const ReadableLayout &layout,
                   const ChartOptions &options = {},
                   const ReadableLook &look = {});
