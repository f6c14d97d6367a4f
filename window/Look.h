#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/TRUtamaState.h"

// The look of the window, once for every front end: the title timer, the fonts with their
// stand-ins, the colours of the controls and the classic system colours. The Qt window reads
// it directly, the page gets it as CSS made at build time, Windows as it is.
namespace bempo::look {

// The title timer Anim: one step of the title animation.
inline constexpr int kTickMs = 500;
// The layout and its fonts were drawn for this resolution.
inline constexpr double kDesignDpi = 96.0;

// A hint (the score list's tooltip) shows after the pointer has rested this long, and stays
// this long.
inline constexpr int kHintWakeUpMs = 500;
inline constexpr int kHintShownMs = 2500;
// One line of the score list, in pixels at kDesignDpi.
inline constexpr int kScoreLineHeight = 13;

struct Font {
  std::string_view Family;
  int PixelSize;  // at kDesignDpi
  bool Bold;
  // What a machine without the family shows instead, best first.
  std::array<std::string_view, 3> Substitutes;
};

inline constexpr Font kWindowFont{"MS Sans Serif", 11, false, {"Liberation Sans", "DejaVu Sans"}};
inline constexpr Font kHeaderFont{"System", 27, true, {"Liberation Sans", "DejaVu Sans"}};
inline constexpr Font kDigitFont{
    "ISOCPEUR", 16, true, {"osifont", "DejaVu Sans Condensed", "DejaVu Sans"}};
inline constexpr Font kGuessFont{"Courier New", 16, false, {"Liberation Mono", "DejaVu Sans Mono"}};

inline constexpr std::array<const Font*, 4> kFonts{&kWindowFont, &kHeaderFont, &kDigitFont,
                                                   &kGuessFont};

// Colour words as the record has them: red, green and blue in the low three bytes.
inline constexpr std::uint32_t kRed = 0x000000FF;
inline constexpr std::uint32_t kDigitColour = 0x00FF00FF;
inline constexpr std::uint32_t kWhite = 0x00FFFFFF;

// Which part of a control its background colour fills: the control's own surface, or (a list)
// the area that holds its lines.
enum class Surface { Window, Base };

// A control with a look of its own; the others inherit the window font and the system colours.
// The panels paint their own button-face colour, so a new colour of the credit line repaints
// that line alone and not the window behind it.
struct ControlLook {
  std::string_view Control;
  const Font* TextFont;
  std::optional<std::uint32_t> TextColour;
  std::optional<std::uint32_t> Background;
  Surface BackgroundSurface = Surface::Window;
};

inline constexpr std::array<ControlLook, 9> kControls{{
    {"Atas", &kHeaderFont, kRed, kClBtnFace},
    {"Tengah", nullptr, std::nullopt, kClBtnFace},
    {"Bawah", &kWindowFont, std::nullopt, kClBtnFace},
    {"D1", &kDigitFont, kDigitColour, kWhite},
    {"D2", &kDigitFont, kDigitColour, kWhite},
    {"D3", &kDigitFont, kDigitColour, kWhite},
    {"D4", &kDigitFont, kDigitColour, kWhite},
    {"Tebakan", &kGuessFont, std::nullopt, std::nullopt},
    {"SkorList", nullptr, std::nullopt, kClBtnFace, Surface::Base},
}};

// The classic system colours by index: their name, the CSS system colour that shows it in a
// browser, and the nearest group and role of a Qt palette.
struct SystemColour {
  std::string_view Name;
  std::string_view Css;
  std::string_view PaletteGroup;
  std::string_view PaletteRole;
};

inline constexpr std::array<SystemColour, 31> kSystemColours{{
    {"ScrollBar", "Scrollbar", "Active", "Mid"},
    {"Background", "Background", "Active", "Dark"},
    {"ActiveCaption", "ActiveCaption", "Active", "Highlight"},
    {"InactiveCaption", "InactiveCaption", "Inactive", "Highlight"},
    {"Menu", "Menu", "Active", "Window"},
    {"Window", "Window", "Active", "Base"},
    {"WindowFrame", "WindowFrame", "Active", "Shadow"},
    {"MenuText", "MenuText", "Active", "WindowText"},
    {"WindowText", "WindowText", "Active", "Text"},
    {"CaptionText", "CaptionText", "Active", "HighlightedText"},
    {"ActiveBorder", "ActiveBorder", "Active", "Window"},
    {"InactiveBorder", "InactiveBorder", "Inactive", "Window"},
    {"AppWorkspace", "AppWorkspace", "Active", "Dark"},
    {"Highlight", "Highlight", "Active", "Highlight"},
    {"HighlightText", "HighlightText", "Active", "HighlightedText"},
    {"ButtonFace", "ButtonFace", "Active", "Button"},
    {"ButtonShadow", "ButtonShadow", "Active", "Dark"},
    {"GrayText", "GrayText", "Disabled", "Text"},
    {"ButtonText", "ButtonText", "Active", "ButtonText"},
    {"InactiveCaptionText", "InactiveCaptionText", "Inactive", "HighlightedText"},
    {"ButtonHighlight", "ButtonHighlight", "Active", "Light"},
    {"3DDarkShadow", "ThreeDDarkShadow", "Active", "Shadow"},
    {"3DLight", "ThreeDLightShadow", "Active", "Midlight"},
    {"InfoText", "InfoText", "Active", "ToolTipText"},
    {"InfoBackground", "InfoBackground", "Active", "ToolTipBase"},
    {"Unused", "ButtonFace", "Active", "Button"},
    {"HotLight", "LinkText", "Active", "Link"},
    {"GradientActiveCaption", "ActiveCaption", "Active", "Highlight"},
    {"GradientInactiveCaption", "InactiveCaption", "Inactive", "Highlight"},
    {"MenuHilight", "Highlight", "Active", "Highlight"},
    {"MenuBar", "Menu", "Active", "Window"},
}};

// A system colour without an entry here shows as the window text.
inline constexpr std::size_t kFallbackSystemColour = 8;

// The system colour a colour word names, if it names one (top bit set, index in the low byte).
constexpr std::optional<std::size_t> SystemColourIndex(std::uint32_t colour) {
  if (!(colour & 0x80000000u)) return std::nullopt;
  const std::size_t index = colour & 0xFFu;
  return index < kSystemColours.size() ? index : kFallbackSystemColour;
}

// A colour word that names no system colour as "#rrggbb": red, green and blue from its low
// three bytes. No printf, which the page would carry along.
inline std::string HexColour(std::uint32_t colour) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string text = "#";
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t byte = (colour >> shift) & 0xFFu;
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xFu];
  }
  return text;
}

}  // namespace bempo::look
