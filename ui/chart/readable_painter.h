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
class ReadableSprites;

struct ReadableLook {
  // Ink for paper: white, black lines and texts, bars in greys under their
  // hatches.
  bool Economy = false;
  // Every bar of this part (0-based) stands out, the rest fade.
  std::optional<std::int32_t> Highlighted;
  // Where the texts are kept drawn from one frame to the next; none: each
  // is laid out anew.
  ReadableSprites *Sprites = nullptr;
};

void PaintReadable(QPainter &painter, const ReadableLayout &layout,
                   const ChartOptions &options = {},
                   const ReadableLook &look = {});
