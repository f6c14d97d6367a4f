/*
 * Checks how T1Click draws the four secret digits from the window's clock, and what else it
 * changes in the record. A scripted start time and step fix both the secret and the number of
 * clock readings. The cases go from single known draws, through the record before and after a
 * draw, to a sweep over the whole day.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/Game.h"
#include "support/FakeWindow.h"
#include "support/Record.h"

namespace bempo {
namespace {

using test::At;
using test::FakeWindow;
using test::ScriptedClock;

std::string Secret(const TRUtamaState& s) {
  return s.D1.Caption + s.D2.Caption + s.D3.Caption + s.D4.Caption;
}

TEST(SecretDraw, ClockDecidesTheDigits) {
  struct Row {
    const char* name;
    TimeOfDay start;
    unsigned stepMs;
    const char* secret;
    std::size_t readings;
  };
  // Digits are drawn from D4 to D1, one reading a try, and a digit already taken is tried again.
  // From 12:34:56.789 in steps of 1 ms the tries give 4 4 4 5 5 5 6 6 6 6 7, so D4 to D1 become 4,
  // 5, 6, 7 after 11 readings.
  const Row rows[] = {
      {"one millisecond a reading", At(12, 34, 56, 789), 1, "7654", 11},
      {"sixteen milliseconds a reading", At(12, 34, 56, 789), 16, "5084", 35},
      {"from midnight", At(0, 0, 0, 0), 1, "3210", 12},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScriptedClock clock(row.start, row.stepMs, row.readings);
    FakeWindow window(clock.AsClock());
    TRUtamaState state;
    T1Click(state, window);
    EXPECT_EQ(Secret(state), row.secret);
    EXPECT_EQ(clock.Readings(), row.readings);
    EXPECT_TRUE(window.calls.empty());
  }
}

TEST(SecretDraw, SetsTheDrawnPhaseAndTouchesNothingElse) {
  struct Row {
    const char* name;
    void (*before)(TRUtamaState&);
  };
  const Row rows[] = {
      {"fresh window", [](TRUtamaState&) {}},
      {"revealed digits and old results, no game running",
       [](TRUtamaState& s) {
         s.D1.Visible = s.D2.Visible = s.D3.Visible = s.D4.Visible = true;
         s.TebakanKe.Caption = "7";
         s.AngkaBenar.Caption = "4";
         s.PosisiBenar.Caption = "2";
         s.Aksi.Enabled = s.mp.Enabled = false;
         s.Gaya.Enabled = false;
         s.Atas.Caption = "7";
         s.SkorList.Items = {"01 - 1234 - 1 - 0"};
         s.Tebakan.Text = "12";
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FakeWindow window;
    TRUtamaState state;
    row.before(state);
    // Gaya, Atas, the list and the guess text are not set below, so the draw must leave them as
    // they were.
    TRUtamaState expected = state;
    T1Click(state, window);

    expected.D1.Caption = "7";
    expected.D2.Caption = "6";
    expected.D3.Caption = "5";
    expected.D4.Caption = "4";
    expected.TebakanKe.Caption = expected.AngkaBenar.Caption = expected.PosisiBenar.Caption = "0";
    expected.D1.Visible = expected.D2.Visible = expected.D3.Visible = expected.D4.Visible = false;
    expected.T1.Enabled = expected.aa.Enabled = false;
    expected.mp.Enabled = expected.Aksi.Enabled = true;
    EXPECT_EQ(state, expected);
  }
}

TEST(SecretDraw, WhileGuessBoxEnabledResultsAndVisibilityStay) {
  FakeWindow window;
  TRUtamaState state;
  // With the guess box enabled the draw still replaces the digits, but skips zeroing the results
  // and hiding the digits.
  state.Tebakan.Enabled = true;
  state.AngkaBenar.Caption = "3";
  state.D2.Visible = true;
  T1Click(state, window);
  EXPECT_EQ(state.AngkaBenar.Caption, "3");
  EXPECT_TRUE(state.D2.Visible);
  EXPECT_EQ(Secret(state), "7654");
}

TEST(SecretDraw, AnyStartTimeAndStepGivesFourDifferentDigitsWithoutNine) {
  // Every millisecond-stepped draw is four consecutive digits falling from D1, modulo 9.
  for (unsigned start = 0; start < 86400000; start += 86400000 / 997) {
    // Splits milliseconds since midnight into clock fields: 86659, the second start, is 0 h 1 min
    // 26 s 659 ms.
    const TimeOfDay at{start / 3600000, start / 60000 % 60, start / 1000 % 60, start % 1000};
    for (unsigned step : {1u, 2u, 10u, 16u, 1000u}) {
      ScriptedClock clock(at, step);
      FakeWindow window(clock.AsClock());
      TRUtamaState state;
      T1Click(state, window);
      const std::string secret = Secret(state);
      ASSERT_EQ(secret.size(), 4u) << secret;
      EXPECT_EQ(std::set<char>(secret.begin(), secret.end()).size(), 4u) << secret;
      EXPECT_EQ(secret.find('9'), std::string::npos) << secret;
      if (step == 1) {
        // D4 is drawn first, so the others count up from it; with D4 = 6 the run wraps after 8 and
        // the secret is 0876.
        const int d4 = secret[3] - '0';
        EXPECT_EQ(secret[2] - '0', (d4 + 1) % 9) << secret;
        EXPECT_EQ(secret[1] - '0', (d4 + 2) % 9) << secret;
        EXPECT_EQ(secret[0] - '0', (d4 + 3) % 9) << secret;
      }
    }
  }
}

}  // namespace
}  // namespace bempo
