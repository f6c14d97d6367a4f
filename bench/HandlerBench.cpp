#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/Game.h"
#include "core/TRUtamaState.h"
#include "support/FakeWindow.h"
#include "window/Handlers.h"

namespace bempo::bench {
namespace {

// Fewer than the 99 guesses of Mode Mudah, so the limit is never reached.
constexpr int kGuessesPerGame = 64;

TRUtamaState RunningGameAgainst7654(bempo::test::FakeWindow& window) {
  TRUtamaState record;
  AksiClick(record, window);
  record.D1.Caption = "7";
  record.D2.Caption = "6";
  record.D3.Caption = "5";
  record.D4.Caption = "4";
  record.Tebakan.Text = "1564";  // three digits right, one in place: no box
  return record;
}

// One accepted guess on a running game: validation, scoring, the three result labels, a new
// score line and the counter. Every kGuessesPerGame calls the counter, the guess number and
// the score list go back to a new game's values (the list keeps its capacity, as after the
// game's own reset); that cost is included, spread over the calls.
void BM_T2Click_AcceptedGuess(benchmark::State& state) {
  bempo::test::FakeWindow window(bempo::test::SteppingClock(), bempo::test::Transcript::Count);
  TRUtamaState record = RunningGameAgainst7654(window);
  window.boxes = 0;
  int guesses = 0;
  for (auto _ : state) {
    T2Click(record, window);
    benchmark::DoNotOptimize(record);
    if (++guesses == kGuessesPerGame) {
      guesses = 0;
      record.TebakanKe.Caption = "0";
      record.JumlahTebakan = 0;
      record.SkorList.Items.clear();
    }
  }
  if (window.boxes != 0 || record.AngkaBenar.Caption != "3" || record.PosisiBenar.Caption != "1" ||
      record.Aksi.Caption != kAksiReset) {
    state.SkipWithError("the guess was not an accepted, non-winning guess on a running game");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_T2Click_AcceptedGuess);

// One tick of the title animation; the ticks run through whole cycles, so the mean holds
// the four colour draws and the restart of each cycle of 23.
void BM_AnimTimer_Tick(benchmark::State& state) {
  bempo::test::FakeWindow window(bempo::test::SteppingClock(), bempo::test::Transcript::Count);
  TRUtamaState record;
  for (auto _ : state) {
    AnimTimer(record, window);
    benchmark::DoNotOptimize(record);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AnimTimer_Tick);

}  // namespace
}  // namespace bempo::bench

BENCHMARK_MAIN();
