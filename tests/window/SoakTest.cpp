#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

#include "core/Game.h"
#include "core/Messages.h"
#include "support/FakeWindow.h"
#include "support/Record.h"
#include "window/Handlers.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BEMPO_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define BEMPO_ASAN 1
#endif
#ifdef BEMPO_ASAN
// From the sanitizer runtime; gcc ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

// The window lives for as long as the player keeps it open: the title animation ticks twice a
// second and every game draws a secret. Neither may make the program grow.
namespace bempo {
namespace {

using test::FakeWindow;
using test::Phase;
using test::PhaseOf;
using test::SteppingClock;
using test::Transcript;

long ResidentKiB() {
#ifdef __EMSCRIPTEN__
  // WebAssembly's memory only grows: its size is all the program ever took.
  return static_cast<long>(__builtin_wasm_memory_size(0) * 64);
#elif defined(_WIN32)
  // Under Wine the working set also takes in Wine's own start-up, which goes on for a while
  // after the tests begin; what the game can make grow is the C runtime's heap, in use or free.
  std::size_t extent = 0;
  _HEAPINFO entry{};
  while (_heapwalk(&entry) == _HEAPOK) extent += entry._size;
  return static_cast<long>(extent / 1024);
#else
  std::ifstream statm("/proc/self/statm");
  long size = 0;
  long resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
#endif
}

// Bytes the program holds on the heap right now.
std::size_t HeapBytes() {
#if defined(BEMPO_ASAN)
  return __sanitizer_get_current_allocated_bytes();
#elif defined(__EMSCRIPTEN__)
  return static_cast<std::size_t>(mallinfo().uordblks);
#elif defined(_WIN32)
  // The C runtime's heap has no totals: its blocks in use are walked and summed.
  std::size_t used = 0;
  _HEAPINFO entry{};
  while (_heapwalk(&entry) == _HEAPOK) {
    if (entry._useflag == _USEDENTRY) used += entry._size;
  }
  return used;
#else
  return mallinfo2().uordblks;
#endif
}

struct Growth {
  long residentKiB;
  long long heapBytes;
};

// Runs step(0) .. step(total - 1), or until a step returns false, and tells how much memory
// grew from the end of the first quarter to the end of the run.
Growth RunMeasured(long total, const std::function<bool(long)>& step) {
  long i = 0;
  for (; i < total / 4 && step(i); ++i) {
  }
  const long residentBefore = ResidentKiB();
  const std::size_t heapBefore = HeapBytes();
  for (; i < total && step(i); ++i) {
  }
  return {ResidentKiB() - residentBefore,
          static_cast<long long>(HeapBytes()) - static_cast<long long>(heapBefore)};
}

// A leak of one small block per cycle, draw or game would pass these bounds many times over.
constexpr long kResidentSlackKiB = 512;
constexpr long long kHeapSlackBytes = 16 * 1024;
#ifdef BEMPO_ASAN
// Freed blocks wait in AddressSanitizer's quarantine, so where memory is freed and taken anew
// the resident size grows by up to this much; the heap count stays exact.
constexpr long kQuarantineKiB = 256 * 1024;
#else
constexpr long kQuarantineKiB = 0;
#endif

bool IsSecret(const TRUtamaState& s) {
  const std::string secret = s.D1.Caption + s.D2.Caption + s.D3.Caption + s.D4.Caption;
  if (secret.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    if (secret[i] < '0' || secret[i] > '8') return false;
    if (secret.find(secret[i], i + 1) != std::string::npos) return false;
  }
  return true;
}

TEST(Soak, TitleAnimationForWeeksStaysWithinItsTitle) {
  constexpr long kCycles = 200000;  // about 26 days of ticks
  const std::size_t title = text::TeksJudul.size();
  FakeWindow window(SteppingClock(0, 1), Transcript::Count);
  RandomSource reference([] { return TimeOfDay{}; });
  TRUtamaState state;
  bool steady = true;
  const Growth growth = RunMeasured(kCycles * 23, [&](long tick) {
    AnimTimer(state, window);
    const std::string& caption = state.RUtama.Caption;
    steady = steady && caption.size() <= title && caption.capacity() <= 2 * title &&
             state.IndeksJudul < title;
    if (tick % 23 == 22) steady = steady && caption == text::TeksJudul;
    return steady;
  });
  EXPECT_TRUE(steady) << test::Dump(state);
  // Four colours a cycle, all from the generator's fixed sequence.
  std::uint32_t colour = 0;
  for (long draw = 0; draw < kCycles * 4; ++draw) colour = reference.Draw(kClBtnFace);
  EXPECT_EQ(state.Bawah.Font.Color, colour);
  EXPECT_EQ(window.Random().Seed(), reference.Seed());
  EXPECT_LE(growth.residentKiB, kResidentSlackKiB);
  EXPECT_LE(growth.heapBytes, kHeapSlackBytes);
}

TEST(Soak, ThousandsOfDrawsGiveSecretsInFixedMemory) {
  struct Row {
    const char* name;
    unsigned startMs;
    unsigned stepMs;
  };
  const Row rows[] = {
      {"one millisecond a reading", 45296789, 1},
      {"sixteen milliseconds a reading", 45296789, 16},
      {"across midnight", 86399000, 7},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FakeWindow window(SteppingClock(row.startMs, row.stepMs), Transcript::Count);
    TRUtamaState state;
    bool allSecrets = true;
    const Growth growth = RunMeasured(20000, [&](long) {
      T1Click(state, window);
      allSecrets = allSecrets && IsSecret(state);
      return allSecrets;
    });
    EXPECT_TRUE(allSecrets) << test::Dump(state);
    EXPECT_EQ(PhaseOf(state), Phase::SecretDrawn);
    EXPECT_EQ(window.boxes, 0u);
    EXPECT_LE(growth.residentKiB, kResidentSlackKiB);
    EXPECT_LE(growth.heapBytes, kHeapSlackBytes);
  }
}

// Thousands of games at the three levels, won or played out to the limit.
TEST(Soak, LongPlayKeepsTheScoreListToOneGame) {
  FakeWindow window(SteppingClock(test::kAfternoonMs, 3), Transcript::Count);
  TRUtamaState state;
  SiapSiap(state, window);
  const char* const kMisses[] = {"0123", "4567", "8012", "3456", "7801", "2345", "6780"};
  bool bounded = true;
  long won = 0;
  long playedOut = 0;
  const Growth growth = RunMeasured(3000, [&](long game) {
    // Back to between games, the only phase where the level can be chosen.
    if (PhaseOf(state) == Phase::Won) AksiClick(state, window);
    if (state.Aksi.Caption == kAksiReset) AksiClick(state, window);
    state.Gaya.ItemIndex = static_cast<std::int32_t>(game % 3);
    GayaClick(state, window);
    T1Click(state, window);
    AksiClick(state, window);
    const long winAt = game % 101;  // often past the limit, so many games run out
    for (long guess = 0; guess < 200 && PhaseOf(state) == Phase::Running; ++guess) {
      state.Tebakan.Text =
          guess == winAt ? state.D1.Caption + state.D2.Caption + state.D3.Caption + state.D4.Caption
                         : kMisses[guess % 7];
      T2Click(state, window);
      bounded = bounded && state.SkorList.Items.size() <= 99 && state.JumlahTebakan <= 99;
    }
    won += PhaseOf(state) == Phase::Won;
    playedOut += PhaseOf(state) == Phase::BetweenGames;
    return bounded;
  });
  EXPECT_TRUE(bounded) << test::Dump(state);
  EXPECT_GT(won, 100) << won;
  EXPECT_GT(playedOut, 100) << playedOut;
  EXPECT_LE(growth.residentKiB, kResidentSlackKiB + kQuarantineKiB);
  EXPECT_LE(growth.heapBytes, kHeapSlackBytes);
}

}  // namespace
}  // namespace bempo
