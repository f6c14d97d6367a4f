/*
 * Checks the menu table kMenu and the functions that search it. MenuIndex finds an item by name
 * and FindShortcut by key; both give an optional index into the table, which is also what
 * MenuItemEnabled and ClickMenuItem take. Those two and OfferShortcut also read a TRUtamaState
 * record, because whether aa and mp may run is kept there and not in the table. Handlers found
 * through the menu are compared here, not called, so no test depends on what a menu command does.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <optional>

#include "core/Game.h"
#include "support/FakeWindow.h"
#include "support/Record.h"
#include "window/MenuModel.h"

namespace bempo {
namespace {

// F1 is key code 112, so these are 113 and 114, the plain numbers that stand in the tables below.
constexpr std::uint16_t kF2 = kVkF1 + 1;
constexpr std::uint16_t kF3 = kVkF1 + 2;

TEST(Menu, ShortcutValuesAndTexts) {
  struct Row {
    const char* item;
    std::uint16_t value;
    const char* text;
  };
  // A shortcut is a key code plus modifier bits. Ctrl adds 16384, so Ctrl+A is 16384 + 65 = 16449
  // and Ctrl+F1 is 16384 + 112 = 16496.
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
    // Must be an ASSERT: the next line dereferences the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(index);
    EXPECT_EQ(kMenu[*index].Shortcut, row.value);
    EXPECT_EQ(FindShortcut(row.value), index);
    EXPECT_EQ(ShortcutText(row.value), row.text);
  }
  // The modifiers are written in a fixed order, Shift, Ctrl, Alt, then the key. The next check
  // takes the function keys up to F12, code 112 + 11 = 123.
  EXPECT_EQ(ShortcutText(kShift | kCtrl | kAlt | 'Z'), "Shift+Ctrl+Alt+Z");
  EXPECT_EQ(ShortcutText(kVkF1 + 11), "F12");
}

// The menu in menu order: each item's caption, the item whose list holds it, its shortcut, whether
// it shows, and what choosing it runs.
TEST(Menu, TheMenuInItsOrder) {
  struct Row {
    const char* name;
    const char* caption;
    const char* parent;  // nullptr: the bar
    std::uint16_t shortcut;
    bool visible;
    Handler command;
  };
  const Row rows[] = {
      {"Bempo1", "&Bempo", nullptr, 0, true, Handler{}},
      {"aa", "A&cak Angka", "Bempo1", 114, true, &aaClick},
      {"mp", "&Mulai", "Bempo1", 113, true, &mpClick},
      {"N2", "-", "Bempo1", 0, true, Handler{}},
      {"Aturan", "&Aturan main", "Bempo1", 16449, true, &AturanClick},
      {"Informasi", "&Informasi", "Bempo1", 0, true, Handler{}},
      {"InfoProgram", "Tentang &Program", "Informasi", 16464, true, &InfoProgramClick},
      {"InfoPemrogram", "Tentang Pemrog&ram", "Informasi", 16466, true, &InfoPemrogramClick},
      {"rhs", "Kode Curang", "Informasi", 16496, false, &rhsClick},
      {"N1", "-", "Bempo1", 0, true, Handler{}},
      {"ut", "Terima kasih !", "Bempo1", 0, true, &utClick},
      {"Selesai", "S&elesai", "Bempo1", 16453, true, &SelesaiClick},
  };
  // Stops the test when the sizes differ, since the loop counts by kMenu and would read past the
  // end of rows if the menu were longer.
  ASSERT_EQ(kMenu.size(), std::size(rows));
  // Only aa and mp are ever disabled, and their flags are the record's.
  TRUtamaState state;
  state.aa.Enabled = false;
  state.mp.Enabled = false;
  for (std::size_t i = 0; i < kMenu.size(); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.name);
    const MenuItem& item = kMenu[i];
    EXPECT_EQ(item.Name, row.name);
    // Also keeps the names unique: MenuIndex gives one index for a name, so the check would fail
    // at one of two items that shared it.
    EXPECT_EQ(MenuIndex(row.name), i);
    EXPECT_EQ(item.Caption, row.caption);
    // Parent is an index into kMenu, with -1 for the bar. Informasi is item 5, so rhs must have
    // Parent 5. Moving items in the table therefore means renumbering the parents.
    EXPECT_EQ(item.Parent, row.parent ? static_cast<int>(*MenuIndex(row.parent)) : -1);
    EXPECT_EQ(item.Shortcut, row.shortcut);
    EXPECT_EQ(item.Visible, row.visible);
    EXPECT_EQ(item.Command, row.command);
    const bool everDisabled = item.Name == "aa" || item.Name == "mp";
    EXPECT_EQ(MenuItemEnabled(state, i), !everDisabled);
    EXPECT_TRUE(MenuItemEnabled(TRUtamaState{}, i));
  }
  EXPECT_EQ(MenuIndex("Anim"), std::nullopt);
}

// Alt+F4, the window's close: Alt and the key F4, whose code follows F3's 114.
TEST(Menu, AltF4IsTheClose) {
  EXPECT_EQ(kCloseShortcut, 0x8000 + 115);
  EXPECT_EQ(ShortcutText(kCloseShortcut), "Alt+F4");
  EXPECT_EQ(FindShortcut(kCloseShortcut), std::nullopt);  // no menu item has it
}

TEST(Menu, OfferShortcutWalksDownAndStopsAtADisabledItem) {
  // The two results are separate. A used-up key with an empty command has met a disabled item; a
  // key not used up has matched nothing and is left for typing.
  struct Row {
    const char* name;
    bool aaEnabled, mpEnabled;
    std::uint16_t key;
    bool usedUp;
    Handler command;
  };
  // The whole word must match, so Shift+F2 does not find F2's 113. The key 0 needs its own row
  // because items without a shortcut store 0, and a bare comparison would match Bempo1.
  const Row rows[] = {
      {"F3 draws", true, true, kF3, true, &aaClick},
      {"F3 with aa disabled is used up", false, true, kF3, true, Handler{}},
      {"F2 with mp disabled is used up", true, false, kF2, true, Handler{}},
      {"F2 starts", true, true, kF2, true, &mpClick},
      // In a running game aa is disabled; the items beside it still run.
      {"F2 resets while aa is disabled", false, true, kF2, true, &mpClick},
      {"Ctrl+A with aa and mp disabled", false, false, kCtrl | 'A', true, &AturanClick},
      {"Ctrl+R with aa and mp disabled", false, false, kCtrl | 'R', true, &InfoPemrogramClick},
      {"Ctrl+E with aa and mp disabled", false, false, kCtrl | 'E', true, &SelesaiClick},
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
  // The index is compared with Parent below, so the count covers Informasi's direct children and
  // leaves out Informasi itself.
  const auto informasi = *MenuIndex("Informasi");
  for (const MenuItem& item : kMenu) {
    if (item.Parent == static_cast<int>(informasi) && item.Visible) ++visibleInSubmenu;
  }
  EXPECT_EQ(visibleInSubmenu, 2);
  EXPECT_FALSE(kMenu[*MenuIndex("rhs")].Visible);

  TRUtamaState state;
  test::FakeWindow window;
  AksiClick(state, window);  // a running game: aa disabled, mp enabled
  // A click obeys the same flags as a key: the disabled aa gives an empty handler, while mp and ut
  // still give theirs.
  EXPECT_EQ(ClickMenuItem(state, *MenuIndex("aa")), Handler{});
  EXPECT_EQ(ClickMenuItem(state, *MenuIndex("mp")), &mpClick);
  EXPECT_EQ(ClickMenuItem(state, *MenuIndex("ut")), &utClick);
}

}  // namespace
}  // namespace bempo
