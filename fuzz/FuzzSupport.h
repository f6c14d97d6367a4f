#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/RandomSource.h"
#include "core/TRUtamaState.h"
#include "core/WindowServices.h"

// What the fuzz targets share: a recording window, a scripted clock and the way they fail.
namespace bempo::fuzz {

// Ends the run when a rule does not hold; libFuzzer keeps the input as a crash file.
inline void Require(bool holds, const char* rule) {
  if (holds) return;
  std::fprintf(stderr, "Rule broken: %s\n", rule);
  std::abort();
}

inline std::string Printable(std::string_view text) {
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

// The box as one line, the way RecordingWindow records it.
inline std::string BoxLine(std::string_view text, MessageKind kind, MessageButton button) {
  static constexpr const char* kKinds[] = {"Information", "Error", "Confirm", "Custom"};
  static constexpr const char* kButtons[] = {"Yes", "OK", "Cancel"};
  return std::string("box ") + kKinds[static_cast<int>(kind)] + " " +
         kButtons[static_cast<int>(button)] + ": " + std::string(text);
}

// Reads start, start + step, start + 2 * step, ... milliseconds of the day. Every draw with a
// step of 1 to 40 ms ends within a hundred readings, so a million means the draw is stuck.
inline RandomSource::Clock SteppingClock(std::uint32_t startMs, std::uint32_t stepMs) {
  constexpr std::uint32_t kDayMs = 86400000;
  return [ms = startMs % kDayMs, stepMs, readings = std::uint32_t{0}]() mutable {
    Require(++readings <= 1000000, "the secret draw ends once the clock moves on");
    const std::uint32_t now = ms;
    ms = (ms + stepMs) % kDayMs;
    return TimeOfDay{now / 3600000, now / 60000 % 60, now / 1000 % 60, now % 1000};
  };
}

// Records each call of a handler as one line: "box Error OK: <text>",
// "ask <caption> | <prompt> | <default>", "beep" or "close". AskText hands out the scripted
// answers in order; asking with none left breaks a rule.
class RecordingWindow : public WindowServices {
 public:
  explicit RecordingWindow(RandomSource::Clock clock) : random_(std::move(clock)) {}

  RandomSource& Random() override { return random_; }
  void ShowMessageBox(const std::string& text, MessageKind kind, MessageButton button) override {
    calls.push_back(BoxLine(text, kind, button));
  }
  std::string AskText(const std::string& caption, const std::string& prompt,
                      const std::string& defaultText) override {
    calls.push_back("ask " + caption + " | " + prompt + " | " + defaultText);
    Require(!answers.empty(), "the prompt asks no more often than it was answered");
    std::string answer = std::move(answers.front());
    answers.pop_front();
    return answer;
  }
  void Beep() override { calls.push_back("beep"); }
  void CloseMainWindow() override { calls.push_back("close"); }

  std::vector<std::string> calls;
  std::deque<std::string> answers;

 private:
  RandomSource random_;
};

// Prints what differs between two call lists, for the report of a broken rule.
inline void PrintCalls(const std::vector<std::string>& expected,
                       const std::vector<std::string>& actual) {
  for (const std::string& call : expected) std::fprintf(stderr, "  expected %s\n", call.c_str());
  for (const std::string& call : actual) std::fprintf(stderr, "  actual   %s\n", call.c_str());
}

// Prints the fields in which two records differ, for the report of a broken rule.
inline void PrintDifferences(const TRUtamaState& expected, const TRUtamaState& actual) {
  const auto field = [](const char* name, const std::string& e, const std::string& a) {
    if (e != a) {
      std::fprintf(stderr, "  %s: expected '%s', actual '%s'\n", name, Printable(e).c_str(),
                   Printable(a).c_str());
    }
  };
  const auto number = [&](const char* name, long long e, long long a) {
    field(name, std::to_string(e), std::to_string(a));
  };
  field("RUtama.Caption", expected.RUtama.Caption, actual.RUtama.Caption);
  number("RUtama.Color", expected.RUtama.Color, actual.RUtama.Color);
  field("Atas.Caption", expected.Atas.Caption, actual.Atas.Caption);
  const DigitLabelFields* const e[] = {&expected.D1, &expected.D2, &expected.D3, &expected.D4};
  const DigitLabelFields* const a[] = {&actual.D1, &actual.D2, &actual.D3, &actual.D4};
  for (int d = 0; d < 4; ++d) {
    const std::string name = "D" + std::to_string(d + 1);
    field((name + ".Caption").c_str(), e[d]->Caption, a[d]->Caption);
    number((name + ".Visible").c_str(), e[d]->Visible, a[d]->Visible);
  }
  number("T1.Enabled", expected.T1.Enabled, actual.T1.Enabled);
  number("aa.Enabled", expected.aa.Enabled, actual.aa.Enabled);
  field("Aksi.Caption", expected.Aksi.Caption, actual.Aksi.Caption);
  number("Aksi.Enabled", expected.Aksi.Enabled, actual.Aksi.Enabled);
  field("mp.Caption", expected.mp.Caption, actual.mp.Caption);
  number("mp.Enabled", expected.mp.Enabled, actual.mp.Enabled);
  number("T2.Enabled", expected.T2.Enabled, actual.T2.Enabled);
  field("Tebakan.Text", expected.Tebakan.Text, actual.Tebakan.Text);
  number("Tebakan.Enabled", expected.Tebakan.Enabled, actual.Tebakan.Enabled);
  number("Gaya.ItemIndex", expected.Gaya.ItemIndex, actual.Gaya.ItemIndex);
  number("Gaya.Enabled", expected.Gaya.Enabled, actual.Gaya.Enabled);
  field("TebakanKe.Caption", expected.TebakanKe.Caption, actual.TebakanKe.Caption);
  field("AngkaBenar.Caption", expected.AngkaBenar.Caption, actual.AngkaBenar.Caption);
  field("PosisiBenar.Caption", expected.PosisiBenar.Caption, actual.PosisiBenar.Caption);
  std::string expectedLines, actualLines;
  for (const std::string& line : expected.SkorList.Items) expectedLines += line + ";";
  for (const std::string& line : actual.SkorList.Items) actualLines += line + ";";
  field("SkorList.Items", expectedLines, actualLines);
  number("Bawah.Font.Color", expected.Bawah.Font.Color, actual.Bawah.Font.Color);
  number("Tingkat", expected.Tingkat, actual.Tingkat);
  number("BatasTebakan", expected.BatasTebakan, actual.BatasTebakan);
  number("JumlahTebakan", expected.JumlahTebakan, actual.JumlahTebakan);
  number("IndeksJudul", expected.IndeksJudul, actual.IndeksJudul);
}

inline void RequireRecord(const TRUtamaState& expected, const TRUtamaState& actual,
                          const char* rule) {
  if (expected == actual) return;
  PrintDifferences(expected, actual);
  Require(false, rule);
}

inline void RequireCalls(const std::vector<std::string>& expected,
                         const std::vector<std::string>& actual, const char* rule) {
  if (expected == actual) return;
  PrintCalls(expected, actual);
  Require(false, rule);
}

}  // namespace bempo::fuzz
