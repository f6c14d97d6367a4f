/*
 * Checks the menu table and two ways into it: a key offered as a shortcut and a click on an item
 * by its index. Both take the record, because whether an item is enabled changes during play, and
 * both hand back a handler instead of running it. An empty handler means that nothing is to run.
 */
#include <gtest/gtest.h>

#include "core/Game.h"
#include "support/FakeWindow.h"
#include "support/Record.h"
#include "window/MenuModel.h"

namespace bempo {
namespace {

constexpr std::uint16_t kF2 = kVkF1 + 1;
constexpr std::uint16_t kF3 = kVkF1 + 2;

TEST(Menu, ShortcutValuesAndTexts) {
  struct Row {
    const char* item;
    std::uint16_t value;
    const char* text;
  };
  // A shortcut is one number, the key code plus its modifiers. Ctrl adds 16384, so Ctrl+A is 16384
  // + 65 = 16449 and Ctrl+F1 is 16384 + 112 = 16496.
  const Row rows[] = {
      {"aa", 114, "F3"},
      {"mp", 113, "F2"},
      {"Aturan", 16449, "Ctrl+A"},
      {"InfoProgram", 16464, "Ctrl+P"},
      {"InfoPemrogram", 16466, "Ctrl+R"},
      {"Selesai", 16453, "Ctrl+E"},
      {"rhs", 16496, "Ctrl+F1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.item);
    const auto index = MenuIndex(row.item);
    ASSERT_TRUE(index);
    EXPECT_EQ(kMenu[*index].Shortcut, row.value);
    // Looking the value up must lead back to the same item, which fails if two of these items
    // share a shortcut.
    EXPECT_EQ(FindShortcut(row.value), index);
    EXPECT_EQ(ShortcutText(row.value), row.text);
  }
  EXPECT_EQ(ShortcutText(kShift | kCtrl | kAlt | 'Z'), "Shift+Ctrl+Alt+Z");
  EXPECT_EQ(ShortcutText(kVkF1 + 11), "F12");
}

TEST(Menu, OfferShortcutWalksDownAndStopsAtADisabledItem) {
  struct Row {
    const char* name;
    bool aaEnabled, mpEnabled;
    std::uint16_t key;
    bool usedUp;
    Handler command;
  };
  // UsedUp and Command are separate answers: a disabled item swallows its key without a command,
  // while an unmatched key is left unused. Modifiers have to match exactly, so Shift+F2 is not F2.
  // Being invisible does not stop rhs from answering.
  const Row rows[] = {
      {"F3 draws", true, true, kF3, true, &aaClick},
      {"F3 with aa disabled is used up", false, true, kF3, true, Handler{}},
      {"F2 with mp disabled is used up", true, false, kF2, true, Handler{}},
      {"F2 starts", true, true, kF2, true, &mpClick},
      {"Ctrl+F1 reaches the invisible item", false, false, kCtrl | kVkF1, true, &rhsClick},
      {"Ctrl+P in the submenu", true, true, kCtrl | 'P', true, &InfoProgramClick},
      {"Ctrl+E", true, true, kCtrl | 'E', true, &SelesaiClick},
      {"Shift+F2 matches nothing", true, true, kShift | kF2, false, Handler{}},
      {"Ctrl+Shift+A matches nothing", true, true, kShift | kCtrl | 'A', false, Handler{}},
      {"Alt+F3 matches nothing", true, true, kAlt | kF3, false, Handler{}},
      {"plain A types", true, true, 'A', false, Handler{}},
      {"no key", true, true, 0, false, Handler{}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TRUtamaState state;
    state.aa.Enabled = row.aaEnabled;
    state.mp.Enabled = row.mpEnabled;
    const ShortcutOutcome outcome = OfferShortcut(state, row.key);
    EXPECT_EQ(outcome.UsedUp, row.usedUp);
    EXPECT_EQ(outcome.Command, row.command);
  }
}

TEST(Menu, ItemsAndClickActions) {
  // The submenu holds two visible items; rhs is in it but never shown.
  int visibleInSubmenu = 0;
  const auto informasi = *MenuIndex("Informasi");
  for (const MenuItem& item : kMenu) {
    if (item.Parent == static_cast<int>(informasi) && item.Visible) ++visibleInSubmenu;
  }
  EXPECT_EQ(visibleInSubmenu, 2);
  EXPECT_FALSE(kMenu[*MenuIndex("rhs")].Visible);

  TRUtamaState state;
  test::FakeWindow window;
  AksiClick(state, window);  // a running game: aa disabled, mp enabled
  EXPECT_EQ(ClickMenuItem(state, *MenuIndex("aa")), Handler{});
  EXPECT_EQ(ClickMenuItem(state, *MenuIndex("mp")), &mpClick);
  EXPECT_EQ(ClickMenuItem(state, *MenuIndex("ut")), &utClick);
}

}  // namespace
}  // namespace bempo
