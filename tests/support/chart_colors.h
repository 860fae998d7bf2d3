// The chart's two colours, as tests look for them in its pixels.
#pragma once

#include <QColor>

namespace support {

inline const QColor Purple(128, 0, 128); // the background
inline const QColor Blue(0, 0, 255);     // lines
inline const QColor Yellow(255, 255, 0); // what a change by hand moved

} // namespace support
