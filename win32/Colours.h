// The game's colours as Windows shows them: colour words and the record view's colour texts to
// COLORREF, and the colours each control is drawn in.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace bempo::win32 {

// A colour word of the record: a system colour by its index, else red, green and blue.
COLORREF ColourOf(std::uint32_t colour);

// A colour as the record view writes it: "#rrggbb" or the name of a system colour.
COLORREF ColourOfText(const std::string& text);

}  // namespace bempo::win32
