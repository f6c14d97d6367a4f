// Guesses of any bytes, pressed in any phase of a game. After every press of T2 the record and
// the boxes must be exactly what the rules of the guess say.
//
// Input: phase, level, guesses made before, clock step, three bytes of clock start; then the
// guesses, up to 16, each a length byte and that many bytes. Length 255 takes all that is left,
// 254 types the secret digits themselves.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Game.h"
#include "core/Messages.h"
#include "core/Secrets.h"
#include "fuzz/FuzzSupport.h"

namespace bempo::fuzz {
namespace {

// The phase a run starts in: the six of a game, between games reached by a reset or by the
// guesses running out.
enum class Phase { NoGame, SecretDrawn, Running, Won, Revealed, BetweenGames, PlayedOut };
// PhaseOfStart converts between the two enums by number, so their order must agree up to
// BetweenGames; PlayedOut is mapped by hand and has to stay behind it.
static_assert(static_cast<int>(Phase::BetweenGames) == static_cast<int>(test::Phase::BetweenGames));
constexpr int kPhases = 7;

// Guesses allowed and their message, by Tingkat.
struct Limit {
  unsigned allowed;
  bool beep;
  std::string_view message;
};
// Indexed by Tingkat, so the order matters. The counts repeat BatasTebakan in kLevels; change both
// together.
constexpr std::array<Limit, 3> kLimits{{
    {99, false, text::kOutOfGuessesMudah},
    {20, false, text::kOutOfGuessesBiasa},
    {5, true, text::kOutOfGuessesSusah},
}};

constexpr std::size_t kMaxGuesses = 16;

// Reads past the end yield zero bytes or a shorter string instead of failing, so an input of any
// length is a valid run. at_ stays at or below size_, which keeps the subtraction in Bytes from
// wrapping.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Done() const { return at_ >= size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string Bytes(std::size_t count) {
    count = std::min(count, size_ - at_);
    std::string bytes(reinterpret_cast<const char*>(data_ + at_), count);
    at_ += count;
    return bytes;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// In a default record the captions are still D1 to D4, so this gives the eight characters
// "D1D2D3D4" and not a secret.
std::string SecretOf(const TRUtamaState& s) {
  return s.D1.Caption + s.D2.Caption + s.D3.Caption + s.D4.Caption;
}

// Counting each character over the whole string finds repeats: "0120" fails at its first 0, which
// counts twice. A 9 fails too, although a guess may contain one.
bool IsDrawnSecret(const std::string& secret) {
  if (secret.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    if (secret[i] < '0' || secret[i] > '8') return false;
    if (std::count(secret.begin(), secret.end(), secret[i]) != 1) return false;
  }
  return true;
}

// Calls the handler whether or not T2 is enabled.
void Guess(TRUtamaState& state, WindowServices& window, std::string guess) {
  state.Tebakan.Text = std::move(guess);
  T2Click(state, window);
}

// The secret turned by one place: all four digits right and none in place, so never a win.
void GuessNearMisses(TRUtamaState& state, WindowServices& window, unsigned count) {
  // With the secret 0123 the guess is 1230, which scores 4 digits and 0 places. The turn misses
  // every place only because the four digits differ.
  for (unsigned i = 0; i < count; ++i) {
    Guess(state, window, state.D2.Caption + state.D3.Caption + state.D4.Caption + state.D1.Caption);
  }
}

// Guesses that run out end in the same reset as a click on Aksi, so both count as between games.
test::Phase PhaseOfStart(Phase phase) {
  return phase == Phase::PlayedOut ? test::Phase::BetweenGames : static_cast<test::Phase>(phase);
}

// Brings a fresh window into the phase through the player's own steps.
TRUtamaState Reach(Phase phase, std::uint8_t tingkat, unsigned guessesBefore, FakeWindow& window) {
  TRUtamaState state;
  SiapSiap(state, window);
  state.Gaya.ItemIndex = tingkat;
  GayaClick(state, window);
  const unsigned allowed = kLimits[tingkat].allowed;
  if (phase == Phase::SecretDrawn) T1Click(state, window);
  // Relies on the order of the enumerators: Running and all phases after it begin with a started
  // game.
  if (phase >= Phase::Running) AksiClick(state, window);
  switch (phase) {
    case Phase::NoGame:
    case Phase::SecretDrawn: break;
    // The remainder stays below the limit, since reaching it would reset the game: at level 2, 7
    // becomes 2 guesses.
    case Phase::Running: GuessNearMisses(state, window, guessesBefore % allowed); break;
    case Phase::Won:
      // The winning guess counts as well, so one place is kept free. At level 2 at most 3 misses
      // come first and the win is the 4th guess; a win on the 5th would also use up the limit and
      // start a new game.
      GuessNearMisses(state, window, guessesBefore % (allowed - 1));
      Guess(state, window, SecretOf(state));
      break;
    case Phase::Revealed:
      GuessNearMisses(state, window, guessesBefore % allowed);
      Guess(state, window, std::string(secret::kRevealWord));
      break;
    case Phase::BetweenGames:
      GuessNearMisses(state, window, guessesBefore % allowed);
      // Aksi reads "Reset" by now, so this second click ends the game.
      AksiClick(state, window);
      break;
    case Phase::PlayedOut: GuessNearMisses(state, window, allowed); break;
  }
  Require(test::PhaseOf(state) == PhaseOfStart(phase), "the player's steps lead into the phase");
  return state;
}

// The first rule the guess breaks, or nothing when it is scored.
std::string_view Rejection(const std::string& guess) {
  // Only the first four characters are tested for digits, and too few of them count as a
  // non-digit. So "12" and an empty guess give kNonDigit, while "12345" and "1234x" both give
  // kNotFourDigits.
  std::size_t digits = 0;
  while (digits < 4 && digits < guess.size() && guess[digits] >= '0' && guess[digits] <= '9') {
    ++digits;
  }
  if (digits < 4) return text::kNonDigit;
  if (guess.size() != 4) return text::kNotFourDigits;
  for (std::size_t i = 0; i < 4; ++i) {
    if (guess.find(guess[i], i + 1) != std::string::npos) return text::kNotUnique;
  }
  return {};
}

unsigned ReadNumber(const std::string& caption) {
  // Checked before std::stoul, which would throw on text without a number; five digits at most
  // also keep the value in range.
  Require(
      !caption.empty() && caption.size() < 6 &&
          std::all_of(caption.begin(), caption.end(), [](char c) { return c >= '0' && c <= '9'; }),
      "TebakanKe holds a decimal number");
  return static_cast<unsigned>(std::stoul(caption));
}

// Start or reset, as the click on Aksi at the end of the guesses does it.
void AksiModel(TRUtamaState& s, std::vector<std::string>& calls, bool& drawsSecret) {
  // The caption decides, so the caller must enter the effects of a win first: a win on the last
  // guess has already set "Mulai" and leads to a start, any other last guess of a running game to
  // a reset.
  if (s.Aksi.Caption == kAksiStart) {
    drawsSecret = true;  // the digits come from the clock; checked apart
    if (!s.Tebakan.Enabled) {
      s.TebakanKe.Caption = s.AngkaBenar.Caption = s.PosisiBenar.Caption = "0";
      s.D1.Visible = s.D2.Visible = s.D3.Visible = s.D4.Visible = false;
    }
    s.T1.Enabled = s.aa.Enabled = false;
    s.mp.Enabled = s.Aksi.Enabled = true;
    s.Aksi.Caption = kAksiReset;
    s.mp.Caption = kMpReset;
    s.T2.Enabled = s.Tebakan.Enabled = true;
    s.Gaya.Enabled = false;
    // Only a start clears this count. After a reset it keeps its old value, although TebakanKe
    // goes back to "0".
    s.JumlahTebakan = 0;
    s.Atas.Caption = "0";
    calls.push_back(BoxLine(std::string(text::kStartNoticeHead) + std::to_string(s.BatasTebakan) +
                                std::string(text::kStartNoticeTail),
                            MessageKind::Information, MessageButton::Yes));
  } else {
    s.Aksi.Caption = kAksiStart;
    s.mp.Caption = kMpStart;
    s.Aksi.Enabled = s.mp.Enabled = false;
    s.T1.Enabled = s.aa.Enabled = true;
    s.T2.Enabled = s.Tebakan.Enabled = false;
    s.Gaya.Enabled = true;
    s.Atas.Caption = kHeaderTitle;
    s.TebakanKe.Caption = s.PosisiBenar.Caption = s.AngkaBenar.Caption = "0";
  }
  s.Tebakan.Text = "0000";
  s.SkorList.Items.clear();
}

// Presses T2 and checks the record and the boxes against the rules of the guess.
void PressAndCheck(TRUtamaState& state, FakeWindow& window) {
  const TRUtamaState before = state;
  window.calls.clear();
  T2Click(state, window);

  TRUtamaState expected = before;
  std::vector<std::string> calls;
  // Refers to the copy taken before the press, because the handler may overwrite the text in
  // state.
  const std::string& guess = before.Tebakan.Text;
  if (guess == secret::kRevealWord) {
    expected.D1.Visible = expected.D2.Visible = expected.D3.Visible = expected.D4.Visible = true;
    expected.Tebakan.Enabled = expected.T2.Enabled = false;
    RequireCalls(calls, window.calls, "the reveal word shows no box");
    RequireRecord(expected, state, "the reveal word shows the digits and ends the guessing");
    return;
  }
  if (const std::string_view rejection = Rejection(guess); !rejection.empty()) {
    calls.push_back(BoxLine(rejection, MessageKind::Error, MessageButton::OK));
    RequireCalls(calls, window.calls, "a rejected guess shows its one error box");
    RequireRecord(before, state, "a rejected guess leaves the record as it was");
    return;
  }

  // Kept as whole strings because an undrawn caption such as "D1" has two characters; it equals no
  // single digit, so such a guess scores 0 and 0.
  const std::string secret[] = {before.D1.Caption, before.D2.Caption, before.D3.Caption,
                                before.D4.Caption};
  unsigned angka = 0;
  unsigned posisi = 0;
  for (std::size_t p = 0; p < 4; ++p) {
    const std::string digit(1, guess[p]);
    posisi += digit == secret[p];
    // With secret 0123 and guess 0214, the digits 0, 2 and 1 are found and only 0 is in place:
    // angka 3, posisi 1. Rejection has ruled out repeats, so no secret digit counts twice.
    angka += std::find(std::begin(secret), std::end(secret), digit) != std::end(secret);
  }
  // Continues from the caption and not from JumlahTebakan, as the two can differ after a reset.
  const std::string number = std::to_string(ReadNumber(before.TebakanKe.Caption) + 1);
  expected.TebakanKe.Caption = number;
  expected.AngkaBenar.Caption = std::to_string(angka);
  expected.PosisiBenar.Caption = std::to_string(posisi);
  // 7 becomes "07" and 12 stays; a number of three digits keeps its first two, so 100 is listed as
  // "10".
  const std::string twoDigits = number.size() == 1 ? "0" + number : number.substr(0, 2);
  const std::string line =
      twoDigits + " - " + guess + " - " + std::to_string(angka) + " - " + std::to_string(posisi);
  expected.SkorList.Items.push_back(line);
  // One byte wide, so 255 wraps to 0.
  expected.JumlahTebakan = static_cast<std::uint8_t>(before.JumlahTebakan + 1);
  expected.Atas.Caption = std::to_string(expected.JumlahTebakan);

  if (angka == 4 && posisi == 4) {
    calls.push_back(BoxLine(text::kWin, MessageKind::Custom, MessageButton::Yes));
    expected.Tebakan.Enabled = false;
    expected.Aksi.Caption = kAksiStart;
    expected.mp.Caption = kMpStart;
    expected.T1.Enabled = true;
    expected.T2.Enabled = false;
  } else if (angka == 4) {
    calls.push_back(BoxLine(text::kAllDigitsFound, MessageKind::Confirm, MessageButton::OK));
  }
  bool drawsSecret = false;
  // Tested after a win too, so a win on the last guess shows both boxes. The limit must be met
  // exactly: a count already past it does not trigger this again.
  if (expected.Tingkat < kLimits.size() &&
      expected.JumlahTebakan == kLimits[expected.Tingkat].allowed) {
    const Limit& limit = kLimits[expected.Tingkat];
    if (limit.beep) calls.push_back("beep");
    calls.push_back(BoxLine(limit.message, MessageKind::Error, MessageButton::OK));
    AksiModel(expected, calls, drawsSecret);
  } else {
    // Checked only here because AksiModel empties the score list, whether it starts or resets.
    Require(state.SkorList.Items.size() == before.SkorList.Items.size() + 1 &&
                state.SkorList.Items.back() == line,
            "an accepted guess appends its one score line");
  }
  // The new digits cannot be predicted here, so they are checked for form and then copied; the
  // comparison below still covers all other fields.
  if (drawsSecret) {
    Require(IsDrawnSecret(SecretOf(state)), "a new game draws four different digits 0 to 8");
    expected.D1.Caption = state.D1.Caption;
    expected.D2.Caption = state.D2.Caption;
    expected.D3.Caption = state.D3.Caption;
    expected.D4.Caption = state.D4.Caption;
  }
  RequireCalls(calls, window.calls, "an accepted guess shows the boxes of its outcome");
  RequireRecord(expected, state, "an accepted guess is scored, listed and counted");
}

}  // namespace
}  // namespace bempo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bempo;
  using namespace bempo::fuzz;
  Reader input(data, size);
  const auto phase = static_cast<Phase>(input.Byte() % kPhases);
  const auto tingkat = static_cast<std::uint8_t>(input.Byte() % kLimits.size());
  const unsigned guessesBefore = input.Byte();
  const std::uint32_t stepMs = 1 + input.Byte() % 40;
  std::uint32_t startMs = input.Byte();
  startMs = (startMs << 8) | input.Byte();
  // The largest start is 16777215 * 5 = 83886075 ms, which is below the 86400000 ms of a day.
  startMs = ((startMs << 8) | input.Byte()) * 5;

  FakeWindow window(FuzzClock(startMs, stepMs));
  TRUtamaState state = Reach(phase, tingkat, guessesBefore, window);
  std::size_t guesses = 0;
  // Runs at least once: an empty input reads length 0 and presses T2 with an empty guess.
  do {
    const std::uint8_t length = input.Byte();
    if (length == 254) {
      state.Tebakan.Text = SecretOf(state);
    } else {
      // For 255 the full size is asked for, and Bytes cuts it to what is left.
      state.Tebakan.Text = input.Bytes(length == 255 ? size : length);
    }
    PressAndCheck(state, window);
  } while (!input.Done() && ++guesses < kMaxGuesses);
  return 0;
}
