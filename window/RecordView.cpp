/*
 * Turns the game record into a flat list of control, property and text, so that a front end can
 * paint without knowing the record's structure. ShownFields builds the whole list anew on each
 * call, and the helpers above it word the colours, the screen reader names and the announcements.
 * Nothing is remembered between calls, so telling what has changed is left to the caller.
 * ColourWord goes the other way, from a colour's text back to its number.
 */
#include "window/RecordView.h"

#include <algorithm>
#include <array>

#include "core/Messages.h"
#include "window/Look.h"

namespace bempo {

namespace {

// MainWindow::Paint takes exactly "1" as true and any other text as false.
std::string Flag(bool value) { return value ? "1" : "0"; }

// A word with the top bit set becomes a name, so 0x8000000F gives "ButtonFace"; 0x00FF00FF gives
// "#ff00ff". An index beyond the table comes out as "WindowText", so its number is lost.
std::string ColourText(std::uint32_t colour) {
  if (const auto system = look::SystemColourIndex(colour)) {
    return std::string(look::kSystemColours[*system].Name);
  }
  return look::HexColour(colour);
}

// During a game the header holds the count of guesses.
bool IsCount(const std::string& caption) {
  // The test for empty is needed because all_of is true of an empty range.
  return !caption.empty() &&
         std::all_of(caption.begin(), caption.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A hidden digit yields an empty name, which keeps the secret from a reader and also tells
// SecretAnnouncement to stay silent. The text must contain both "%1" and "%2": find would
// otherwise return npos and replace would throw.
std::string SecretDigitName(const DigitLabelFields& digit, int number) {
  if (!digit.Visible) return "";
  std::string name(text::kSecretDigitName);
  name.replace(name.find("%1"), 2, std::to_string(number));
  name.replace(name.find("%2"), 2, digit.Caption);
  return name;
}

std::string ResultName(std::string_view caption, const std::string& value) {
  return std::string(caption) + ": " + value;
}

// The last guess and its results, as the newest score line holds them ("01 - 1239 - 3 - 1"):
// "Tebakan ke 1: 1239, Angka Benar: 3, Posisi Benar: 1". Nothing before the first guess.
std::string GuessAnnouncement(const TRUtamaState& s) {
  // Only the guess itself is cut from the line; its number and results come from the captions, so
  // those must already belong to the same guess when the record is painted.
  if (s.SkorList.Items.empty()) return "";
  const std::string& line = s.SkorList.Items.back();
  constexpr std::string_view kSeparator = " - ";
  const std::size_t first = line.find(kSeparator);
  const std::size_t second =
      first == std::string::npos ? first : line.find(kSeparator, first + kSeparator.size());
  // In "01 - 1239 - 3 - 1" the separators start at 2 and 9, so four characters are taken from
  // position 5: "1239". A line with fewer than two separators is spoken whole.
  const std::string guess =
      second == std::string::npos
          ? line
          : line.substr(first + kSeparator.size(), second - first - kSeparator.size());
  return std::string(kTebakanKeCaption) + " " + s.TebakanKe.Caption + ": " + guess + ", " +
         ResultName(kAngkaBenarCaption, s.AngkaBenar.Caption) + ", " +
         ResultName(kPosisiBenarCaption, s.PosisiBenar.Caption);
}

// The secret once shown, its four digits in one: nothing while any is hidden.
std::string SecretAnnouncement(const TRUtamaState& s) {
  const std::array<const DigitLabelFields*, 4> digits{&s.D1, &s.D2, &s.D3, &s.D4};
  std::string said;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const std::string name = SecretDigitName(*digits[i], static_cast<int>(i) + 1);
    if (name.empty()) return "";
    said += (i ? ", " : "") + name;
  }
  return said;
}

}  // namespace

// Hex digits of either case are accepted. A malformed "#" text falls through to the names, and an
// unknown name gives the fallback, 0x80000008.
std::uint32_t ColourWord(std::string_view shown) {
  constexpr std::uint32_t kSystem = 0x80000000u;
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if (shown.size() == 7 && shown[0] == '#' &&
      std::all_of(shown.begin() + 1, shown.end(), [&](char c) { return digit(c) >= 0; })) {
    std::uint32_t colour = 0;
    for (int byte = 0; byte < 3; ++byte) {
      const auto value =
          static_cast<std::uint32_t>(digit(shown[1 + 2 * byte]) * 16 + digit(shown[2 + 2 * byte]));
      // Red comes first in the text but sits in the lowest byte: "#0000ff" becomes 0x00FF0000.
      colour |= value << (8 * byte);
    }
    return colour;
  }
  for (std::size_t i = 0; i < look::kSystemColours.size(); ++i) {
    if (look::kSystemColours[i].Name == shown) return kSystem | static_cast<std::uint32_t>(i);
  }
  return kSystem | static_cast<std::uint32_t>(look::kFallbackSystemColour);
}

std::vector<ShownField> ShownFields(const TRUtamaState& s) {
  // A digit's caption is listed even while it is hidden, so a front end must heed Visible too;
  // MainWindow::Paint writes an empty text then.
  std::vector<ShownField> fields{
      {"RUtama", "Caption", s.RUtama.Caption},
      {"RUtama", "Color", ColourText(s.RUtama.Color)},
      {"Atas", "Caption", s.Atas.Caption},
      {"D1", "Caption", s.D1.Caption},
      {"D1", "Visible", Flag(s.D1.Visible)},
      {"D2", "Caption", s.D2.Caption},
      {"D2", "Visible", Flag(s.D2.Visible)},
      {"D3", "Caption", s.D3.Caption},
      {"D3", "Visible", Flag(s.D3.Visible)},
      {"D4", "Caption", s.D4.Caption},
      {"D4", "Visible", Flag(s.D4.Visible)},
      {"T1", "Enabled", Flag(s.T1.Enabled)},
      {"aa", "Enabled", Flag(s.aa.Enabled)},
      {"Aksi", "Caption", s.Aksi.Caption},
      {"Aksi", "Enabled", Flag(s.Aksi.Enabled)},
      {"mp", "Caption", s.mp.Caption},
      {"mp", "Enabled", Flag(s.mp.Enabled)},
      {"T2", "Enabled", Flag(s.T2.Enabled)},
      {"Tebakan", "Text", s.Tebakan.Text},
      {"Tebakan", "Enabled", Flag(s.Tebakan.Enabled)},
      {"Gaya", "ItemIndex", std::to_string(s.Gaya.ItemIndex)},
      {"Gaya", "Enabled", Flag(s.Gaya.Enabled)},
      {"TebakanKe", "Caption", s.TebakanKe.Caption},
      {"AngkaBenar", "Caption", s.AngkaBenar.Caption},
      {"PosisiBenar", "Caption", s.PosisiBenar.Caption},
  };
  // One field per line, in order, since Paint appends them. An empty list adds no field, which is
  // why Paint makes an entry for each list control beforehand.
  for (const std::string& line : s.SkorList.Items) fields.push_back({"SkorList", "Items", line});
  fields.push_back({"Bawah", "Font.Color", ColourText(s.Bawah.Font.Color)});
  // What a screen reader hears beside the captions.
  fields.push_back({"Atas", "AccessibleName",
                    IsCount(s.Atas.Caption) ? std::string(text::kGuessCountName) + s.Atas.Caption
                                            : s.Atas.Caption});
  fields.push_back({"D1", "AccessibleName", SecretDigitName(s.D1, 1)});
  fields.push_back({"D2", "AccessibleName", SecretDigitName(s.D2, 2)});
  fields.push_back({"D3", "AccessibleName", SecretDigitName(s.D3, 3)});
  fields.push_back({"D4", "AccessibleName", SecretDigitName(s.D4, 4)});
  fields.push_back(
      {"AngkaBenar", "AccessibleName", ResultName(kAngkaBenarCaption, s.AngkaBenar.Caption)});
  fields.push_back(
      {"PosisiBenar", "AccessibleName", ResultName(kPosisiBenarCaption, s.PosisiBenar.Caption)});
  fields.push_back(
      {"TebakanKe", "AccessibleName", ResultName(kTebakanKeCaption, s.TebakanKe.Caption)});
  fields.push_back({"SkorList", "AccessibleName", std::string(text::kScoreListName)});
  // Both announcements are listed on every call, with an empty value while there is nothing to
  // say.
  fields.push_back({"Hasil", "Announcement", GuessAnnouncement(s)});
  fields.push_back({"Tengah", "Announcement", SecretAnnouncement(s)});
  return fields;
}

}  // namespace bempo
