/*
 * Checks what T2Click does with the text in Tebakan: refuse it, score it, end the game on it or
 * show the secret. Each test takes a record from RunningGame, puts a guess in it and passes it to
 * T2Click with a FakeWindow, whose calls list the boxes and beeps in the order they came. Several
 * tests copy the record, change the copy by hand to the expected result and compare the two whole,
 * so a field that changes unexpectedly fails the test too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/Secrets.h"
#include "support/FakeWindow.h"
#include "support/Record.h"

namespace bempo {
namespace {

using test::FakeWindow;
using Calls = std::vector<std::string>;

// The reveal word of this build; the rules hold for any word of capitals.
const std::string kRevealWord(secret::kRevealWord);

// Changes the bytes 'A' to 'Z' and leaves the rest, whatever the locale.
std::string LowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// A game running at the given level against the given secret, after `guesses` accepted guesses.
TRUtamaState RunningGame(const std::string& secret, std::uint8_t tingkat = 0, int guesses = 0) {
  // This window ends with the function, so a box opened while the game starts cannot turn up among
  // the calls a test compares.
  FakeWindow window;
  TRUtamaState state;
  state.Gaya.ItemIndex = tingkat;
  GayaClick(state, window);
  AksiClick(state, window);
  // The digits go in after AksiClick, so the game runs against the given secret whatever the start
  // wrote there. The secret needs four characters: substr throws when it begins beyond the end.
  state.D1.Caption = secret.substr(0, 1);
  state.D2.Caption = secret.substr(1, 1);
  state.D3.Caption = secret.substr(2, 1);
  state.D4.Caption = secret.substr(3, 1);
  for (int i = 0; i < guesses; ++i) {
    state.TebakanKe.Caption = std::to_string(i + 1);
    state.SkorList.Items.push_back("line " + std::to_string(i + 1));
  }
  state.JumlahTebakan = static_cast<std::uint8_t>(guesses);
  // With no guesses, Atas keeps what the start wrote.
  if (guesses > 0) state.Atas.Caption = std::to_string(guesses);
  return state;
}

// The rows fix the order of the rules. A missing or non-digit character among the first four comes
// first, so "123" and "11X1" get that message; then the length, so "1234X" is too long rather than
// not a number; repeated digits come last.
TEST(Guess, RejectedGuessShowsItsMessageAndChangesNothing) {
  struct Row {
    const char* name;
    std::string guess;
    const char* message;
  };
  const std::string nonDigit = "box Error OK: Tebakan mengandung non angka !";
  const std::string length = "box Error OK: Tebakan harus 4 digit angka";
  const std::string unique = "box Error OK: Tebakan harus berupa angka dan harus unik";
  // Two literals are split on purpose: without the split, the 4 would be read as part of the hex
  // or octal escape before it. The NUL row also passes its length, 4, since the string would
  // otherwise end at the NUL.
  const Row rows[] = {
      {"empty", "", nonDigit.c_str()},
      {"one digit", "1", nonDigit.c_str()},
      {"three digits", "123", nonDigit.c_str()},
      {"letter", "12A4", nonDigit.c_str()},
      {"blank", "12 4", nonDigit.c_str()},
      {"sign", "-123", nonDigit.c_str()},
      {"the byte before 0", "12/4", nonDigit.c_str()},
      {"the byte after 9", "12:4", nonDigit.c_str()},
      {"byte 0xB2 (superscript two)",
       "12\xB2"
       "4",
       nonDigit.c_str()},
      {"NUL byte",
       std::string("12\0"
                   "4",
                   4),
       nonDigit.c_str()},
      {"reveal word in lower case reaches here as data", LowerCase(kRevealWord), nonDigit.c_str()},
      {"reveal word with a blank", kRevealWord + " ", nonDigit.c_str()},
      {"repeats and a letter: the first rule wins", "11X1", nonDigit.c_str()},
      {"five digits", "12345", length.c_str()},
      {"thousands of digits", std::string(5000, '7'), length.c_str()},
      {"four digits then a letter", "1234X", length.c_str()},
      {"zeros left by the start", "0000", unique.c_str()},
      {"one repeat", "1231", unique.c_str()},
      {"a repeat after the first digit", "1223", unique.c_str()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TRUtamaState state = RunningGame("7654", 2, 3);
    state.Tebakan.Text = row.guess;
    // Copied once the guess is in, so a rejection must leave the typed text in place as well.
    const TRUtamaState before = state;
    FakeWindow window;
    T2Click(state, window);
    EXPECT_EQ(state, before);
    EXPECT_EQ(window.calls, Calls{row.message});
  }
}

// The first number counts guess digits found anywhere in the secret, the second those in the right
// place. For 1572 and 5170, the digits 5, 1 and 7 occur and only 7 is in place: 3 and 1. The line
// starts with the guess's number in two digits, and four digits found but not all in place bring a
// box.
TEST(Guess, AcceptedGuessIsScoredAndListed) {
  struct Row {
    const char* name;
    std::string secret;
    std::string guess;
    int guessesBefore;
    std::string angka, posisi, line;
    Calls calls;
  };
  const std::string allDigits = "box Confirm OK: SELURUH DIGIT BERHASIL DIKETAHUI";
  const Row rows[] = {
      {"example of the rules", "1572", "5170", 3, "3", "1", "04 - 5170 - 3 - 1", {}},
      {"nothing in common", "7654", "0123", 0, "0", "0", "01 - 0123 - 0 - 0", {}},
      {"nine never scores", "8765", "9012", 0, "0", "0", "01 - 9012 - 0 - 0", {}},
      {"tenth guess", "7654", "4567", 9, "4", "0", "10 - 4567 - 4 - 0", {allDigits}},
      {"all digits, two in place", "7654", "7645", 1, "4", "2", "02 - 7645 - 4 - 2", {allDigits}},
      {"all digits, one in place", "7654", "7546", 1, "4", "1", "02 - 7546 - 4 - 1", {allDigits}},
      {"three digits, all three in place", "7654", "7604", 0, "3", "3", "01 - 7604 - 3 - 3", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TRUtamaState state = RunningGame(row.secret, 0, row.guessesBefore);
    state.Tebakan.Text = row.guess;
    TRUtamaState expected = state;
    FakeWindow window;
    T2Click(state, window);

    const std::string count = std::to_string(row.guessesBefore + 1);
    expected.TebakanKe.Caption = count;
    expected.AngkaBenar.Caption = row.angka;
    expected.PosisiBenar.Caption = row.posisi;
    expected.SkorList.Items.push_back(row.line);
    expected.JumlahTebakan = static_cast<std::uint8_t>(row.guessesBefore + 1);
    expected.Atas.Caption = count;
    EXPECT_EQ(state, expected);
    EXPECT_EQ(window.calls, row.calls);
  }
}

// Against 7654, the guess 1234 has only its 4 right, and in place, so both lines end in 1 - 1.
TEST(Guess, SameGuessTwiceCountsTwice) {
  TRUtamaState state = RunningGame("7654");
  FakeWindow window;
  state.Tebakan.Text = "1234";
  T2Click(state, window);
  T2Click(state, window);
  EXPECT_EQ(state.SkorList.Items,
            (std::vector<std::string>{"01 - 1234 - 1 - 1", "02 - 1234 - 1 - 1"}));
  EXPECT_EQ(state.JumlahTebakan, 2);
  EXPECT_EQ(state.Atas.Caption, "2");
}

TEST(Guess, WinBelowTheLimit) {
  TRUtamaState state = RunningGame("7654", 1, 4);
  state.Tebakan.Text = "7654";
  TRUtamaState expected = state;
  FakeWindow window;
  // The results are already written when the box opens; the buttons change after it.
  window.probe = [&] {
    // The expected call carries this text in brackets. The lambda holds the record by reference,
    // so it reads the values of that moment, with Enabled as 0 or 1.
    return "Atas=" + state.Atas.Caption + " Aksi=" + state.Aksi.Caption +
           " T1=" + std::to_string(state.T1.Enabled);
  };
  T2Click(state, window);

  EXPECT_EQ(window.calls, Calls{"box Custom Yes: SELAMAT ! ANDA MENANG [Atas=5 Aksi=Reset T1=0]"});
  // What is not set below must stay as it was, such as Visible of the four digits and Enabled of
  // Gaya.
  expected.TebakanKe.Caption = "5";
  expected.AngkaBenar.Caption = "4";
  expected.PosisiBenar.Caption = "4";
  expected.SkorList.Items.push_back("05 - 7654 - 4 - 4");
  expected.JumlahTebakan = 5;
  expected.Atas.Caption = "5";
  expected.Tebakan.Enabled = false;
  expected.Aksi.Caption = "Mulai";
  expected.mp.Caption = "&Mulai";
  expected.T1.Enabled = true;
  expected.T2.Enabled = false;
  EXPECT_EQ(state, expected);
  EXPECT_EQ(test::PhaseOf(state), test::Phase::Won);
}

// The word is no number, yet it brings no error box; the list, the count and the results stay as
// they were.
TEST(Guess, RevealWordShowsSecretAndCountsNothing) {
  TRUtamaState state = RunningGame("7654", 0, 2);
  state.Tebakan.Text = secret::kRevealWord;
  TRUtamaState expected = state;
  FakeWindow window;
  T2Click(state, window);
  expected.D1.Visible = expected.D2.Visible = expected.D3.Visible = expected.D4.Visible = true;
  expected.Tebakan.Enabled = false;
  expected.T2.Enabled = false;
  EXPECT_EQ(state, expected);
  EXPECT_TRUE(window.calls.empty());
  EXPECT_EQ(test::PhaseOf(state), test::Phase::Revealed);
}

// Each limit is met from one guess below it: 98 of 99, 19 of 20 and 4 of 5. A box for the guess
// itself comes before the beep and the message of the limit.
TEST(Guess, LastAllowedGuess) {
  struct Row {
    const char* name;
    std::uint8_t tingkat;
    int before;  // accepted guesses before this one
    std::string guess;
    Calls calls;
    test::Phase after;
  };
  const std::string mudah = "box Error OK: Ooops, kesempatan menebak anda sudah habis !";
  // The \\r in these texts is a backslash and an r, not a carriage return.
  const std::string biasa =
      "box Error OK: Sayang sekali, anda kehabisan kesempatan menebak !\\rCobalah tingkat "
      "kesulitan *Mudah* untuk latihan ....";
  const std::string susah =
      "box Error OK: Anda kehabisan kesempatan menebak !\\rCobalah tingkat kesulitan *Biasa* "
      "untuk pemanasan ....";
  const std::string win = "box Custom Yes: SELAMAT ! ANDA MENANG";
  const std::string all = "box Confirm OK: SELURUH DIGIT BERHASIL DIKETAHUI";
  const std::string notice5 =
      "box Information Yes: Anda diberi kesempatan menebak\\rsebanyak 5 kali, sesuai tingkat "
      "kesulitan terpilih.";
  const Row rows[] = {
      {"mudah, 99th guess", 0, 98, "0123", {mudah}, test::Phase::BetweenGames},
      {"biasa, 20th guess", 1, 19, "0123", {biasa}, test::Phase::BetweenGames},
      {"susah, 5th guess beeps first", 2, 4, "0123", {"beep", susah}, test::Phase::BetweenGames},
      {"susah, all digits found on the 5th",
       2,
       4,
       "4567",
       {all, "beep", susah},
       test::Phase::BetweenGames},
      {"susah, win on the 5th starts the next game",
       2,
       4,
       "7654",
       {win, "beep", susah, notice5},
       test::Phase::Running},
      {"susah, one below the limit", 2, 3, "0123", {}, test::Phase::Running},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TRUtamaState state = RunningGame("7654", row.tingkat, row.before);
    state.Tebakan.Text = row.guess;
    FakeWindow window;
    T2Click(state, window);
    EXPECT_EQ(window.calls, row.calls);
    EXPECT_EQ(test::PhaseOf(state), row.after) << test::PhaseName(test::PhaseOf(state));
    // The win on the fifth guess ends in a running game and is left out here; the next test checks
    // its record.
    if (row.after == test::Phase::BetweenGames) {
      // Running out resets without showing the secret.
      EXPECT_TRUE(state.SkorList.Items.empty());
      EXPECT_EQ(state.AngkaBenar.Caption, "0");
      EXPECT_EQ(state.Atas.Caption, "BEMPO V1.1");
      EXPECT_FALSE(state.D1.Visible);
      // The reset empties the list but leaves the count: after the 99th guess it still reads 99.
      EXPECT_EQ(state.JumlahTebakan, row.before + 1);
    }
  }
}

// Unlike a plain loss, this ends with the count at 0 and Atas at "0" instead of the title, and the
// level is locked again.
TEST(Guess, WinOnTheLastGuessStartsAFreshGame) {
  TRUtamaState state = RunningGame("7654", 2, 4);
  state.Tebakan.Text = "7654";
  FakeWindow window;
  T2Click(state, window);
  EXPECT_EQ(state.JumlahTebakan, 0);
  EXPECT_EQ(state.Atas.Caption, "0");
  EXPECT_EQ(state.Tebakan.Text, "0000");
  EXPECT_TRUE(state.SkorList.Items.empty());
  EXPECT_EQ(state.AngkaBenar.Caption, "0");
  EXPECT_FALSE(state.Gaya.Enabled);
}

// Four of five guesses are used, so counting even one of these would end the game.
TEST(Guess, RejectedGuessesDoNotCountTowardTheLimit) {
  TRUtamaState state = RunningGame("7654", 2, 4);
  FakeWindow window;
  for (const char* bad : {"", "1", "1122", "ABCD", "12345"}) {
    state.Tebakan.Text = bad;
    T2Click(state, window);
  }
  EXPECT_EQ(state.JumlahTebakan, 4);
  EXPECT_EQ(test::PhaseOf(state), test::Phase::Running);
}

TEST(Guess, AWholeGameAtEachLevelEndsAtItsLimit) {
  for (std::uint8_t tingkat = 0; tingkat < 3; ++tingkat) {
    // Widened to int because a std::uint8_t would print as a character.
    SCOPED_TRACE(int{tingkat});
    TRUtamaState state = RunningGame("7654", tingkat);
    FakeWindow window;
    int accepted = 0;
    while (test::PhaseOf(state) == test::Phase::Running) {
      // Shares no digit with 7654, so only the limit can end the game.
      state.Tebakan.Text = "0123";
      T2Click(state, window);
      ++accepted;
      // Stops the test if the game runs past 99, the highest limit, where the loop might not end.
      ASSERT_LE(accepted, 99);
    }
    EXPECT_EQ(accepted, kLevels[tingkat].BatasTebakan);
    EXPECT_EQ(test::PhaseOf(state), test::Phase::BetweenGames);
  }
}

}  // namespace
}  // namespace bempo
