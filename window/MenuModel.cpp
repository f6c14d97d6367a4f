/*
 * Works out what a click or a key does in the menu, from the fixed table kMenu and the two enabled
 * flags in the record. A key is matched to an item, and that item's ancestors are then checked
 * too. No handler runs here: the caller gets a pointer, null when nothing is to run.
 */
#include "window/MenuModel.h"

#include <cassert>

namespace bempo {

bool MenuItemEnabled(const TRUtamaState& state, std::size_t index) {
  assert(index < kMenu.size());
  if (index == kAaItem) return state.aa.Enabled;
  if (index == kMpItem) return state.mp.Enabled;
  return true;
}

std::optional<std::size_t> FindShortcut(std::uint16_t shortcut) {
  // Items without a shortcut store 0, so a 0 let through would match the bar item.
  if (shortcut == 0) return std::nullopt;
  for (std::size_t i = 0; i < kMenu.size(); ++i) {
    if (kMenu[i].Shortcut == shortcut) return i;
  }
  return std::nullopt;
}

Handler ClickMenuItem(const TRUtamaState& state, std::size_t index) {
  assert(index < kMenu.size());
  return MenuItemEnabled(state, index) ? kMenu[index].Command : nullptr;
}

ShortcutOutcome OfferShortcut(const TRUtamaState& state, std::uint16_t shortcut) {
  const auto found = FindShortcut(shortcut);
  if (!found) return {};
  // Every item on the way down must be enabled, the found one included.
  for (int i = static_cast<int>(*found); i >= 0; i = kMenu[static_cast<std::size_t>(i)].Parent) {
    assert(kMenu[static_cast<std::size_t>(i)].Parent < i);  // parents come first: the walk ends
    if (!MenuItemEnabled(state, static_cast<std::size_t>(i))) return {true, nullptr};
  }
  return {true, kMenu[*found].Command};
}

std::string ShortcutText(std::uint16_t shortcut) {
  std::string text;
  if (shortcut & kShift) text += "Shift+";
  if (shortcut & kCtrl) text += "Ctrl+";
  if (shortcut & kAlt) text += "Alt+";
  const unsigned key = shortcut & 0xFFu;
  if (key >= 'A' && key <= 'Z') {
    text += static_cast<char>(key);
  } else if (key >= '0' && key <= '9') {
    text += static_cast<char>(key);
  } else if (key >= kVkF1 && key < kVkF1 + 24) {
    // For 114 (0x72) this gives 0x72 - 0x70 + 1 = 3, so "F3".
    text += "F" + std::to_string(key - kVkF1 + 1);
  }
  return text;
}

}  // namespace bempo
