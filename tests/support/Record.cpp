#include "support/Record.h"

#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

namespace bempo::test {

std::string Printable(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '\\') {
      out += c;
    } else {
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

// The record, field by field, in the order of its declaration.
Fields FieldsOf(const TRUtamaState& s) {
  Fields fields;
  const auto text = [&](std::string name, std::string_view value) {
    fields.emplace_back(std::move(name), "'" + Printable(value) + "'");
  };
  const auto number = [&](std::string name, long long value) {
    fields.emplace_back(std::move(name), std::to_string(value));
  };
  text("RUtama.Caption", s.RUtama.Caption);
  fields.emplace_back("RUtama.Color", Hex(s.RUtama.Color));
  text("Atas.Caption", s.Atas.Caption);
  const DigitLabelFields* const digits[] = {&s.D1, &s.D2, &s.D3, &s.D4};
  for (int d = 0; d < 4; ++d) {
    const std::string name = "D" + std::to_string(d + 1);
    text(name + ".Caption", digits[d]->Caption);
    number(name + ".Visible", digits[d]->Visible);
  }
  number("T1.Enabled", s.T1.Enabled);
  number("aa.Enabled", s.aa.Enabled);
  text("Aksi.Caption", s.Aksi.Caption);
  number("Aksi.Enabled", s.Aksi.Enabled);
  text("mp.Caption", s.mp.Caption);
  number("mp.Enabled", s.mp.Enabled);
  number("T2.Enabled", s.T2.Enabled);
  text("Tebakan.Text", s.Tebakan.Text);
  number("Tebakan.Enabled", s.Tebakan.Enabled);
  number("Gaya.ItemIndex", s.Gaya.ItemIndex);
  number("Gaya.Enabled", s.Gaya.Enabled);
  text("TebakanKe.Caption", s.TebakanKe.Caption);
  text("AngkaBenar.Caption", s.AngkaBenar.Caption);
  text("PosisiBenar.Caption", s.PosisiBenar.Caption);
  std::string lines;
  for (const std::string& line : s.SkorList.Items) lines += line + ";";
  text("SkorList.Items", lines);
  fields.emplace_back("Bawah.Font.Color", Hex(s.Bawah.Font.Color));
  number("Tingkat", s.Tingkat);
  number("BatasTebakan", s.BatasTebakan);
  number("JumlahTebakan", s.JumlahTebakan);
  number("IndeksJudul", s.IndeksJudul);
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
  const Fields e = FieldsOf(expected);
  const Fields a = FieldsOf(actual);
  std::string out;
  for (std::size_t i = 0; i < e.size(); ++i) {
    if (e[i].second != a[i].second) {
      out += e[i].first + ": expected " + e[i].second + ", actual " + a[i].second + "\n";
    }
  }
  return out;
}

Phase PhaseOf(const TRUtamaState& s) {
  const bool start = s.Aksi.Caption == kAksiStart && s.mp.Caption == kMpStart;
  const bool reset = s.Aksi.Caption == kAksiReset && s.mp.Caption == kMpReset;
  if (s.Aksi.Enabled != s.mp.Enabled) return Phase::Invalid;
  const bool on = s.Aksi.Enabled;
  const bool t1 = s.T1.Enabled, aa = s.aa.Enabled, t2 = s.T2.Enabled, edit = s.Tebakan.Enabled,
             gaya = s.Gaya.Enabled;
  if (start && on && t1 && aa && !t2 && !edit && gaya) return Phase::NoGame;
  if (start && on && !t1 && !aa && !t2 && !edit) return Phase::SecretDrawn;
  if (reset && on && !t1 && !aa && t2 && edit && !gaya) return Phase::Running;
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
  return "?";
}

}  // namespace bempo::test
