// Any keys offered to the menu, with aa and mp enabled or not. Only the seven shortcuts of the
// menu are used up, each with exactly its own modifiers; a disabled aa or mp uses up its key and
// runs nothing. Every shortcut text reads back as its key.
//
// Input: chunks of three bytes: the record's flags, then the key's shortcut value (low byte
// first). Flag bit 0 enables aa, bit 1 mp; the others change fields the menu must not look at.
// The same two bytes also make a key as the toolkit reports it, which must translate into the
// shortcut value that names it: the low byte picks the key, the high byte the modifiers held.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "fuzz/FuzzSupport.h"
#include "window/MenuModel.h"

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

// The toolkit's key: below 128 a character code, from 128 on its special keys, among them F1
// to F24; the modifiers are bits 0 to 3 of the high byte.
void CheckTranslation(std::uint8_t keyByte, std::uint8_t modifierByte) {
  KeyPress press;
  press.Key = keyByte < 128 ? keyByte : 0x01000000 + (keyByte - 128);
  press.Shift = modifierByte & 1;
  press.Ctrl = modifierByte & 2;
  press.Alt = modifierByte & 4;
  press.Meta = modifierByte & 8;
  const std::uint16_t value = ShortcutValue(press);

  const bool letter = press.Key >= 'A' && press.Key <= 'Z';
  const bool digit = press.Key >= '0' && press.Key <= '9';
  const bool function = press.Key >= kKeyF1 && press.Key < kKeyF1 + 24;
  if (press.Meta || !(letter || digit || function)) {
    Require(value == 0, "a key the menu cannot have translates to no shortcut");
    return;
  }
  std::string name;
  if (press.Shift) name += "Shift+";
  if (press.Ctrl) name += "Ctrl+";
  if (press.Alt) name += "Alt+";
  name += function ? "F" + std::to_string(press.Key - kKeyF1 + 1)
                   : std::string(1, static_cast<char>(press.Key));
  if (ShortcutText(value) != name) {
    std::fprintf(stderr, "  key 0x%08X modifiers 0x%X: value 0x%04X reads '%s', not '%s'\n",
                 static_cast<unsigned>(press.Key), modifierByte & 0xF, value,
                 Printable(ShortcutText(value)).c_str(), name.c_str());
    Require(false, "a key translates to the shortcut value whose text names it");
  }
  Require(ParseShortcutText(name) == value, "the translated value reads back from its name");
}

}  // namespace
}  // namespace bempo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bempo::fuzz;
  for (std::size_t at = 0; at + 3 <= size; at += 3) {
    CheckKey(data[at], static_cast<std::uint16_t>(data[at + 1] | data[at + 2] << 8));
    CheckTranslation(data[at + 1], data[at + 2]);
  }
  return 0;
}
