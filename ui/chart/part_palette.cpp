#include "part_palette.h"

namespace {

// None first: small instances, the usual case, get plain fills.
constexpr std::array<Qt::BrushStyle, PaletteHatches> Hatches = {
    Qt::NoBrush,    Qt::BDiagPattern, Qt::FDiagPattern,    Qt::HorPattern,
    Qt::VerPattern, Qt::CrossPattern, Qt::DiagCrossPattern};

// Relative luminance's midpoint in perceived terms: above it, dark text.
bool IsLight(const QColor &colour) {
  return 0.2126 * colour.redF() + 0.7152 * colour.greenF() +
             0.0722 * colour.blueF() >
         0.45;
}

} // namespace

// Samples of a perceptually uniform map made for colour-blind readers
// (viridis), its lightness rising from 15 to 91 in steps of about 15:
// interleaved, so that parts 1 and 2 are as far apart as 1 and 4.
const std::array<QColor, PaletteColours> PartColours = {
    QColor(0x44, 0x01, 0x54), QColor(0x22, 0xA8, 0x84),
    QColor(0x41, 0x44, 0x87), QColor(0x7A, 0xD1, 0x51),
    QColor(0x2A, 0x78, 0x8E), QColor(0xFD, 0xE7, 0x25)};

PartStyle PartStyleOf(std::int32_t part) {
  const auto index = static_cast<std::size_t>(part);
  PartStyle style;
  style.Fill = PartColours[index % PaletteColours];
  style.Hatch = Hatches[(index / PaletteColours) % Hatches.size()];
  const bool light = IsLight(style.Fill);
  style.Text = light ? Qt::black : Qt::white;
  // The hatch in the text's colour, half strength: seen, yet the number
  // over it still reads.
  style.HatchColour = style.Text;
  style.HatchColour.setAlphaF(0.45F);
  return style;
}
