#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/TRUtamaState.h"

namespace bempo {

// One field of the record as the window shows it: the control's name, its property, and the
// value as text. Flags are "1" or "0"; a colour is "#rrggbb", or a system colour's name from
// the look (window/Look.h: "ButtonFace"); the score list gives one "Items" row a line.
struct ShownField {
  std::string_view Control;
  std::string_view Property;
  std::string Value;
  bool operator==(const ShownField&) const = default;
};

// Every field of the record in the window's order, then what a screen reader hears beside the
// captions ("AccessibleName" rows): the header with its meaning during a game, each secret
// digit once shown (nothing while hidden), each result with its caption, the score list. Last
// what a screen reader is told once, when it appears ("Announcement" rows, each front end
// raising a row's value when it changes to a text, after any box open then has closed): the
// last guess with its results (on the results' group "Hasil"), and the secret once all four
// digits are shown (on the panel "Tengah" that holds them).
std::vector<ShownField> ShownFields(const TRUtamaState& state);

// A colour as a field shows it, read back as a colour word: "#rrggbb" as red, green and blue
// in the low three bytes, a system colour's name as its index with the top bit set. Anything
// else reads as the look's fallback system colour. Each front end maps the word to its own.
std::uint32_t ColourWord(std::string_view shown);

// The captions of the three results, as the layout has them.
inline constexpr std::string_view kAngkaBenarCaption = "Angka Benar";
inline constexpr std::string_view kPosisiBenarCaption = "Posisi Benar";
inline constexpr std::string_view kTebakanKeCaption = "Tebakan ke";

}  // namespace bempo
