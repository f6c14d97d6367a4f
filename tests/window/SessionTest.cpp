#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Messages.h"
#include "core/Secrets.h"
#include "support/FakeFrontEnd.h"
#include "support/FakeWindow.h"
#include "support/Record.h"
#include "window/LongTexts.h"
#include "window/MenuModel.h"
#include "window/Session.h"

namespace bempo {
namespace {

using test::FakeFrontEnd;
using Calls = std::vector<std::string>;

// A box line gives the title, the icon and the button, then the text with its carriage returns
// written out as \r.
const std::string kFarewell =
    "box Information information OK: " + test::Escape(std::string(text::kFarewell));
const std::string kStartup =
    "box Information information Yes: " + test::Escape(std::string(text::kStartupNotice));

std::size_t Item(std::string_view name) { return *MenuIndex(name); }

// A session over the fake front end, created and greeted, with the greeting's line cleared.
struct Fixture {
  explicit Fixture(RandomSource::Clock clock = test::ScriptedClock().AsClock())
      : session(frontEnd, "bempo", std::move(clock)) {
    session.Created();
    // This uses up the one greeting, so a later Activated() adds no line to a test's calls.
    session.Activated();
    frontEnd.calls.clear();
  }
  // Declared before session, which is constructed with it and goes on using it: members are built
  // in this order and destroyed in reverse.
  FakeFrontEnd frontEnd;
  Session session;
};

TEST(Session, CreationPaintsAndOnlyTheFirstActivationGreets) {
  FakeFrontEnd frontEnd;
  frontEnd.guess = "TIRO";
  Session session(frontEnd, "bempo");
  session.Created();
  EXPECT_TRUE(frontEnd.calls.empty());
  EXPECT_GT(frontEnd.paints, 0);
  EXPECT_EQ(frontEnd.painted, session.State());
  // Text put in the guess box beforehand leaves no trace in the record, which still equals a
  // default one after creation.
  EXPECT_EQ(session.State(), TRUtamaState{});
  session.Activated();
  session.Activated();
  EXPECT_EQ(frontEnd.calls, Calls{kStartup});
}

// Each event runs its handler with what the player set copied in, and the record is painted
// afterwards.
TEST(Session, EventsRunTheirHandlers) {
  struct Row {
    const char* name;
    std::function<void(Fixture&)> act;
    Calls calls;
  };
  const std::vector<Row> rows{
      {"Tengah reproaches", [](Fixture& f) { f.session.Clicked(Control::Tengah); },
       Calls{"box Error error Cancel: " + std::string(text::kNahLo)}},
      {"T1 draws", [](Fixture& f) { f.session.Clicked(Control::T1); }, Calls{}},
      {"Aksi starts",
       [](Fixture& f) {
         f.session.Clicked(Control::T1);
         f.session.Clicked(Control::Aksi);
       },
       Calls{"box Information information Yes: Anda diberi kesempatan menebak\\rsebanyak 99 "
             "kali, sesuai tingkat kesulitan terpilih."}},
      {"T2 takes the guess box's text",
       [](Fixture& f) {
         f.session.Clicked(Control::T1);
         f.session.Clicked(Control::Aksi);
         f.frontEnd.calls.clear();
         f.frontEnd.guess = "12345";
         f.session.Clicked(Control::T2);
       },
       Calls{"box Error error OK: " + std::string(text::kNotFourDigits)}},
      {"all four digits out of place: a Confirm box",
       [](Fixture& f) {
         f.session.Clicked(Control::Aksi);
         f.frontEnd.calls.clear();
         const TRUtamaState& s = f.session.State();
         f.frontEnd.guess = s.D2.Caption + s.D3.Caption + s.D4.Caption + s.D1.Caption;
         f.session.Clicked(Control::T2);
       },
       Calls{"box Confirm question OK: " + std::string(text::kAllDigitsFound)}},
      {"Gaya takes the checked level",
       [](Fixture& f) {
         f.frontEnd.level = 2;
         f.session.Clicked(Control::Gaya);
       },
       Calls{}},
      {"the rules from the menu", [](Fixture& f) { f.session.MenuChosen(Item("Aturan")); },
       Calls{"box Information information OK: " + test::Escape(std::string(text::kAturan))}},
      {"the bar and the submenu run nothing",
       [](Fixture& f) {
         f.session.MenuChosen(Item("Bempo1"));
         f.session.MenuChosen(Item("Informasi"));
       },
       Calls{}},
      {"Ctrl+R", [](Fixture& f) { EXPECT_TRUE(f.session.KeyOffered(kCtrl | 'R')); },
       Calls{"box Information information OK: " + test::Escape(std::string(text::kInfoPemrogram))}},
      {"a plain letter is not the menu's",
       [](Fixture& f) { EXPECT_FALSE(f.session.KeyOffered('R')); }, Calls{}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Fixture f;
    row.act(f);
    EXPECT_EQ(f.frontEnd.calls, row.calls);
    EXPECT_EQ(f.frontEnd.painted, f.session.State());
  }
  Fixture drawn;
  drawn.session.Clicked(Control::T1);
  EXPECT_EQ(test::PhaseOf(drawn.session.State()), test::Phase::SecretDrawn);
  Fixture level;
  level.frontEnd.level = 2;
  level.session.Clicked(Control::Gaya);
  EXPECT_EQ(level.session.State().Tingkat, 2);
  EXPECT_EQ(level.session.State().BatasTebakan, 5);
}

TEST(Session, ADisabledMenuItemUsesUpItsKeyAndRunsNothing) {
  Fixture f;
  f.session.Clicked(Control::T1);
  f.session.Clicked(Control::Aksi);  // a game runs: aa is disabled
  ASSERT_FALSE(f.session.State().aa.Enabled);
  f.frontEnd.calls.clear();
  const TRUtamaState before = f.session.State();
  // The key stays the menu's own while its item is disabled; only the handler is left out.
  // Choosing the same item from the menu is dropped too.
  EXPECT_TRUE(f.session.KeyBelongsToMenu(114));
  EXPECT_TRUE(f.session.KeyOffered(114));  // F3
  f.session.MenuChosen(Item("aa"));
  EXPECT_TRUE(f.frontEnd.calls.empty());
  EXPECT_EQ(f.session.State(), before) << test::Differences(before, f.session.State());
}

// The record stands painted behind every box, and while a box waits nothing but the title
// tick runs.
TEST(Session, WhileABoxWaitsOnlyTheTickRuns) {
  Fixture f;
  int boxes = 0;
  f.frontEnd.whileBoxOpen = [&](const Box&) {
    ++boxes;
    EXPECT_EQ(f.frontEnd.painted, f.session.State());
    EXPECT_TRUE(f.session.Busy());
    const TRUtamaState before = f.session.State();
    const std::size_t calls = f.frontEnd.calls.size();
    f.frontEnd.whileBoxOpen = nullptr;
    // A refused event paints the record again: what the player moved goes back.
    f.frontEnd.guess = "99";
    f.frontEnd.level = (before.Gaya.ItemIndex + 1) % 3;
    f.session.Clicked(Control::T1);
    EXPECT_EQ(f.frontEnd.guess, before.Tebakan.Text);
    EXPECT_EQ(f.frontEnd.level, before.Gaya.ItemIndex);
    f.session.Clicked(Control::Tengah);
    f.session.MenuChosen(Item("Aturan"));
    EXPECT_FALSE(f.session.KeyBelongsToMenu(kCtrl | 'A'));
    EXPECT_FALSE(f.session.KeyOffered(kCtrl | 'A'));
    EXPECT_FALSE(f.session.CloseAsked());
    f.session.Activated();
    EXPECT_EQ(f.frontEnd.calls.size(), calls);
    EXPECT_EQ(f.session.State(), before) << test::Differences(before, f.session.State());
    // What the player moves behind the box (a level, by a screen reader) goes back on the tick
    // as well: the handler that waits still reads the record it left.
    f.frontEnd.level = (before.Gaya.ItemIndex + 1) % 3;
    f.frontEnd.guess = "1234";
    f.session.Tick();
    EXPECT_EQ(f.session.State().RUtama.Caption, " ");
    EXPECT_EQ(f.session.State().Gaya.ItemIndex, before.Gaya.ItemIndex);
    EXPECT_EQ(f.session.State().Tebakan.Text, before.Tebakan.Text);
    EXPECT_EQ(f.frontEnd.level, before.Gaya.ItemIndex);
    EXPECT_EQ(f.frontEnd.painted, f.session.State());
  };
  f.session.Clicked(Control::T1);
  f.session.Clicked(Control::Aksi);
  EXPECT_EQ(boxes, 1);
  EXPECT_FALSE(f.session.Busy());
  // Play goes on once the box has closed.
  f.session.MenuChosen(Item("Aturan"));
  EXPECT_EQ(f.frontEnd.calls.size(), 2u);
}

// An error that escapes a handler: its message and a full stop under the application's title,
// with the stop icon and OK; then play goes on.
TEST(Session, AnEscapedErrorGetsTheErrorBoxAndPlayGoesOn) {
  FakeFrontEnd frontEnd;
  Session session(frontEnd, "Tebak", test::ScriptedClock(test::kAfternoonMs, 0, 3).AsClock());
  session.Created();
  // What the handler wrote before the error stands painted behind its box.
  frontEnd.whileBoxOpen = [&](const Box&) {
    EXPECT_EQ(frontEnd.painted, session.State())
        << test::Differences(session.State(), frontEnd.painted);
  };
  session.Clicked(Control::T1);  // the clock never moves: the draw runs out of readings
  EXPECT_EQ(frontEnd.calls,
            Calls{"box Tebak error OK: the scripted clock ran out after 3 readings."});
  EXPECT_EQ(session.State().D4.Caption, "4");
  session.MenuChosen(99);
  EXPECT_EQ(frontEnd.calls.back(), "box Tebak error OK: No menu item 99.");
  session.MenuChosen(kMenu.size());  // the item just past the menu
  EXPECT_EQ(frontEnd.calls.back(),
            "box Tebak error OK: No menu item " + std::to_string(kMenu.size()) + ".");
  session.Clicked(static_cast<Control>(kControlNames.size()));
  EXPECT_EQ(frontEnd.calls.back(), "box Tebak error OK: No such control.");
  session.Clicked(Control::Tengah);
  EXPECT_EQ(frontEnd.calls.back(), "box Error error Cancel: " + std::string(text::kNahLo));
  EXPECT_FALSE(session.Busy());
}

TEST(Session, AnErrorOfAnyKindGetsTheErrorBox) {
  FakeFrontEnd frontEnd;
  Session session(frontEnd, "Tebak", []() -> TimeOfDay { throw 7; });
  session.Created();
  session.Clicked(Control::T1);
  EXPECT_EQ(frontEnd.calls, Calls{"box Tebak error OK: " + std::string(text::kUnknownError) + "."});
  EXPECT_FALSE(session.Busy());
}

// An error while the farewell is open ends the close, which can be asked for again.
TEST(Session, AnErrorDuringTheFarewellLeavesTheWindowOpen) {
  Fixture f;
  bool thrown = false;
  f.frontEnd.whileBoxOpen = [&](const Box& box) {
    if (box.Text == text::kFarewell && !thrown) {
      thrown = true;
      throw std::runtime_error("the box broke");
    }
  };
  EXPECT_FALSE(f.session.CloseAsked());
  EXPECT_FALSE(f.session.Ended());
  EXPECT_EQ(f.frontEnd.calls, (Calls{kFarewell, "box bempo error OK: the box broke."}));
  f.frontEnd.calls.clear();
  EXPECT_TRUE(f.session.CloseAsked());
  EXPECT_EQ(f.frontEnd.calls, (Calls{kFarewell, "end"}));
}

// At Mode Susah the fifth guess beeps through the front end, then shows its box.
TEST(Session, TheLastHardGuessBeepsBeforeItsBox) {
  Fixture f;
  f.frontEnd.level = 2;
  f.session.Clicked(Control::Gaya);
  f.session.Clicked(Control::Aksi);
  f.frontEnd.calls.clear();
  for (int guess = 1; guess <= 5; ++guess) {
    f.frontEnd.guess = "9012";  // no secret holds a 9: never all four digits
    f.session.Clicked(Control::T2);
    if (guess < 5) {
      EXPECT_EQ(f.frontEnd.calls, Calls{}) << guess;
    }
  }
  EXPECT_EQ(f.frontEnd.calls,
            (Calls{"beep", "box Error error OK: " + test::Escape(text::kOutOfGuessesSusah)}));
}

// Between events the typing is the player's; the tick takes it into the record before it paints,
// so the paint leaves it in the box.
TEST(Session, ATickTakesThePlayersTypingFirst) {
  Fixture f;
  f.frontEnd.guess = "12";
  f.frontEnd.level = 2;
  f.session.Tick();
  EXPECT_EQ(f.session.State().Tebakan.Text, "12");
  EXPECT_EQ(f.session.State().Gaya.ItemIndex, 2);
  EXPECT_EQ(f.frontEnd.guess, "12");
  EXPECT_EQ(f.frontEnd.level, 2);
  EXPECT_EQ(f.frontEnd.painted, f.session.State());
  EXPECT_EQ(f.session.State().RUtama.Caption, " ");
}

TEST(Session, TheWinIsACustomBoxUnderTheApplicationTitle) {
  Fixture f;
  f.session.Clicked(Control::T1);
  f.session.Clicked(Control::Aksi);
  const TRUtamaState& s = f.session.State();
  // The captions hold the drawn digits even while they are hidden, so joined in order they make
  // the winning guess.
  f.frontEnd.guess = s.D1.Caption + s.D2.Caption + s.D3.Caption + s.D4.Caption;
  f.session.Clicked(Control::T2);
  EXPECT_EQ(f.frontEnd.calls.back(), "box bempo none Yes: " + std::string(text::kWin));
}

TEST(Session, TheCodePromptTakesTheAnswerAndCancelKeepsTheDefault) {
  Fixture f;
  f.session.Clicked(Control::T1);
  f.frontEnd.answers = {std::nullopt, std::string(secret::kRevealCode) + "99"};
  // The record, with the typing it took in, stands painted behind the prompt.
  f.frontEnd.guess = "12";
  f.frontEnd.whilePromptOpen = [&] {
    EXPECT_EQ(f.frontEnd.painted.Tebakan.Text, "12");
    EXPECT_EQ(f.frontEnd.painted, f.session.State());
  };
  EXPECT_TRUE(f.session.KeyOffered(kCtrl | kVkF1));
  EXPECT_FALSE(f.session.State().D1.Visible);
  f.session.KeyOffered(kCtrl | kVkF1);
  EXPECT_TRUE(f.session.State().D1.Visible);
  const std::string ask = test::AskLine(text::kCodeCaption, text::kCodePrompt, text::kCodeDefault);
  EXPECT_EQ(f.frontEnd.calls, (Calls{ask, ask}));
}

TEST(Session, TheCloseShowsTheFarewellThenEnds) {
  struct Row {
    const char* name;
    std::function<bool(Session&)> close;
    Calls calls;
  };
  const std::string thanks =
      "box Information information OK: " + test::Escape(std::string(text::kTerimaKasih));
  const std::vector<Row> rows{
      {"title bar", [](Session& s) { return s.CloseAsked(); }, Calls{kFarewell, "end"}},
      {"Alt+F4: Alt and F4, the key after F3's 114",
       [](Session& s) { return s.KeyOffered(0x8000 + 115); }, Calls{kFarewell, "end"}},
      {"Ctrl+E",
       [](Session& s) {
         s.KeyOffered(kCtrl | 'E');
         return s.Ended();
       },
       Calls{thanks, kFarewell, "end"}},
      {"Selesai",
       [](Session& s) {
         s.MenuChosen(Item("Selesai"));
         return s.Ended();
       },
       Calls{thanks, kFarewell, "end"}},
      {"log-off",
       [](Session& s) {
         s.SessionEnding();
         return s.Ended();
       },
       Calls{"end"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Fixture f;
    // A second close while the farewell is open is refused.
    f.frontEnd.whileBoxOpen = [&](const Box& box) {
      if (box.Text == text::kFarewell) {
        EXPECT_FALSE(f.session.CloseAsked());
      }
    };
    EXPECT_TRUE(row.close(f.session));
    EXPECT_TRUE(f.session.Ended());
    EXPECT_EQ(f.frontEnd.calls, row.calls);
    // Nothing runs once the window has closed.
    const TRUtamaState after = f.session.State();
    f.session.Clicked(Control::Tengah);
    f.session.Tick();
    f.session.KeyOffered(kCtrl | 'A');
    f.session.SessionEnding();
    f.session.Activated();
    EXPECT_TRUE(f.session.CloseAsked());
    EXPECT_EQ(f.frontEnd.calls, row.calls);
    EXPECT_EQ(f.session.State(), after);
  }
}

// What every front end reads from the seam: the boxes' button captions, the prompt's limit, and
// the controls by their names in the layout.
TEST(FrontEnd, ButtonCaptionsThePromptsLimitAndTheControlsByName) {
  EXPECT_EQ(ButtonCaption(MessageButton::Yes), "&Yes");
  EXPECT_EQ(ButtonCaption(MessageButton::OK), "OK");
  EXPECT_EQ(ButtonCaption(MessageButton::Cancel), "Cancel");
  EXPECT_EQ(kPromptMaxLength, 255);
  struct Row {
    const char* name;
    std::optional<Control> control;
  };
  const Row rows[] = {
      {"T1", Control::T1},        {"Aksi", Control::Aksi},     {"T2", Control::T2},
      {"Gaya", Control::Gaya},    {"Tengah", Control::Tengah}, {"Tebakan", std::nullopt},
      {"SkorList", std::nullopt}, {"D1", std::nullopt},        {"t1", std::nullopt},
      {"", std::nullopt},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ControlNamed(row.name), row.control) << row.name;
  }
}

}  // namespace
}  // namespace bempo
