#pragma once

#include <QColor>
#include <cstdint>
#include <string_view>

namespace bempo {

// A colour word of the game: with the top bit set, a system colour by its low byte (shown
// with the matching colour of the desktop's palette); otherwise red, green and blue in the
// low three bytes, red lowest.
QColor ColourOf(std::uint32_t colour);

// A colour as the window shows it: "#rrggbb", or the name of a system colour of the look.
QColor ColourOf(std::string_view shown);

}  // namespace bempo
