// The readable chart's look of each part: a fill from colours that stay
// apart for readers with any common colour-vision deficiency and in
// greyscale (they differ in lightness, not only in hue), then, once the
// colours run out, the same fills again under a hatch of their own.
#pragma once

#include <QColor>
#include <Qt>

#include <array>
#include <cstdint>

struct PartStyle {
  QColor Fill;
  Qt::BrushStyle Hatch = Qt::NoBrush; // drawn over the fill in HatchColour
  QColor HatchColour;
  QColor Text; // of the part's number on its bar: dark on light fills
};

// The base fills, in the order parts take them: neighbours in the order
// far apart in lightness.
inline constexpr int PaletteColours = 6;
inline constexpr int PaletteHatches = 7; // none among them
// After this many parts the looks repeat.
inline constexpr int PaletteLooks = PaletteColours * PaletteHatches;
extern const std::array<QColor, PaletteColours> PartColours;

// Part (0-based): PartColours in turn, each turn of them with the next
// hatch; beyond the last hatch the looks repeat, the number on the bar
// still telling the parts apart.
PartStyle PartStyleOf(std::int32_t part);
