/*
 * Drives the click actions on a bare TRUtamaState and a FakeWindow and follows the game through
 * draw, start, guess, win and reset. Several tests copy a record, change just the fields an action
 * may touch and compare whole records, so a stray change elsewhere fails too. FakeWindow collects
 * the boxes shown and supplies the clock, which by default makes the first secret 7654. The last
 * test plays at random and checks rules that must hold after each step.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/Secrets.h"
#include "support/FakeWindow.h"
#include "support/Record.h"

namespace bempo {
namespace {

using test::FakeWindow;
using test::Phase;
using test::PhaseOf;
using Calls = std::vector<std::string>;

// The break in the expected text is a backslash followed by an r, two characters, not a carriage
// return.
std::string Notice(int n) {
  return "box Information Yes: Anda diberi kesempatan menebak\\rsebanyak " + std::to_string(n) +
         " kali, sesuai tingkat kesulitan terpilih.";
}

TEST(Start, FreshRecordHoldsTheInitialValues) {
  const TRUtamaState s;
  EXPECT_EQ(s.RUtama.Caption, "Artificial Intelligent");
  EXPECT_EQ(s.RUtama.Color, 0x8000000Fu);
  EXPECT_EQ(s.Atas.Caption, "BEMPO V1.1");
  EXPECT_EQ(s.D1.Caption + s.D2.Caption + s.D3.Caption + s.D4.Caption, "D1D2D3D4");
  EXPECT_EQ(s.Tebakan.Text, "TIRO");
  EXPECT_EQ(s.Bawah.Font.Color, 0x00FF0000u);
  EXPECT_EQ(s.BatasTebakan, 99);
  EXPECT_EQ(s.IndeksJudul, 0);
  EXPECT_EQ(PhaseOf(s), Phase::NoGame);

  // SiapSiap has to bring level and limit back to 0 and 99; with 7 and 1 put in first, a call that
  // did nothing would fail the comparison.
  TRUtamaState afterCreation;
  afterCreation.Tingkat = 7;
  afterCreation.BatasTebakan = 1;
  FakeWindow window;
  SiapSiap(afterCreation, window);
  EXPECT_EQ(afterCreation, s);
  EXPECT_TRUE(window.calls.empty());
}

TEST(Start, StartDrawsShowsTheNoticeThenClearsTheGuessAndList) {
  struct Row {
    const char* name;
    std::int32_t level;
    int limit;
  };
  const Row rows[] = {{"Mode Mudah", 0, 99}, {"Mode Biasa", 1, 20}, {"Mode Susah", 2, 5}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FakeWindow window;
    TRUtamaState state;
    state.SkorList.Items = {"old line"};
    state.Gaya.ItemIndex = row.level;
    GayaClick(state, window);
    // While the notice is open the game is set up but the guess box and list are not yet cleared.
    window.probe = [&] {
      return "Aksi=" + state.Aksi.Caption + " Atas=" + state.Atas.Caption +
             " Tebakan=" + state.Tebakan.Text +
             " lines=" + std::to_string(state.SkorList.Items.size());
    };
    AksiClick(state, window);
    // The probe's text stands in brackets after the recorded call, so this one string fixes the
    // order: captions are set before the notice, while the guess text and the old list line are
    // still there.
    EXPECT_EQ(window.calls, Calls{Notice(row.limit) + " [Aksi=Reset Atas=0 Tebakan=TIRO lines=1]"});

    // Built from a fresh record, so a field not named here must hold its initial value after the
    // start; that is how the old list line is shown to be gone.
    TRUtamaState expected;
    expected.Gaya.ItemIndex = row.level;
    expected.Tingkat = static_cast<std::uint8_t>(row.level);
    expected.BatasTebakan = static_cast<std::uint8_t>(row.limit);
    expected.D1.Caption = "7";
    expected.D2.Caption = "6";
    expected.D3.Caption = "5";
    expected.D4.Caption = "4";
    expected.T1.Enabled = expected.aa.Enabled = false;
    expected.Aksi.Caption = "Reset";
    expected.mp.Caption = "Re&set";
    expected.T2.Enabled = expected.Tebakan.Enabled = true;
    expected.Gaya.Enabled = false;
    expected.Atas.Caption = "0";
    expected.Tebakan.Text = "0000";
    EXPECT_EQ(state, expected);
  }
}

TEST(Start, DrawThenStartDrawsTwice) {
  test::ScriptedClock clock(test::At(12, 34, 56, 789), 1);
  FakeWindow window(clock.AsClock());
  TRUtamaState state;
  T1Click(state, window);
  EXPECT_EQ(PhaseOf(state), Phase::SecretDrawn);
  // Start makes a secret of its own even when one is already drawn, so the clock must be read
  // again and the digits below are those of the second draw.
  const std::size_t firstDraw = clock.Readings();
  AksiClick(state, window);
  EXPECT_GT(clock.Readings(), firstDraw);
  EXPECT_EQ(state.D1.Caption + state.D2.Caption + state.D3.Caption + state.D4.Caption, "1087");
  EXPECT_EQ(PhaseOf(state), Phase::Running);
}

TEST(Reset, ResetEndsTheGameKeepingSecretCountAndVisibility) {
  struct Row {
    const char* name;
    bool revealed;
  };
  for (const Row& row : {Row{"hidden", false}, Row{"after the reveal word", true}}) {
    SCOPED_TRACE(row.name);
    FakeWindow window;
    TRUtamaState state;
    AksiClick(state, window);
    // 7012 against 7654: a digit found, and in its place, so that the reset has counts to clear.
    state.Tebakan.Text = row.revealed ? std::string(secret::kRevealWord) : "7012";
    T2Click(state, window);
    if (!row.revealed) {
      ASSERT_EQ(state.PosisiBenar.Caption + state.AngkaBenar.Caption, "11");
    }
    // Copied after the guess, so whatever the lines below leave out must survive the reset: the
    // four digits, their visibility, the level and JumlahTebakan, even though TebakanKe goes back
    // to 0.
    TRUtamaState expected = state;
    window.calls.clear();
    mpClick(state, window);  // the menu twin runs the same click action

    expected.Aksi.Caption = "Mulai";
    expected.Aksi.Enabled = false;
    expected.mp.Caption = "&Mulai";
    expected.mp.Enabled = false;
    expected.T1.Enabled = expected.aa.Enabled = true;
    expected.T2.Enabled = expected.Tebakan.Enabled = false;
    expected.Gaya.Enabled = true;
    expected.Atas.Caption = "BEMPO V1.1";
    expected.TebakanKe.Caption = expected.PosisiBenar.Caption = expected.AngkaBenar.Caption = "0";
    expected.Tebakan.Text = "0000";
    expected.SkorList.Items.clear();
    EXPECT_EQ(state, expected);
    EXPECT_TRUE(window.calls.empty());
    EXPECT_EQ(PhaseOf(state), Phase::BetweenGames);

    // Only a draw opens the way to the next game, and it hides the digits again.
    aaClick(state, window);
    EXPECT_EQ(PhaseOf(state), Phase::SecretDrawn);
    EXPECT_FALSE(state.D1.Visible);
  }
}

// The actions do not look at the Enabled flags, so a caller has to test them first, as the random
// play below does. Here start and draw both work with Aksi and T1 switched off.
TEST(Start, ClickActionsRunWhateverTheEnabledFlags) {
  FakeWindow window;
  TRUtamaState state;
  state.Aksi.Enabled = false;
  mpClick(state, window);
  EXPECT_EQ(state.Aksi.Caption, "Reset");

  FakeWindow freshClock;
  TRUtamaState drawn;
  drawn.T1.Enabled = false;
  aaClick(drawn, freshClock);
  EXPECT_EQ(drawn.D4.Caption, "4");
}

TEST(Difficulty, GayaClickMapsTheSelection) {
  struct Row {
    std::int32_t index;
    int tingkat, batas;
  };
  const Row rows[] = {{0, 0, 99}, {1, 1, 20},         {2, 2, 5},         {-1, 1, 20},
                      {3, 1, 20}, {INT32_MIN, 1, 20}, {INT32_MAX, 1, 20}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.index);
    FakeWindow window;
    TRUtamaState state;
    // Begins at level 1 and limit 20, not at the initial 0 and 99, so the rows with an index
    // outside 0 to 2 show that both values are left alone and not reset.
    state.Tingkat = 1;
    state.BatasTebakan = 20;
    state.Gaya.ItemIndex = row.index;
    TRUtamaState expected = state;
    GayaClick(state, window);
    expected.Tingkat = static_cast<std::uint8_t>(row.tingkat);
    expected.BatasTebakan = static_cast<std::uint8_t>(row.batas);
    EXPECT_EQ(state, expected);
    EXPECT_TRUE(window.calls.empty());
  }
}

TEST(Phases, WonLeadsOnByDrawOrStart) {
  FakeWindow window;
  TRUtamaState state;
  AksiClick(state, window);
  state.Tebakan.Text = "7654";
  T2Click(state, window);
  ASSERT_EQ(PhaseOf(state), Phase::Won);
  // The copy lets the draw and the start each set out from the same win.
  TRUtamaState drawn = state;
  T1Click(drawn, window);
  EXPECT_EQ(PhaseOf(drawn), Phase::SecretDrawn);
  EXPECT_FALSE(drawn.Gaya.Enabled);
  EXPECT_FALSE(drawn.aa.Enabled);
  AksiClick(state, window);
  EXPECT_EQ(PhaseOf(state), Phase::Running);
  EXPECT_EQ(state.Tingkat, 0);
}

// The player can only use what is enabled; whatever he does, the record stays in a phase.
TEST(Phases, RandomPlayStaysInsideThePhases) {
  // The standard fixes what mt19937 yields for a seed, so a failing seed and step can be played
  // again. Some numbers are taken inside the Enabled checks, so altering a check alters the rest
  // of that seed's play.
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    FakeWindow window;
    TRUtamaState state;
    SiapSiap(state, window);
    for (int step = 0; step < 3000; ++step) {
      const TRUtamaState before = state;
      // 0 to 4 pick one control each; 5, 6 and 7 fall to the default, so three values in eight try
      // a guess.
      switch (rng() % 8) {
        case 0:
          if (state.T1.Enabled) T1Click(state, window);
          break;
        case 1:
          if (state.aa.Enabled) aaClick(state, window);
          break;
        case 2:
          if (state.Aksi.Enabled) AksiClick(state, window);
          break;
        case 3:
          if (state.mp.Enabled) mpClick(state, window);
          break;
        case 4:
          if (state.Gaya.Enabled) {
            const std::int32_t index = static_cast<std::int32_t>(rng() % 3);
            if (index != state.Gaya.ItemIndex) {
              state.Gaya.ItemIndex = index;
              GayaClick(state, window);
            }
          }
          break;
        default:
          if (state.T2.Enabled) {
            const std::string guesses[] = {"0123", "4567", "8012", std::string(secret::kRevealWord),
                                           "11",   "9876"};
            std::string guess = guesses[rng() % 6];
            // About one guess in three is the right answer, read from the captions even while they
            // are hidden; without it wins would be rare and the Won phase hardly visited.
            if (rng() % 3 == 0)
              guess = state.D1.Caption + state.D2.Caption + state.D3.Caption + state.D4.Caption;
            state.Tebakan.Text = guess;
            T2Click(state, window);
          }
          break;
      }
      const Phase phase = PhaseOf(state);
      ASSERT_NE(phase, Phase::Invalid) << "step " << step << "\nbefore " << test::Dump(before)
                                       << "\nafter  " << test::Dump(state);
      ASSERT_EQ(state.Tingkat, state.Gaya.ItemIndex);
      ASSERT_EQ(state.BatasTebakan, kLevels[state.Tingkat].BatasTebakan);
      // These hold only during a game, since a reset changes the captions but keeps JumlahTebakan.
      // The count stays below the limit: with limit 5 a running game has 0 to 4 guesses, and the
      // fifth must end it.
      if (phase == Phase::Running) {
        ASSERT_EQ(state.Atas.Caption, std::to_string(state.JumlahTebakan));
        ASSERT_EQ(state.TebakanKe.Caption, state.Atas.Caption);
        ASSERT_EQ(state.SkorList.Items.size(), state.JumlahTebakan);
        ASSERT_LT(state.JumlahTebakan, state.BatasTebakan);
      }
    }
  }
}

}  // namespace
}  // namespace bempo
