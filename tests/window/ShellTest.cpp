/*
 * Checks the window's start, close and exit handlers and the title derived from the program path.
 * The handler test passes one shared record through all three, giving each call a fresh
 * FakeWindow, so each transcript holds only that call's boxes and closes. The title test is a
 * table of paths and expected results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FakeWindow.h"
#include "support/Record.h"
#include "window/LongTexts.h"
#include "window/Shell.h"

namespace bempo {
namespace {

using test::FakeWindow;
using Calls = std::vector<std::string>;

TEST(Shell, StartupNoticeFarewellAndExitCommand) {
  const std::string farewell =
      "box Information OK: Suatu saat mahluk luar angkasa akan berpikir\\rbahwa ada kehidupan "
      "cerdas di atas muka bumi.";
  const std::string thanks = "box Information OK: " + test::Escape(std::string(text::kTerimaKasih));
  TRUtamaState state;
  // Set before the copy is taken, so a handler that clears or rewrites the guess fails the final
  // comparison.
  state.Tebakan.Text = "12";
  const TRUtamaState before = state;

  FakeWindow startup;
  Bempo(state, startup);
  // The credit line, then the build line naming the edition the build is for.
  EXPECT_EQ(startup.calls, Calls{"box Information Yes: Bempo versi 1.1 (revisi #1)\\r"
                                 "Oleh Pemrogram BEMPO, dirilis tahun 2001\\r"
                                 "Dibangun ulang dengan C++20 dan " BEMPO_EDITION});

  for (CloseAction action :
       {CloseAction::None, CloseAction::Hide, CloseAction::Minimize, CloseAction::Free}) {
    FakeWindow closing;
    CloseAction inOut = action;
    Keluar(state, closing, inOut);
    EXPECT_EQ(inOut, action);
    EXPECT_EQ(closing.calls, Calls{farewell});
  }

  FakeWindow exiting;
  SelesaiClick(state, exiting);
  // The thanks must come before the close. The extra parentheses keep the comma inside the braces
  // from splitting the macro's arguments.
  EXPECT_EQ(exiting.calls, (Calls{thanks, "close"}));
  EXPECT_EQ(state, before);
}

TEST(Shell, ApplicationTitleFromTheProgramPath) {
  struct Row {
    std::string path;
    std::string title;
  };
  // Expected titles drop everything through the last separator of either kind, then everything
  // from the first dot: D:\APPS\tebak.lama.exe gives tebak.lama.exe, then tebak. The first
  // character stays and later capitals are lowered, Latin-1 ones by 0x20 (0xC0 to 0xE0), while
  // 0xD7 and 0xDF stay.
  const Row rows[] = {
      {"C:\\GAMES\\TEBAK.EXE", "Tebak"},
      {"D:\\APPS\\tebak.lama.exe", "tebak"},
      {"C:\\MY.DIR\\GAME", "Game"},
      {"/usr/games/BEMPO", "Bempo"},
      {"/usr/local/bin/bempo", "bempo"},
      {"/home/a.b/Bempo.AppImage", "Bempo"},
      {"mixed/sep\\arators/XY", "Xy"},
      {"bempo", "bempo"},
      {"", ""},
      {"/", ""},
      {"...", ""},
      {"/opt/.hidden", ""},
      {"C:\\GAMES\\", ""},
      {"/x/\xC9"
       "COLE\xC0",
       "\xC9"
       "cole\xE0"},
      {"/x/A\xD7"
       "B",
       "A\xD7"
       "b"},
      {"/x/AZ", "Az"},
      {"/x/A@[", "A@["},
      {"/x/A\xBF\xC0\xDE\xDF", "A\xBF\xE0\xFE\xDF"},
      {std::string(10000, '/') + std::string(300, 'Q'), "Q" + std::string(299, 'q')},
      {std::string("/x/N\0L", 6), std::string("N\0l", 3)},
  };
  for (const Row& row : rows) {
    // Cut to 40 characters because one row's path is 10300 long.
    SCOPED_TRACE(test::Escape(row.path.substr(0, 40)));
    EXPECT_EQ(ApplicationTitle(row.path), row.title);
  }
}

}  // namespace
}  // namespace bempo
