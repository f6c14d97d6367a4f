#include "support/FakeWindow.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace bempo::test {

namespace {

const char* KindName(MessageKind kind) {
  switch (kind) {
    case MessageKind::Information: return "Information";
    case MessageKind::Error: return "Error";
    case MessageKind::Confirm: return "Confirm";
    case MessageKind::Custom: return "Custom";
  }
  return "?";
}

const char* ButtonName(MessageButton button) {
  switch (button) {
    case MessageButton::Yes: return "Yes";
    case MessageButton::OK: return "OK";
    case MessageButton::Cancel: return "Cancel";
  }
  return "?";
}

constexpr unsigned kDayMs = 86400000;

}  // namespace

TimeOfDay At(unsigned hour, unsigned minute, unsigned second, unsigned millisecond) {
  return {hour, minute, second, millisecond};
}

ScriptedClock::ScriptedClock(TimeOfDay start, unsigned stepMs, std::size_t maxReadings)
    : startMs_(((start.Hour * 60 + start.Minute) * 60 + start.Second) * 1000 + start.Millisecond),
      stepMs_(stepMs),
      maxReadings_(maxReadings) {}

RandomSource::Clock ScriptedClock::AsClock() {
  return [readings = readings_, start = startMs_, step = stepMs_, max = maxReadings_]() {
    if (*readings >= max) {
      ADD_FAILURE() << "the scripted clock ran out after " << max << " readings";
      throw std::runtime_error("scripted clock ran out");
    }
    const unsigned ms = static_cast<unsigned>((start + std::uint64_t{step} * *readings) % kDayMs);
    ++*readings;
    return TimeOfDay{ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000};
  };
}

FakeWindow::FakeWindow() : FakeWindow(ScriptedClock(At(12, 34, 56, 789), 1).AsClock()) {}

FakeWindow::FakeWindow(RandomSource::Clock clock) : random_(std::move(clock)) {}

void FakeWindow::ShowMessageBox(const std::string& text, MessageKind kind, MessageButton button) {
  std::string line =
      std::string("box ") + KindName(kind) + " " + ButtonName(button) + ": " + Escape(text);
  if (probe) line += " [" + probe() + "]";
  calls.push_back(line);
}

std::string FakeWindow::AskText(const std::string& caption, const std::string& prompt,
                                const std::string& defaultText) {
  calls.push_back("ask " + caption + " | " + prompt + " | " + defaultText);
  if (answers.empty()) {
    ADD_FAILURE() << "AskText was called with no scripted answer left";
    return defaultText;
  }
  std::string answer = answers.front();
  answers.pop_front();
  return answer;
}

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out;
}

std::string Dump(const TRUtamaState& s) {
  std::ostringstream os;
  auto label = [&](const char* name, const DigitLabelFields& d) {
    os << name << "=" << d.Caption << (d.Visible ? "(shown) " : "(hidden) ");
  };
  os << "RUtama.Caption='" << s.RUtama.Caption << "' RUtama.Color=" << std::hex << s.RUtama.Color
     << std::dec << " Atas='" << s.Atas.Caption << "' ";
  label("D1", s.D1);
  label("D2", s.D2);
  label("D3", s.D3);
  label("D4", s.D4);
  os << "T1=" << s.T1.Enabled << " aa=" << s.aa.Enabled << " Aksi='" << s.Aksi.Caption << "'/"
     << s.Aksi.Enabled << " mp='" << s.mp.Caption << "'/" << s.mp.Enabled << " T2=" << s.T2.Enabled
     << " Tebakan='" << Escape(s.Tebakan.Text) << "'/" << s.Tebakan.Enabled
     << " Gaya=" << s.Gaya.ItemIndex << "/" << s.Gaya.Enabled
     << " TebakanKe=" << s.TebakanKe.Caption << " AngkaBenar=" << s.AngkaBenar.Caption
     << " PosisiBenar=" << s.PosisiBenar.Caption << " SkorList=[";
  for (const auto& line : s.SkorList.Items) os << line << ";";
  os << "] Bawah.Font.Color=" << std::hex << s.Bawah.Font.Color << std::dec
     << " Tingkat=" << int{s.Tingkat} << " BatasTebakan=" << int{s.BatasTebakan}
     << " JumlahTebakan=" << int{s.JumlahTebakan} << " IndeksJudul=" << int{s.IndeksJudul};
  return os.str();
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

namespace bempo {
void PrintTo(const TRUtamaState& state, std::ostream* os) { *os << test::Dump(state); }
}  // namespace bempo
