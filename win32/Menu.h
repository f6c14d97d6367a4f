// The menu bar: built from the menu model, each item's command ID taken from its place there,
// and its items painted as the record wants them.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>

#include "window/MenuModel.h"

// The command IDs: each item that runs a handler takes kFirstMenuCommand plus the
// number of such items before it in kMenu, so aa is 201 and Selesai 208. The bar item, the
// submenu and the separators have none.
namespace bempo::win32 {

inline constexpr int kFirstMenuCommand = 201;

constexpr std::optional<int> MenuCommandId(std::size_t item) {
  if (item >= kMenu.size() || !kMenu[item].Command) return std::nullopt;
  int id = kFirstMenuCommand;
  for (std::size_t i = 0; i < item; ++i) {
    if (kMenu[i].Command) ++id;
  }
  return id;
}

// The item in kMenu that a command ID stands for, if any.
constexpr std::optional<std::size_t> MenuItemOfCommand(int id) {
  for (std::size_t i = 0; i < kMenu.size(); ++i) {
    if (MenuCommandId(i) == id) return i;
  }
  return std::nullopt;
}

// The menu bar from kMenu: captions with the shortcut after a tab, the hidden item left out.
HMENU BuildMenuBar();

// Gives an item of the bar the caption and state the record wants, touching only what differs.
void PaintMenuItem(HMENU bar, std::size_t item, const std::optional<std::string>& caption,
                   std::optional<bool> enabled);

}  // namespace bempo::win32
