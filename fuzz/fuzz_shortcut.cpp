// Any keys offered to the menu, with aa and mp enabled or not. Only the seven shortcuts of the
// menu are used up, each with exactly its own modifiers; a disabled aa or mp uses up its key and
// runs nothing. Every shortcut text reads back as its key.
//
// Input: chunks of three bytes: the record's flags, then the key's shortcut value (low byte
// first). Flag bit 0 enables aa, bit 1 mp; the others change fields the menu must not look at.
// The same key is also offered to a session, as every front end offers it, in the phase of a
// game that flag bits 0 and 1 pick: it must do exactly what choosing its item does (Alt+F4:
// what a close does), a key of no item nothing at all, and while a box is open (bit 2) no key
// reaches the menu. Bits 3 and 4 pick the answer to the code prompt, bits 5 to 7 the clock.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/Secrets.h"
#include "fuzz/FuzzSupport.h"
#include "support/FakeFrontEnd.h"
#include "window/MenuModel.h"
#include "window/Session.h"

namespace bempo::fuzz {
namespace {

struct Shortcut {
  std::uint16_t value;
  std::string_view item;
  Handler command;
  std::string_view text;
};

constexpr Shortcut kShortcuts[] = {
    {114, "aa", &aaClick, "F3"},
    {113, "mp", &mpClick, "F2"},
    {16449, "Aturan", &AturanClick, "Ctrl+A"},
    {16464, "InfoProgram", &InfoProgramClick, "Ctrl+P"},
    {16466, "InfoPemrogram", &InfoPemrogramClick, "Ctrl+R"},
    {16453, "Selesai", &SelesaiClick, "Ctrl+E"},
    {16496, "rhs", &rhsClick, "Ctrl+F1"},
};

// What choosing each item runs while it is enabled; the bar, the submenu and the separators
// run nothing.
struct ItemCommand {
  std::string_view item;
  Handler command;
};

constexpr ItemCommand kItems[] = {
    {"Bempo1", Handler{}},
    {"aa", &aaClick},
    {"mp", &mpClick},
    {"N2", Handler{}},
    {"Aturan", &AturanClick},
    {"Informasi", Handler{}},
    {"InfoProgram", &InfoProgramClick},
    {"InfoPemrogram", &InfoPemrogramClick},
    {"rhs", &rhsClick},
    {"N1", Handler{}},
    {"ut", &utClick},
    {"Selesai", &SelesaiClick},
};

TRUtamaState RecordFor(std::uint8_t flags) {
  TRUtamaState state;
  state.aa.Enabled = flags & 0x01;
  state.mp.Enabled = flags & 0x02;
  state.T1.Enabled = flags & 0x04;
  state.Aksi.Enabled = flags & 0x08;
  state.T2.Enabled = flags & 0x10;
  state.Tebakan.Enabled = flags & 0x20;
  state.Gaya.Enabled = flags & 0x40;
  if (flags & 0x80) {
    state.Aksi.Caption = "Reset";
    state.mp.Caption = "Re&set";
  }
  return state;
}

bool Disabled(const TRUtamaState& state, std::string_view item) {
  return (item == "aa" && !state.aa.Enabled) || (item == "mp" && !state.mp.Enabled);
}

// The shortcut value a text names: "Shift+", "Ctrl+", "Alt+" in that order, then a letter, a
// digit, or F and a number from 1 to 24.
std::optional<std::uint16_t> ParseShortcutText(std::string_view text) {
  std::uint16_t value = 0;
  for (const auto& [prefix, bit] : {std::pair<std::string_view, std::uint16_t>{"Shift+", 0x2000},
                                    {"Ctrl+", 0x4000},
                                    {"Alt+", 0x8000}}) {
    if (text.substr(0, prefix.size()) == prefix) {
      value |= bit;
      text.remove_prefix(prefix.size());
    }
  }
  if (text.size() == 1 &&
      ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= '0' && text[0] <= '9'))) {
    return value | static_cast<std::uint8_t>(text[0]);
  }
  if (text.size() >= 2 && text.size() <= 3 && text[0] == 'F') {
    int number = 0;
    for (const char c : text.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      number = number * 10 + (c - '0');
    }
    if (text[1] != '0' && number >= 1 && number <= 24) return value | (0x6F + number);
  }
  return std::nullopt;
}

// Keys a text can name: a letter, a digit or F1 to F24, with modifiers and nothing else.
bool Nameable(std::uint16_t value) {
  const unsigned key = value & 0xFF;
  const bool known =
      (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || (key >= 0x70 && key <= 0x87);
  return known && (value & 0x1F00) == 0;
}

void CheckKey(std::uint8_t flags, std::uint16_t value) {
  const TRUtamaState state = RecordFor(flags);
  const TRUtamaState before = state;
  const Shortcut* match = nullptr;
  for (const Shortcut& shortcut : kShortcuts) {
    if (shortcut.value == value) match = &shortcut;
  }

  const ShortcutOutcome outcome = OfferShortcut(state, value);
  const std::optional<std::size_t> found = FindShortcut(value);
  if (!match) {
    if (outcome.UsedUp || outcome.Command != Handler{} || found) {
      std::fprintf(stderr, "  key %u (0x%04X) flags 0x%02X\n", value, value, flags);
      Require(false, "a key that is no shortcut of the menu goes on to the control");
    }
  } else {
    const Handler expected = Disabled(state, match->item) ? Handler{} : match->command;
    if (!outcome.UsedUp || outcome.Command != expected) {
      std::fprintf(stderr, "  key %s flags 0x%02X: used up %d, ran %s, expected %s\n",
                   std::string(match->text).c_str(), flags, outcome.UsedUp,
                   outcome.Command ? "a handler" : "nothing",
                   expected ? match->item.data() : "nothing");
      Require(false, "a shortcut is used up and runs its item only while the item is enabled");
    }
    Require(found && kMenu[*found].Name == match->item, "a shortcut finds its own item");
    Require(ClickMenuItem(state, *found) == expected,
            "the found item's click runs what the shortcut runs");
    Require(ShortcutText(value) == match->text, "the shortcut text of each item is as shown");
  }
  Require(state == before, "offering a key changes nothing in the record");

  const std::string text = ShortcutText(value);
  for (const char c : text) Require(c > 0x20 && c < 0x7F, "a shortcut text is printable");
  std::string prefix;
  if (value & 0x2000) prefix += "Shift+";
  if (value & 0x4000) prefix += "Ctrl+";
  if (value & 0x8000) prefix += "Alt+";
  Require(text.substr(0, prefix.size()) == prefix,
          "the modifiers lead, in the order Shift Ctrl Alt");
  Require(text.size() <= prefix.size() + 3, "a key is named in at most three characters");
  if (Nameable(value)) {
    const std::optional<std::uint16_t> parsed = ParseShortcutText(text);
    if (parsed != value) {
      std::fprintf(stderr, "  key 0x%04X text '%s'\n", value, Printable(text).c_str());
      Require(false, "the text of a letter, digit or function key reads back as the key");
    }
  }

  for (std::size_t i = 0; i < kMenu.size(); ++i) {
    Require(kMenu[i].Name == kItems[i].item, "the menu holds its items in menu order");
    const Handler expected = Disabled(state, kItems[i].item) ? Handler{} : kItems[i].command;
    Require(ClickMenuItem(state, i) == expected, "a menu item's click runs only while enabled");
  }
}

// A session over the tests' front end, with its own clock and its prompt's answers.
struct Run {
  explicit Run(std::uint8_t flags)
      : session(frontEnd, "bempo", FuzzClock(test::kAfternoonMs, 1u + (flags >> 5))) {
    const std::optional<std::string> answers[] = {std::nullopt, "xxxxxx",
                                                  std::string(secret::kRevealCode),
                                                  std::string(secret::kMessageCode)};
    frontEnd.answers.assign(4, answers[(flags >> 3) & 3]);
    session.Created();
    session.Activated();
    // The phases in which aa and mp are enabled or not: no game, a secret drawn, a game, and
    // between games.
    const int phase = flags & 3;
    if (phase == 1) session.Clicked(Control::T1);
    if (phase >= 2) session.Clicked(Control::Aksi);
    if (phase == 3) session.Clicked(Control::Aksi);
    frontEnd.calls.clear();
    frontEnd.paints = 0;
  }

  test::FakeFrontEnd frontEnd;
  Session session;
};

void RequireSameRun(const Run& byKey, const Run& byMenu, const char* rule) {
  RequireRecord(byMenu.session.State(), byKey.session.State(), rule);
  RequireCalls(byMenu.frontEnd.calls, byKey.frontEnd.calls, rule);
  Require(byKey.session.Ended() == byMenu.session.Ended(), rule);
  RequireRecord(byKey.session.State(), byKey.frontEnd.painted, "the front end shows the record");
}

void CheckSession(std::uint8_t flags, std::uint16_t value) {
  Run byKey(flags);
  const TRUtamaState before = byKey.session.State();
  const ShortcutOutcome outcome = OfferShortcut(before, value);
  const bool menus = value == kCloseShortcut || outcome.UsedUp;
  Require(byKey.session.KeyBelongsToMenu(value) == menus,
          "a key belongs to the menu when it is an item's shortcut, or Alt+F4");

  if (flags & 0x04) {
    // Offered behind the reproach of a click on the bare panel, in any phase.
    bool refused = true;
    byKey.frontEnd.whileBoxOpen = [&](const Box&) {
      refused = refused && !byKey.session.KeyBelongsToMenu(value);
      refused = refused && !byKey.session.KeyOffered(value);
    };
    Run byMenu(flags);
    byKey.session.Clicked(Control::Tengah);
    byMenu.session.Clicked(Control::Tengah);
    Require(refused, "while a box is open no key reaches the menu");
    RequireSameRun(byKey, byMenu, "a key offered behind a box changes nothing");
    return;
  }

  const bool usedUp = byKey.session.KeyOffered(value);
  Require(usedUp == menus, "a key is used up exactly when it belongs to the menu");
  if (!menus) {
    RequireRecord(before, byKey.session.State(), "a key of no item changes nothing");
    Require(byKey.frontEnd.calls.empty() && byKey.frontEnd.paints == 0,
            "a key of no item reaches nothing");
    return;
  }
  Run byMenu(flags);
  if (value == kCloseShortcut) {
    Require(byMenu.session.CloseAsked(), "the window closes");
    RequireSameRun(byKey, byMenu, "Alt+F4 does what the close does");
    Require(byKey.session.Ended() && byKey.frontEnd.calls.back() == "end", "Alt+F4 ends the run");
    return;
  }
  const std::optional<std::size_t> item = FindShortcut(value);
  Require(item.has_value(), "a used-up key has its item");
  byMenu.session.MenuChosen(*item);
  RequireSameRun(byKey, byMenu, "a shortcut does what choosing its item does");
  if (!outcome.Command) {
    RequireRecord(before, byKey.session.State(), "a disabled item's key changes nothing");
  }
}

}  // namespace
}  // namespace bempo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bempo::fuzz;
  for (std::size_t at = 0; at + 3 <= size; at += 3) {
    CheckKey(data[at], static_cast<std::uint16_t>(data[at + 1] | data[at + 2] << 8));
    CheckSession(data[at], static_cast<std::uint16_t>(data[at + 1] | data[at + 2] << 8));
  }
  return 0;
}
