/*
 * Turns a game record into text and names its phase, so that tests can print, compare and classify
 * records. One flat list of name and value pairs, built from the fields the window shows plus a
 * few it does not, feeds both the one-line dump and the line-by-line difference. The phase is
 * worked out separately, straight from captions and Enabled flags. Nothing here changes a record
 * or keeps state between calls.
 */
#include "support/Record.h"

#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "window/RecordView.h"

namespace bempo::test {

std::string Printable(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // A plain char may be signed, so without the cast a byte such as 0xE9 would be negative and
    // print as more than two hex digits.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '\\') {
      out += c;
    } else {
      // Room for the backslash, the x, two digits and the terminating null: a '\r' becomes \x0D.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    }
  }
  return out;
}

namespace {

std::string Hex(std::uint32_t value) {
  char hex[11];
  std::snprintf(hex, sizeof hex, "%X", value);
  return hex;
}

using Fields = std::vector<std::pair<std::string, std::string>>;

// The record as the window shows it (window/RecordView.h: what a screen reader hears is said
// from these), the score list's lines as one field, then the fields the window does not show.
Fields FieldsOf(const TRUtamaState& s) {
  Fields fields;
  std::string lines;
  for (const ShownField& field : ShownFields(s)) {
    if (field.Property == "AccessibleName" || field.Property == "Announcement") continue;
    if (field.Property == "Items") {
      // The list's length varies, so its lines are joined into one value: "a" and "b" give "a;b;".
      lines += field.Value + ";";
      continue;
    }
    fields.emplace_back(std::string(field.Control) + "." + std::string(field.Property),
                        "'" + Printable(field.Value) + "'");
  }
  // Added even when the list is empty, which keeps the field count independent of the score lines.
  fields.emplace_back("SkorList.Items", "'" + Printable(lines) + "'");
  // The colour words as the record holds them: the shown names fold unknown system colours.
  fields.emplace_back("Colours", Hex(s.RUtama.Color) + " " + Hex(s.Bawah.Font.Color));
  fields.emplace_back("Tingkat", std::to_string(s.Tingkat));
  fields.emplace_back("BatasTebakan", std::to_string(s.BatasTebakan));
  fields.emplace_back("JumlahTebakan", std::to_string(s.JumlahTebakan));
  fields.emplace_back("IndeksJudul", std::to_string(s.IndeksJudul));
  return fields;
}

}  // namespace

std::string Dump(const TRUtamaState& state) {
  std::string out;
  for (const auto& [name, value] : FieldsOf(state)) {
    out += (out.empty() ? "" : " ") + name + "=" + value;
  }
  return out;
}

std::string Differences(const TRUtamaState& expected, const TRUtamaState& actual) {
  // Every record gives the same fields in the same order.
  const Fields e = FieldsOf(expected);
  const Fields a = FieldsOf(actual);
  std::string out;
  // Fields are paired by position and only values are compared, so a field added conditionally in
  // FieldsOf would shift the pairs after it.
  for (std::size_t i = 0; i < e.size() && i < a.size(); ++i) {
    if (e[i].second != a[i].second) {
      out += e[i].first + ": expected " + e[i].second + ", actual " + a[i].second + "\n";
    }
  }
  return out;
}

Phase PhaseOf(const TRUtamaState& s) {
  const bool start = s.Aksi.Caption == kAksiStart && s.mp.Caption == kMpStart;
  const bool reset = s.Aksi.Caption == kAksiReset && s.mp.Caption == kMpReset;
  // Both buttons must be enabled or disabled together; one flag then stands for both below.
  if (s.Aksi.Enabled != s.mp.Enabled) return Phase::Invalid;
  const bool on = s.Aksi.Enabled;
  const bool t1 = s.T1.Enabled, aa = s.aa.Enabled, t2 = s.T2.Enabled, edit = s.Tebakan.Enabled,
             gaya = s.Gaya.Enabled;
  if (start && on && t1 && aa && !t2 && !edit && gaya) return Phase::NoGame;
  // The level group's flag is left out here, so either setting fits this phase.
  if (start && on && !t1 && !aa && !t2 && !edit) return Phase::SecretDrawn;
  if (reset && on && !t1 && !aa && t2 && edit && !gaya) return Phase::Running;
  // Differs from NoGame in aa and the level group, both off here.
  if (start && on && t1 && !aa && !t2 && !edit && !gaya) return Phase::Won;
  if (reset && on && !t1 && !aa && !t2 && !edit && !gaya) return Phase::Revealed;
  if (start && !on && t1 && aa && !t2 && !edit && gaya) return Phase::BetweenGames;
  return Phase::Invalid;
}

const char* PhaseName(Phase phase) {
  switch (phase) {
    case Phase::NoGame: return "no game";
    case Phase::SecretDrawn: return "secret drawn";
    case Phase::Running: return "game running";
    case Phase::Won: return "won";
    case Phase::Revealed: return "revealed";
    case Phase::BetweenGames: return "between games";
    case Phase::Invalid: return "INVALID";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

}  // namespace bempo::test
