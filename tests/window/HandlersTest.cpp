/*
 * Calls the handlers directly on a plain state record and a fake window, then checks both. The
 * fake window writes boxes and questions as lines into its calls list and serves queued answers,
 * so a test compares that list and the record with what it expects. The animation tests instead
 * watch the random seed, which moves when a colour is drawn. Where a game is started first, the
 * list is cleared before the handler under test runs.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/Secrets.h"
#include "support/FakeWindow.h"
#include "support/Record.h"
#include "window/Handlers.h"
#include "window/LongTexts.h"

namespace bempo {
namespace {

using test::FakeWindow;
using Calls = std::vector<std::string>;

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in{std::string(text)};
  while (std::getline(in, line, '\r')) lines.push_back(line);
  // getline yields nothing after a final separator, so the last empty line is added by hand: "a\r"
  // gives "a" and "", while an empty text gives no lines at all.
  if (!text.empty() && text.back() == '\r') lines.push_back("");
  return lines;
}

TEST(TitleAnimation, SpellsTheTitleBackwardsInTwentyThreeTicks) {
  FakeWindow window;
  TRUtamaState state;
  ASSERT_EQ(state.RUtama.Caption, "Artificial Intelligent");
  // The title's 22 characters and one blank make the 23-tick cycle. Tick 1 expects substr(22), the
  // blank alone, tick 2 "t ", and tick 23 the whole string with the index at 0. Tick 24 starts
  // again at the blank.
  const std::string full = "Artificial Intelligent ";
  std::vector<int> colourTicks;
  for (int tick = 1; tick <= 46; ++tick) {
    // A colour is drawn on its tick even where it comes out the same as the last one.
    const std::uint32_t seedBefore = window.Random().Seed();
    AnimTimer(state, window);
    const int inCycle = (tick - 1) % 23 + 1;
    ASSERT_EQ(state.RUtama.Caption, full.substr(23 - inCycle)) << "tick " << tick;
    ASSERT_EQ(state.IndeksJudul, 23 - inCycle) << "tick " << tick;
    if (window.Random().Seed() != seedBefore) colourTicks.push_back(tick);
  }
  EXPECT_EQ(colourTicks, (std::vector<int>{3, 8, 13, 18, 26, 31, 36, 41}));
  EXPECT_TRUE(window.calls.empty());
}

TEST(TitleAnimation, ColoursComeFromTheSharedGeneratorOnlyOnTheirTicks) {
  FakeWindow window;
  TRUtamaState state;
  RandomSource reference([] { return TimeOfDay{}; });
  std::vector<std::uint32_t> expected;
  std::vector<std::uint32_t> seen;
  for (int tick = 1; tick <= 23 * 5; ++tick) {
    const std::uint32_t seedBefore = window.Random().Seed();
    AnimTimer(state, window);
    const bool drew = window.Random().Seed() != seedBefore;
    const int inCycle = (tick - 1) % 23 + 1;
    ASSERT_EQ(drew, inCycle == 3 || inCycle == 8 || inCycle == 13 || inCycle == 18) << tick;
    if (drew) {
      // The reference advances only when the animation has drawn, and with the same argument, so
      // the two sequences stay in step and can be compared one by one. Five cycles give twenty
      // draws.
      expected.push_back(reference.Draw(0x8000000F));
      seen.push_back(state.Bawah.Font.Color);
    }
  }
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(seen.front(), 0u);  // from the starting seed the first colour is black
  // The rest of the record is decoration-free: only the title, index and colour moved.
  TRUtamaState other;
  // Copying these three fields onto a fresh record makes the comparison cover all the others: one
  // more changed field would fail it.
  other.RUtama.Caption = state.RUtama.Caption;
  other.IndeksJudul = state.IndeksJudul;
  other.Bawah.Font.Color = state.Bawah.Font.Color;
  EXPECT_EQ(state, other);
}

TEST(TextCommands, EachShowsItsTextAndChangesNothing) {
  struct Row {
    const char* name;
    void (*handler)(TRUtamaState&, WindowServices&);
    std::string call;
  };
  const Row rows[] = {
      {"rules", AturanClick, "box Information OK: " + test::Escape(std::string(text::kAturan))},
      {"about the program", InfoProgramClick,
       "box Information OK: " + test::Escape(std::string(text::kInfoProgram))},
      {"about the programmer", InfoPemrogramClick,
       "box Information OK: " + test::Escape(std::string(text::kInfoPemrogram))},
      {"thanks", utClick, "box Information OK: " + test::Escape(std::string(text::kTerimaKasih))},
      {"reproach", NahLo, "box Error Cancel: Ngapain lo nge-klik sembarangan !"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FakeWindow window;
    TRUtamaState state;
    // A started game and a guess take the record out of its defaults, so a handler that reset a
    // field would show up.
    AksiClick(state, window);
    state.Tebakan.Text = "0123";
    T2Click(state, window);
    const TRUtamaState before = state;
    window.calls.clear();
    row.handler(state, window);
    EXPECT_EQ(state, before);
    EXPECT_EQ(window.calls, Calls{row.call});
  }
}

TEST(TextCommands, LongTextsHaveTheirLines) {
  const auto rules = Lines(text::kAturan);
  ASSERT_EQ(rules.size(), 21u);
  EXPECT_EQ(rules[0], "Bempo V1.1 terdiri dari 3 tingkat kesulitan ;");
  EXPECT_EQ(rules[9], "* Tekan tombol \"Acak Angka\" untuk menentukan angka yang harus ditebak");
  EXPECT_EQ(rules[14], "* Anda dianggap menang jika \"Angka benar = 4\" dan \"Posisi benar = 4\"");
  EXPECT_EQ(rules[20], "karena sebenarnya manusia yang melakukannya.");
  for (int empty : {1, 5, 8, 16, 18}) EXPECT_EQ(rules[empty], "") << empty;

  const auto about = Lines(text::kInfoProgram);
  ASSERT_EQ(about.size(), 26u);
  EXPECT_EQ(about[0], "B E M P O     2 0 0 1");
  EXPECT_EQ(about[2], "Merupakan permainan \"asah otak\", \"putar logika\", \"pembunuh sepi\",");
  EXPECT_EQ(about[16], "lagi pelajaran kosong (eh emang ada mata pelajaran kosong ?\?\?)");
  for (int empty : {17, 20, 23}) EXPECT_EQ(about[empty], "") << empty;

  const auto author = Lines(text::kInfoPemrogram);
  EXPECT_EQ(author[0], "Semua tentang Pemrogram BEMPO 2001");
  EXPECT_EQ(author[1], "");

  const auto thanks = Lines(text::kTerimaKasih);
  ASSERT_EQ(thanks.size(), 14u);
  EXPECT_EQ(thanks[0], "Diucapkan Terima Kasih kepada ;");
  EXPECT_EQ(thanks[6], "*** Microsoft Windows 95 (Original),");
  for (int own : {7, 8}) {
    EXPECT_EQ(thanks[own].rfind("*** ", 0), 0u) << own;
    EXPECT_EQ(thanks[own].back(), ',') << own;
  }
  EXPECT_EQ(thanks[10], "*** serta semua pihak pendukung.");

  const auto message = Lines(text::kPesanPribadi);
  ASSERT_EQ(message.size(), 24u);
  EXPECT_EQ(message.front(), "DARI SAYA UNTUK SESEORANG YANG SAYA SUKAI");
  EXPECT_EQ(message.back(), "SAYA HANYA INGIN KAMU TAHU PERASAAN SAYA");
  int paragraphs = 1;
  // A bool adds as 0 or 1, so each blank line opens another paragraph: five blank lines give six.
  for (const auto& line : message) paragraphs += line.empty();
  EXPECT_EQ(paragraphs, 6);

  for (std::string_view text : {text::kAturan, text::kInfoProgram, text::kInfoPemrogram,
                                text::kTerimaKasih, text::kPesanPribadi}) {
    EXPECT_NE(text.back(), '\r');
    EXPECT_EQ(text.find('\n'), std::string_view::npos);
    // The cast matters where char is signed: a byte such as 0xE9 would be negative and pass as
    // below 0x80.
    for (char c : text) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
  }
}

TEST(CodePrompt, AnswersAreComparedOnTheirFirstSixCharacters) {
  const std::string ask = "ask Kode Rahasia Bempo | Ketikkan NIS anda ketika di STM | xxxxxx";
  const std::string personal =
      "box Information OK: " + test::Escape(std::string(text::kPesanPribadi));
  const std::string second =
      "box Information OK: Apabila terdapat pernikahan tanpa adanya cinta,\\rmaka ada pula cinta "
      "tanpa adanya pernikahan";
  const std::string messageCode(secret::kMessageCode);
  const std::string revealCode(secret::kRevealCode);
  struct Row {
    const char* name;
    std::string answer;
    Calls calls;
    bool reveals;
  };
  // Near misses sit beside the hits: five characters, or a blank in front, match nothing, while
  // what follows the sixth character is ignored. The first code opens two boxes in a row and
  // leaves the record alone; the second opens none and only makes the four digits visible.
  const Row rows[] = {
      {"cancelled: the default", "xxxxxx", {ask}, false},
      {"empty", "", {ask}, false},
      {"five characters of a code", messageCode.substr(0, 5), {ask}, false},
      {"blank first", " " + messageCode, {ask}, false},
      {"first code", messageCode, {ask, personal, second}, false},
      {"first code and more", messageCode + "abc", {ask, personal, second}, false},
      {"second code", revealCode, {ask}, true},
      {"second code and more", revealCode + " " + revealCode, {ask}, true},
      {"very long with any bytes",
       std::string(100000, '\xff') + std::string("\0\r\n", 3),
       {ask},
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FakeWindow window;
    TRUtamaState state;
    AksiClick(state, window);
    window.calls.clear();
    // Copied before the click, so the digits' visibility is the only difference that a row allows.
    TRUtamaState expected = state;
    window.answers = {row.answer};
    rhsClick(state, window);
    EXPECT_EQ(window.calls, row.calls);
    if (row.reveals) {
      expected.D1.Visible = expected.D2.Visible = expected.D3.Visible = expected.D4.Visible = true;
    }
    EXPECT_EQ(state, expected);
  }
}

// No secret has been drawn here, so the labels still carry the captions of a new record, and
// showing them does not count as starting a game.
TEST(CodePrompt, RevealBeforeAnyDrawShowsTheLabelNames) {
  FakeWindow window;
  TRUtamaState state;
  window.answers = {std::string(secret::kRevealCode)};
  rhsClick(state, window);
  EXPECT_TRUE(state.D1.Visible && state.D2.Visible && state.D3.Visible && state.D4.Visible);
  EXPECT_EQ(state.D1.Caption, "D1");
  EXPECT_EQ(test::PhaseOf(state), test::Phase::NoGame);
}

}  // namespace
}  // namespace bempo
