/*
 * Turns the game's colours into Qt colours. A textual colour is first converted to a colour word;
 * a word that stands for a system colour is looked up in the application's current palette, and
 * other words are split into their bytes.
 */
#include "qt/Colours.h"

#include <QApplication>
#include <QByteArray>
#include <QMetaEnum>
#include <QPalette>
#include <cassert>

#include "window/Look.h"
#include "window/RecordView.h"

namespace bempo {

namespace {

template <typename Enum>
Enum EnumValue(std::string_view key) {
  bool known = false;
  // keyToValue needs a terminated string, which a string_view doesn't promise.
  const QByteArray text(key.data(), static_cast<qsizetype>(key.size()));
  const int value = QMetaEnum::fromType<Enum>().keyToValue(text.constData(), &known);
  assert(known);
  return static_cast<Enum>(value);
}

// The desktop's colour nearest to a classic system colour.
QColor PaletteColour(const look::SystemColour& system) {
  return QApplication::palette().color(EnumValue<QPalette::ColorGroup>(system.PaletteGroup),
                                       EnumValue<QPalette::ColorRole>(system.PaletteRole));
}

}  // namespace

QColor ColourOf(std::uint32_t colour) {
  if (const auto system = look::SystemColourIndex(colour)) {
    return PaletteColour(look::kSystemColours[*system]);
  }
  // For example 0x00FF8040 gives red 64, green 128 and blue 255.
  return QColor(static_cast<int>(colour & 0xFFu), static_cast<int>((colour >> 8) & 0xFFu),
                static_cast<int>((colour >> 16) & 0xFFu));
}

QColor ColourOf(std::string_view shown) { return ColourOf(ColourWord(shown)); }

}  // namespace bempo
