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
  return look::HexColour(colour);
}

}  // namespace bempo
