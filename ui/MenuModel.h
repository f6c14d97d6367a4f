#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/TRUtamaState.h"

namespace bempo {

// What choosing a menu item runs.
enum class MenuCommand {
  None,  // the bar item, the submenu and the separators run nothing
  aaClick,
  mpClick,
  AturanClick,
  InfoProgramClick,
  InfoPemrogramClick,
  rhsClick,
  utClick,
  SelesaiClick,
};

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
  MenuCommand Command;
};

// The menu in menu order, each item before the items of its submenu. The captions of mp
// change with the game (mp.Caption); the one here is only its first.
inline constexpr std::array<MenuItem, 12> kMenu{{
    {"Bempo1", "&Bempo", 0, true, -1, MenuCommand::None},
    {"aa", "A&cak Angka", 114, true, 0, MenuCommand::aaClick},
    {"mp", "&Mulai", 113, true, 0, MenuCommand::mpClick},
    {"N2", "-", 0, true, 0, MenuCommand::None},
    {"Aturan", "&Aturan main", kCtrl | 'A', true, 0, MenuCommand::AturanClick},
    {"Informasi", "&Informasi", 0, true, 0, MenuCommand::None},
    {"InfoProgram", "Tentang &Program", kCtrl | 'P', true, 5, MenuCommand::InfoProgramClick},
    {"InfoPemrogram", "Tentang Pemrog&ram", kCtrl | 'R', true, 5, MenuCommand::InfoPemrogramClick},
    {"rhs", "Kode Curang", kCtrl | kVkF1, false, 5, MenuCommand::rhsClick},
    {"N1", "-", 0, true, 0, MenuCommand::None},
    {"ut", "Terima kasih !", 0, true, 0, MenuCommand::utClick},
    {"Selesai", "S&elesai", kCtrl | 'E', true, 0, MenuCommand::SelesaiClick},
}};

// Index in kMenu of the item with that name; the names are the game's own.
std::optional<std::size_t> MenuIndex(std::string_view name);

// Only aa and mp are ever disabled; their flags live in the record.
bool MenuItemEnabled(const TRUtamaState& state, std::size_t index);

// The first item, visible or not, with exactly this shortcut.
std::optional<std::size_t> FindShortcut(std::uint16_t shortcut);

struct ShortcutOutcome {
  bool UsedUp = false;  // the key matched an item and goes no further
  MenuCommand Command = MenuCommand::None;
};

// Offers a key to the menu: the walk from the bar down to the matching item stops at the
// first disabled item, so a disabled item uses up its key and runs nothing.
ShortcutOutcome OfferShortcut(const TRUtamaState& state, std::uint16_t shortcut);

// A menu item's click action: runs only while the item is enabled.
MenuCommand ClickMenuItem(const TRUtamaState& state, std::size_t index);

// "Shift+", "Ctrl+", "Alt+" in that order, then the key: a letter, or F and its number.
std::string ShortcutText(std::uint16_t shortcut);

}  // namespace bempo
