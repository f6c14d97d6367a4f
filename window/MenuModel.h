#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Game.h"
#include "core/TRUtamaState.h"
#include "core/WindowServices.h"
#include "window/Handlers.h"
#include "window/Shell.h"

namespace bempo {

// An event's handler; what choosing a menu item runs. The bar item, the submenu and the
// separators run nothing (nullptr).
using Handler = void (*)(TRUtamaState&, WindowServices&);

// A shortcut value: the virtual-key code in the low byte, plus these for the modifiers held.
inline constexpr std::uint16_t kShift = 0x2000;
inline constexpr std::uint16_t kCtrl = 0x4000;
inline constexpr std::uint16_t kAlt = 0x8000;
inline constexpr std::uint16_t kVkF1 = 0x70;

struct MenuItem {
  std::string_view Name;
  std::string_view Caption;  // "&" marks the access key; "-" alone is a separator
  std::uint16_t Shortcut;    // 0: none
  bool Visible;
  int Parent;  // index of the item whose list holds this one; -1 for the bar
  Handler Command;
};

// The menu in menu order, each item before the items of its submenu. The captions of mp
// change with the game (mp.Caption); the one here is only its first.
inline constexpr std::array<MenuItem, 12> kMenu{{
    {"Bempo1", "&Bempo", 0, true, -1, nullptr},
    {"aa", "A&cak Angka", 114, true, 0, &aaClick},
    {"mp", "&Mulai", 113, true, 0, &mpClick},
    {"N2", "-", 0, true, 0, nullptr},
    {"Aturan", "&Aturan main", kCtrl | 'A', true, 0, &AturanClick},
    {"Informasi", "&Informasi", 0, true, 0, nullptr},
    {"InfoProgram", "Tentang &Program", kCtrl | 'P', true, 5, &InfoProgramClick},
    {"InfoPemrogram", "Tentang Pemrog&ram", kCtrl | 'R', true, 5, &InfoPemrogramClick},
    {"rhs", "Kode Curang", kCtrl | kVkF1, false, 5, &rhsClick},
    {"N1", "-", 0, true, 0, nullptr},
    {"ut", "Terima kasih !", 0, true, 0, &utClick},
    {"Selesai", "S&elesai", kCtrl | 'E', true, 0, &SelesaiClick},
}};

// Index in kMenu of the item with that name; the names are the game's own.
constexpr std::optional<std::size_t> MenuIndex(std::string_view name) {
  for (std::size_t i = 0; i < kMenu.size(); ++i) {
    if (kMenu[i].Name == name) return i;
  }
  return std::nullopt;
}

// The two items that are ever disabled; their flags live in the record.
inline constexpr std::size_t kAaItem = *MenuIndex("aa");
inline constexpr std::size_t kMpItem = *MenuIndex("mp");

bool MenuItemEnabled(const TRUtamaState& state, std::size_t index);

// The first item, visible or not, with exactly this shortcut.
std::optional<std::size_t> FindShortcut(std::uint16_t shortcut);

struct ShortcutOutcome {
  bool UsedUp = false;  // the key matched an item and goes no further
  Handler Command = nullptr;
};

// Offers a key to the menu: the walk from the bar down to the matching item stops at the
// first disabled item, so a disabled item uses up its key and runs nothing.
ShortcutOutcome OfferShortcut(const TRUtamaState& state, std::uint16_t shortcut);

// A menu item's click action: runs only while the item is enabled.
Handler ClickMenuItem(const TRUtamaState& state, std::size_t index);

// "Shift+", "Ctrl+", "Alt+" in that order, then the key: a letter, or F and its number.
std::string ShortcutText(std::uint16_t shortcut);

// Alt+F4: without a window manager it reaches the program itself, and closes the window.
inline constexpr std::uint16_t kCloseShortcut = kAlt | (kVkF1 + 3);

}  // namespace bempo
