// The main window as designed: where it opens and the size of its client
// area, on a screen where it fits.
#pragma once

#include <QPoint>
#include <QSize>

namespace ui::design {

inline constexpr QPoint Position(253, 192);
inline constexpr QSize ClientSize(858, 464);

} // namespace ui::design
