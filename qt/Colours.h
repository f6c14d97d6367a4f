#pragma once

#include <QColor>
#include <cstdint>

namespace bempo {

// A colour word of the game: with the top bit set, a system colour by its low byte (shown
// with the matching colour of the desktop's palette); otherwise red, green and blue in the
// low three bytes, red lowest.
QColor ColourOf(std::uint32_t colour);

}  // namespace bempo
