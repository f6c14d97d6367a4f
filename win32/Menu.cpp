// The menu bar, built from the menu model; each item's command ID comes from its place there.
#include "win32/Menu.h"

#include <string>
#include <vector>

namespace bempo::win32 {

// The window's control IDs give the menu 201 to 208, aa first and Selesai last.
static_assert(MenuCommandId(*MenuIndex("aa")) == 201);
static_assert(MenuCommandId(*MenuIndex("Selesai")) == 208);

// A single pass suffices only while a submenu stands in kMenu before the items that name it as
// Parent; otherwise its slot in lists is still null when they are appended.
HMENU BuildMenuBar() {
  HMENU bar = CreateMenu();
  std::vector<HMENU> lists(kMenu.size(), nullptr);
  for (std::size_t i = 0; i < kMenu.size(); ++i) {
    const MenuItem& item = kMenu[i];
    HMENU parent = item.Parent < 0 ? bar : lists[static_cast<std::size_t>(item.Parent)];
    bool holdsItems = false;
    // An item counts as a submenu when some other entry names its index as Parent.
    for (const MenuItem& other : kMenu) holdsItems = holdsItems || other.Parent == int(i);
    const std::string caption(item.Caption);
    if (holdsItems) {
      lists[i] = CreatePopupMenu();
      AppendMenuA(parent, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(lists[i]),
                  caption.c_str());
    } else if (caption == "-") {
      AppendMenuA(parent, MF_SEPARATOR, 0, nullptr);
    } else if (const auto id = MenuCommandId(i); id && item.Visible) {
      // Windows sets what follows the tab in a column of its own; the text alone triggers nothing.
      const std::string text =
          item.Shortcut ? caption + "\t" + ShortcutText(item.Shortcut) : caption;
      AppendMenuA(parent, MF_STRING, static_cast<UINT_PTR>(*id), text.c_str());
    }
  }
  return bar;
}

// An empty caption or enabled leaves that part of the item as it is.
void PaintMenuItem(HMENU menu, std::size_t item, const std::optional<std::string>& caption,
                   std::optional<bool> enabled) {
  const auto id = MenuCommandId(item);
  if (!id) return;
  const UINT command = static_cast<UINT>(*id);
  if (caption) {
    const std::string text =
        kMenu[item].Shortcut ? *caption + "\t" + ShortcutText(kMenu[item].Shortcut) : *caption;
    // Room for the terminator and one character beyond text, so that a longer caption is not cut
    // down to an equal one: for "abc" the buffer takes 5, and "abcd" reads back whole and differs.
    std::string shown(text.size() + 2, '\0');
    shown.resize(static_cast<std::size_t>(
        GetMenuStringA(menu, command, shown.data(), int(shown.size()), MF_BYCOMMAND)));
    if (shown != text) {
      MENUITEMINFOA info{};
      info.cbSize = sizeof info;
      info.fMask = MIIM_STRING;
      info.dwTypeData = const_cast<char*>(text.c_str());
      SetMenuItemInfoA(menu, command, FALSE, &info);
    }
  }
  const bool greyed = GetMenuState(menu, command, MF_BYCOMMAND) & MF_GRAYED;
  // The two flags have opposite senses, so equal values mean a change is due: greyed and wanted
  // enabled, or not greyed and wanted disabled.
  if (enabled && greyed == *enabled) {
    EnableMenuItem(menu, command, MF_BYCOMMAND | (*enabled ? MF_ENABLED : MF_GRAYED));
  }
}

}  // namespace bempo::win32
