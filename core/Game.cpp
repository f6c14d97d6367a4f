/*
 * Implements the game's rules as handlers that read and change one TRUtamaState, reaching the user
 * and the random source through WindowServices. The captions are working state, not just display:
 * the secret digits, the results and the start-or-reset choice are read back from them. A round
 * begins when AksiClick calls StartGame, which draws through T1Click. T2Click then validates and
 * scores each guess, and CheckGuessLimit calls AksiClick again when the allowance is used up.
 */
#include "core/Game.h"

#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "core/Messages.h"
#include "core/Reveal.h"
#include "core/Secrets.h"

namespace bempo {

namespace {

constexpr std::uint32_t kDigitValues = 9;  // Draw(9): the digit 9 never comes out

// Allowed is compared for equality with the count of accepted guesses, so the limit acts on the
// guess that reaches it.
struct GuessLimit {
  std::uint8_t Tingkat;
  std::uint8_t Allowed;
  bool BeepFirst;
  std::string_view Message;
};

// The evaluation reads Tingkat against these constants, not BatasTebakan.
constexpr std::array<GuessLimit, 3> kGuessLimits{{
    {0, 99, false, text::kOutOfGuessesMudah},
    {1, 20, false, text::kOutOfGuessesBiasa},
    {2, 5, true, text::kOutOfGuessesSusah},
}};

std::string DecimalText(unsigned value) { return std::to_string(value); }

// The labels hold decimal text; anything else reads as 0 rather than failing.
unsigned ReadDecimal(const std::string& caption) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(caption.data(), caption.data() + caption.size(), value);
  // Both conditions matter: "12x" parses as 12 but stops before the end, so it gives 0, as do
  // empty text and a value too large for unsigned.
  return error == std::errc{} && end == caption.data() + caption.size() ? value : 0;
}

std::string DrawDigit(RandomSource& random) {
  // Reseed before every draw: the clock decides the digits.
  random.Reseed();
  return DecimalText(random.Draw(kDigitValues));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Looks at the first four characters only: "12345" passes here and is left to the length check,
// while "123" fails here.
bool HasFourDigitsFirst(const std::string& guess) {
  for (std::size_t p = 0; p < 4; ++p) {
    if (p >= guess.size() || !IsDigit(guess[p])) return false;
  }
  return true;
}

// Needs at least four characters, which ValidateGuess has checked before calling it.
bool IsFourDifferent(const std::string& guess) {
  for (std::size_t i = 0; i < 4; ++i) {
    for (std::size_t j = i + 1; j < 4; ++j) {
      if (guess[i] == guess[j]) return false;
    }
  }
  return true;
}

// The first rule the guess breaks, or nothing when it may be scored.
std::optional<std::string_view> ValidateGuess(const std::string& guess) {
  // The order picks the message: "12" gives kNonDigit, "12345" gives kNotFourDigits and "1123"
  // gives kNotUnique. The later checks also rely on the earlier ones.
  if (!HasFourDigitsFirst(guess)) return text::kNonDigit;
  if (guess.size() != 4) return text::kNotFourDigits;
  if (!IsFourDifferent(guess)) return text::kNotUnique;
  return std::nullopt;
}

struct Score {
  unsigned DigitsCorrect = 0;
  unsigned PositionsCorrect = 0;
};

// Expects a validated guess, whose four digits differ, so no secret digit is counted twice.
// Against 7654, the guess 1564 scores three digits (5, 6 and 4) and one position (the 4).
Score ScoreGuess(const TRUtamaState& state, const std::string& guess) {
  const std::array<const std::string*, 4> secret{&state.D1.Caption, &state.D2.Caption,
                                                 &state.D3.Caption, &state.D4.Caption};
  Score score;
  for (std::size_t p = 0; p < 4; ++p) {
    const std::string g(1, guess[p]);
    if (g == *secret[p]) ++score.PositionsCorrect;
    for (const std::string* digit : secret) {
      if (g == *digit) {
        ++score.DigitsCorrect;
        break;
      }
    }
  }
  return score;
}

// Reads the captions, so they must already hold this guess's results. A third guess of 1564 might
// give "03 - 1564 - 3 - 1".
std::string FormatScoreLine(const TRUtamaState& state) {
  const std::string& number = state.TebakanKe.Caption;
  const std::string twoDigits = number.size() == 1 ? "0" + number : number.substr(0, 2);
  return twoDigits + " - " + state.Tebakan.Text + " - " + state.AngkaBenar.Caption + " - " +
         state.PosisiBenar.Caption;
}

void StartGame(TRUtamaState& state, WindowServices& window) {
  // Draws afresh even if T1Click has already run. It must come before Tebakan is enabled, because
  // T1Click clears the results and hides the digits only while Tebakan is disabled.
  T1Click(state, window);
  state.Aksi.Caption = kAksiReset;
  state.mp.Caption = kMpReset;
  state.T2.Enabled = true;
  state.Tebakan.Enabled = true;
  state.Gaya.Enabled = false;
  state.JumlahTebakan = 0;
  state.Atas.Caption = DecimalText(state.JumlahTebakan);
  const std::string notice = std::string(text::kStartNoticeHead) + DecimalText(state.BatasTebakan) +
                             std::string(text::kStartNoticeTail);
  window.ShowMessageBox(notice, MessageKind::Information, MessageButton::Yes);
}

// Aksi and mp stay disabled until the next T1Click enables them, so a new draw has to come first.
// The guess count is left for StartGame to zero.
void ResetGame(TRUtamaState& state) {
  state.Aksi.Caption = kAksiStart;
  state.Aksi.Enabled = false;
  state.mp.Caption = kMpStart;
  state.mp.Enabled = false;
  state.T1.Enabled = true;
  state.aa.Enabled = true;
  state.T2.Enabled = false;
  state.Tebakan.Enabled = false;
  state.Gaya.Enabled = true;
  state.Atas.Caption = kHeaderTitle;
  state.TebakanKe.Caption = "0";
  state.PosisiBenar.Caption = "0";
  state.AngkaBenar.Caption = "0";
}

void AnnounceWin(TRUtamaState& state, WindowServices& window) {
  window.ShowMessageBox(std::string(text::kWin), MessageKind::Custom, MessageButton::Yes);
  state.Tebakan.Enabled = false;
  // Makes the next AksiClick start a new game instead of resetting this one.
  state.Aksi.Caption = kAksiStart;
  state.mp.Caption = kMpStart;
  state.T1.Enabled = true;
  state.T2.Enabled = false;
}

void CheckGuessLimit(TRUtamaState& state, WindowServices& window) {
  for (const GuessLimit& limit : kGuessLimits) {
    if (limit.Tingkat != state.Tingkat) continue;
    // On level 2 the fourth guess returns here and the fifth goes on to the box.
    if (state.JumlahTebakan != limit.Allowed) return;
    if (limit.BeepFirst) window.Beep();
    window.ShowMessageBox(std::string(limit.Message), MessageKind::Error, MessageButton::OK);
    AksiClick(state, window);
    return;
  }
}

}  // namespace

void T1Click(TRUtamaState& state, WindowServices& window) {
  RandomSource& random = window.Random();
  // Digits are drawn from the right; a repeat overwrites its label until it differs.
  state.D4.Caption = DrawDigit(random);
  // Each loop compares with the digits already drawn. As every draw reseeds from the clock, a
  // repeat may come back until the clock has moved on, so these loops can spin for many readings.
  do {
    state.D3.Caption = DrawDigit(random);
  } while (state.D3.Caption == state.D4.Caption);
  do {
    state.D2.Caption = DrawDigit(random);
  } while (state.D2.Caption == state.D4.Caption || state.D2.Caption == state.D3.Caption);
  do {
    state.D1.Caption = DrawDigit(random);
  } while (state.D1.Caption == state.D4.Caption || state.D1.Caption == state.D3.Caption ||
           state.D1.Caption == state.D2.Caption);

  // With guess entry disabled, the old results are cleared and the new digits hidden; otherwise
  // both are left as they are.
  if (!state.Tebakan.Enabled) {
    state.TebakanKe.Caption = "0";
    state.AngkaBenar.Caption = "0";
    state.PosisiBenar.Caption = "0";
    state.D1.Visible = false;
    state.D2.Visible = false;
    state.D3.Visible = false;
    state.D4.Visible = false;
  }
  // Locks both ways of drawing and unlocks both ways of starting; ResetGame does the reverse.
  state.T1.Enabled = false;
  state.aa.Enabled = false;
  state.mp.Enabled = true;
  state.Aksi.Enabled = true;
}

void T2Click(TRUtamaState& state, WindowServices& window) {
  // A reference, not a copy: AksiClick replaces this text, so it must not be read as the guess
  // after CheckGuessLimit.
  const std::string& guess = state.Tebakan.Text;
  // Tested before validation, so the word brings no error box and costs no guess. Aksi keeps its
  // caption, so on a running game the next AksiClick resets.
  if (guess == secret::kRevealWord) {
    RevealDigits(state);
    state.Tebakan.Enabled = false;
    state.T2.Enabled = false;
    return;
  }
  // A rejected guess returns before any counter, result or score line changes.
  if (const auto rejection = ValidateGuess(guess)) {
    window.ShowMessageBox(std::string(*rejection), MessageKind::Error, MessageButton::OK);
    return;
  }

  const Score score = ScoreGuess(state, guess);
  state.TebakanKe.Caption = DecimalText(ReadDecimal(state.TebakanKe.Caption) + 1);
  state.AngkaBenar.Caption = DecimalText(score.DigitsCorrect);
  state.PosisiBenar.Caption = DecimalText(score.PositionsCorrect);
  // Added after the three captions are set, since the line is built from them.
  state.SkorList.Items.push_back(FormatScoreLine(state));
  ++state.JumlahTebakan;
  state.Atas.Caption = DecimalText(state.JumlahTebakan);

  const bool allDigits = state.AngkaBenar.Caption == "4";
  if (allDigits && state.PosisiBenar.Caption == "4") AnnounceWin(state, window);
  // All digits found but not all in place, such as 4567 against 7654: four digits, no positions.
  if (allDigits && state.PosisiBenar.Caption != "4") {
    window.ShowMessageBox(std::string(text::kAllDigitsFound), MessageKind::Confirm,
                          MessageButton::OK);
  }
  // Comes last because it may reset the game, clearing the results and the score list used above.
  CheckGuessLimit(state, window);
}

void AksiClick(TRUtamaState& state, WindowServices& window) {
  if (state.Aksi.Caption == kAksiStart) {
    StartGame(state, window);
  } else {
    ResetGame(state);
  }
  // Done on both paths, and after StartGame's notice, so every start or reset ends with fresh
  // guess text and an empty score list.
  state.Tebakan.Text = text::kFreshGuess;
  state.SkorList.Items.clear();
}

void mpClick(TRUtamaState& state, WindowServices& window) { AksiClick(state, window); }

void aaClick(TRUtamaState& state, WindowServices& window) { T1Click(state, window); }

void GayaClick(TRUtamaState& state, WindowServices&) {
  const std::int32_t index = state.Gaya.ItemIndex;
  // An index outside kLevels, such as -1, keeps the current level.
  if (index < 0 || index >= static_cast<std::int32_t>(kLevels.size())) return;
  const Level& level = kLevels[static_cast<std::size_t>(index)];
  state.Tingkat = level.Tingkat;
  // BatasTebakan supplies the number in the start notice; the limit itself is looked up by
  // Tingkat.
  state.BatasTebakan = level.BatasTebakan;
}

// Sets the first level's values directly, without reading or changing Gaya.ItemIndex.
void SiapSiap(TRUtamaState& state, WindowServices&) {
  state.Tingkat = kLevels[0].Tingkat;
  state.BatasTebakan = kLevels[0].BatasTebakan;
}

}  // namespace bempo
