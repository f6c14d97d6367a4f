#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include "core/Game.h"
#include "core/RandomSource.h"
#include "core/TRUtamaState.h"
#include "support/FakeWindow.h"

namespace bempo::bench {
namespace {

using SystemClock = std::chrono::system_clock;
using std::chrono::nanoseconds;

constexpr std::int64_t kMsPerDay = 86400000;
constexpr std::int64_t kNsPerMs = 1000000;
constexpr std::int64_t kNsPerDay = kMsPerDay * kNsPerMs;

std::int64_t NsOfDay(SystemClock::time_point t) {
  const auto ns = std::chrono::duration_cast<nanoseconds>(t.time_since_epoch()).count();
  return (ns % kNsPerDay + kNsPerDay) % kNsPerDay;
}

std::int64_t MsOfDay(const TimeOfDay& t) {
  return ((t.Hour * 60 + t.Minute) * 60 + t.Second) * std::int64_t{1000} + t.Millisecond;
}

// What the system clock showed to one draw.
struct ClockLog {
  std::int64_t readings = 0;
  std::int64_t distinctMs = 0;
  std::int64_t firstMs = -1;
  std::int64_t lastMs = -1;
};

RandomSource::Clock CountingSystemClock(ClockLog& log) {
  return [&log] {
    const TimeOfDay now = SystemUtcTimeOfDay();
    const std::int64_t ms = MsOfDay(now);
    ++log.readings;
    if (log.firstMs < 0) log.firstMs = ms;
    if (ms != log.lastMs) {
      ++log.distinctMs;
      log.lastMs = ms;
    }
    return now;
  };
}

// Back to back, each draw would start where the last one ended, on the first millisecond
// of a new digit. A pause spread over two digits' runs (3.5 ms each) before every draw
// starts it anywhere in a run, as a player's click does. Not timed.
void PauseBeforeDraw(std::size_t draw) {
  const double spread = std::fmod(static_cast<double>(draw) * 0.6180339887, 1.0);
  std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int>(spread * 7083)));
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

double Ms(std::int64_t ns) { return static_cast<double>(ns) / kNsPerMs; }

// The draw as the game runs it, on the real clock read in its busy loop. Time is the mean
// wall time per draw; median_ms the median.
void BM_T1Click_SystemClock(benchmark::State& state) {
  bempo::test::FakeWindow window(SystemUtcTimeOfDay, bempo::test::Transcript::Count);
  TRUtamaState record;
  std::vector<double> drawMs;
  for (auto _ : state) {
    PauseBeforeDraw(drawMs.size());
    const auto start = SystemClock::now();
    T1Click(record, window);
    const auto wall = std::chrono::duration_cast<nanoseconds>(SystemClock::now() - start);
    state.SetIterationTime(static_cast<double>(wall.count()) / 1e9);
    drawMs.push_back(Ms(wall.count()));
  }
  state.counters["median_ms"] = Median(drawMs);
}
BENCHMARK(BM_T1Click_SystemClock)->UseManualTime()->MinTime(3.0)->Unit(benchmark::kMillisecond);

// The same draw with the clock's readings counted, to show its time is the clock's and not
// its own. Ratios are of sums over all draws.
//   readings, distinct_ms: per draw, clock readings and distinct milliseconds among them.
//   wall_per_wait: wall time over (distinct_ms - 1) ms. Skewed both ways: a draw starts
//     part-way into its first millisecond (below 1), and milliseconds that pass while the
//     thread is descheduled are never seen (above 1; skipped_ms per draw).
//   wall_per_need: wall time over the exact wait, from the draw's start to the moment the
//     clock turned to the millisecond of its last reading; 1.00 is a draw that costs nothing
//     beyond waiting for the clock.
//   median_late_us: the median per draw of wall time less that exact wait; unlike the ratio,
//     it is hardly moved by the few draws that lose the processor to other work.
void BM_T1Click_CountedClock(benchmark::State& state) {
  ClockLog log;
  bempo::test::FakeWindow window(CountingSystemClock(log), bempo::test::Transcript::Count);
  TRUtamaState record;
  std::vector<double> drawMs;
  std::vector<double> lateUs;
  std::int64_t readings = 0;
  std::int64_t distinctMs = 0;
  std::int64_t skippedMs = 0;
  std::int64_t wallNs = 0;
  std::int64_t needNs = 0;
  for (auto _ : state) {
    PauseBeforeDraw(drawMs.size());
    log = ClockLog{};
    const auto start = SystemClock::now();
    T1Click(record, window);
    const auto wall = std::chrono::duration_cast<nanoseconds>(SystemClock::now() - start);
    state.SetIterationTime(static_cast<double>(wall.count()) / 1e9);
    drawMs.push_back(Ms(wall.count()));
    const std::int64_t need = (log.lastMs * kNsPerMs - NsOfDay(start) + kNsPerDay) % kNsPerDay;
    lateUs.push_back(static_cast<double>(wall.count() - need) / 1e3);
    wallNs += wall.count();
    needNs += need;
    readings += log.readings;
    distinctMs += log.distinctMs;
    skippedMs += (log.lastMs - log.firstMs + kMsPerDay) % kMsPerDay + 1 - log.distinctMs;
  }
  const auto draws = static_cast<double>(state.iterations());
  const auto waitsMs = distinctMs - static_cast<std::int64_t>(state.iterations());
  state.counters["median_ms"] = Median(drawMs);
  state.counters["readings"] = static_cast<double>(readings) / draws;
  state.counters["distinct_ms"] = static_cast<double>(distinctMs) / draws;
  state.counters["skipped_ms"] = static_cast<double>(skippedMs) / draws;
  state.counters["wall_per_wait"] = waitsMs > 0 ? Ms(wallNs) / static_cast<double>(waitsMs) : 0;
  state.counters["median_late_us"] = Median(lateUs);
  state.counters["wall_per_need"] =
      needNs > 0 ? static_cast<double>(wallNs) / static_cast<double>(needNs) : 0;
}
BENCHMARK(BM_T1Click_CountedClock)->UseManualTime()->MinTime(3.0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bempo::bench

BENCHMARK_MAIN();
