#pragma once

#include <cstdint>
#include <string>

#include "window/Look.h"

// The game's colours as the page shows them, for the look's style sheet made at build time and
// for the record's colours at run time alike.
namespace bempo {

// A colour word as CSS: "#rrggbb", or a system colour as the page's custom property of its name
// (look.css defines each as the browser's system colour).
inline std::string CssColour(std::uint32_t colour) {
  if (const auto system = look::SystemColourIndex(colour)) {
    return "var(--" + std::string(look::kSystemColours[*system].Name) + ")";
  }
  // No printf, which the page would carry along.
  constexpr char kDigits[] = "0123456789abcdef";
  std::string css = "#";
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t byte = (colour >> shift) & 0xFFu;
    css += kDigits[byte >> 4];
    css += kDigits[byte & 0xFu];
  }
  return css;
}

}  // namespace bempo
