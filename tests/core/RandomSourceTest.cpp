/*
 * Checks a seeded number generator against exact expected results, then the split of an instant
 * into its UTC time of day. Draw advances the seed and scales it by the bound; Reseed replaces the
 * seed with the clock's milliseconds since midnight. The sequence tests feed in a scripted or
 * constant clock, so their numbers do not vary, and the last test reads the real one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "core/RandomSource.h"
#include "support/FakeWindow.h"
#include "support/Record.h"

namespace bempo {
namespace {

using test::At;
using test::MsOfDay;
using test::ScriptedClock;

// Hands out the given readings in order. The index sits behind a shared_ptr because the lambda's
// call operator is const and copies of the clock must keep one count. at() throws past the end, so
// a source that reads its clock more often than listed fails the test.
RandomSource FromReadings(std::vector<TimeOfDay> readings) {
  auto next = std::make_shared<std::size_t>(0);
  return RandomSource([readings, next]() { return readings.at((*next)++); });
}

TEST(RandomSource, DrawFollowsTheGeneratorFromSeedZero) {
  RandomSource random([] { return TimeOfDay{}; });
  EXPECT_EQ(random.Seed(), 0u);
  std::vector<std::uint32_t> drawn;
  for (int i = 0; i < 6; ++i) drawn.push_back(random.Draw(9));
  // Each result is the high 32 bits of seed times bound: seeds 1 and 134775814 times 9 stay below
  // 2^32 and give 0, while the third seed, 3698175007, gives 33283575063 / 2^32, rounded down to
  // 7.
  EXPECT_EQ(drawn, (std::vector<std::uint32_t>{0, 0, 7, 1, 2, 6}));
  // The first seed after 0 is 1; the next is the multiplier plus one.
  RandomSource again([] { return TimeOfDay{}; });
  again.Draw(9);
  EXPECT_EQ(again.Seed(), 1u);
  again.Draw(9);
  EXPECT_EQ(again.Seed(), 134775814u);
}

TEST(RandomSource, ReseedTakesMillisecondsSinceMidnight) {
  struct Row {
    const char* name;
    TimeOfDay reading;
    std::uint32_t seed;
    std::uint32_t nextDraw9;
  };
  const Row rows[] = {
      {"afternoon", At(12, 34, 56, 789), 45296789, 4},
      {"last millisecond of the day", At(23, 59, 59, 999), 86399999, 6},
      {"midnight", At(0, 0, 0, 0), 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RandomSource random = FromReadings({row.reading});
    random.Draw(5);  // whatever came before does not matter
    random.Reseed();
    EXPECT_EQ(random.Seed(), row.seed);
    EXPECT_EQ(random.Draw(9), row.nextDraw9);
  }
}

TEST(RandomSource, ConsecutiveMillisecondsClimbThroughTheDigits) {
  ScriptedClock clock(At(12, 34, 56, 789), 1);
  RandomSource random(clock.AsClock());
  std::vector<std::uint32_t> drawn;
  for (int i = 0; i < 20; ++i) {
    random.Reseed();
    drawn.push_back(random.Draw(9));
  }
  // One more millisecond in the seed raises the next seed by the multiplier, 134775813, about
  // 0.0314 of the 32-bit range, so Draw(9) rises by about 0.28. A digit thus holds for three or
  // four readings, and 8 is followed by 0 because the seed wraps at 2^32.
  EXPECT_EQ(drawn, (std::vector<std::uint32_t>{4, 4, 4, 5, 5, 5, 6, 6, 6, 6,
                                               7, 7, 7, 8, 8, 8, 8, 0, 0, 0}));
}

TEST(RandomSource, SameReadingGivesSameValue) {
  RandomSource random = FromReadings({At(7, 8, 9, 10), At(7, 8, 9, 10)});
  random.Reseed();
  const auto first = random.Draw(9);
  random.Reseed();
  EXPECT_EQ(random.Draw(9), first);
}

TEST(RandomSource, BoundsZeroOneAndTopBitSet) {
  RandomSource random([] { return TimeOfDay{}; });
  EXPECT_EQ(random.Draw(0), 0u);
  EXPECT_EQ(random.Seed(), 1u);  // advanced all the same
  EXPECT_EQ(random.Draw(1), 0u);
  EXPECT_EQ(random.Seed(), 134775814u);

  // The window colour word is a bound like any other unsigned number.
  RandomSource colours([] { return TimeOfDay{}; });
  EXPECT_EQ(colours.Draw(0x8000000F), 0u);
  std::uint32_t largest = 0;
  for (int i = 0; i < 100000; ++i) {
    const std::uint32_t value = colours.Draw(0x8000000F);
    ASSERT_LT(value, 0x8000000Fu);
    largest = std::max(largest, value);
  }
  // Scaled over the whole bound, not cut to 31 bits or taken modulo.
  EXPECT_GT(largest, 0x7FF00000u);
}

// The clock's reading of an instant: the UTC time of day, whatever the date.
TEST(RandomSource, AnInstantReadsAsItsUtcTimeOfDay) {
  struct Row {
    const char* name;
    std::int64_t seconds;
    std::int64_t microseconds;
    TimeOfDay expected;
  };
  // Before the epoch the day has to be rounded down, whereas C++ division rounds toward zero: -1 s
  // plus 999000 microseconds lies 1 ms before midnight and reads 23:59:59.999.
  const Row rows[] = {
      {"the epoch", 0, 0, At(0, 0, 0, 0)},
      {"the last millisecond of a minute, its microseconds dropped", 59, 999999, At(0, 0, 59, 999)},
      {"the next minute", 60, 0, At(0, 1, 0, 0)},
      {"the last millisecond of an hour", 3599, 999000, At(0, 59, 59, 999)},
      {"the next hour", 3600, 0, At(1, 0, 0, 0)},
      {"the last millisecond of a day", 86399, 999999, At(23, 59, 59, 999)},
      {"the midnight after it", 86400, 0, At(0, 0, 0, 0)},
      {"an afternoon years on", 1798979696, 789000, At(12, 34, 56, 789)},
      {"past 32 bits of seconds", 2147483648, 1000, At(3, 14, 8, 1)},
      {"a new century", 4102444800 - 1, 999999, At(23, 59, 59, 999)},
      {"a millisecond before the epoch", -1, 999000, At(23, 59, 59, 999)},
      {"a day and a second before the epoch", -86401, 0, At(23, 59, 59, 0)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TimeOfDay read = UtcTimeOfDay(row.seconds, row.microseconds);
    // The total alone would accept a missing carry, since 0:00:60 and 0:01:00 are equal in
    // milliseconds; the fields below tell them apart.
    EXPECT_EQ(MsOfDay(read), MsOfDay(row.expected));
    EXPECT_EQ(read.Hour, row.expected.Hour);
    EXPECT_EQ(read.Minute, row.expected.Minute);
    EXPECT_EQ(read.Second, row.expected.Second);
    EXPECT_EQ(read.Millisecond, row.expected.Millisecond);
  }
}

TEST(RandomSource, SystemClockGivesATimeOfDay) {
  const auto standardMsOfDay = [] {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() % 86400000;
  };
  // Reading between two standard readings brackets the value. Should midnight pass in between,
  // after is smaller than before and only the field limits are checked.
  const auto before = standardMsOfDay();
  const TimeOfDay now = SystemUtcTimeOfDay();
  const auto after = standardMsOfDay();
  // The UTC time of day, as the standard clock tells it (not local time, not another epoch).
  const long long read =
      ((now.Hour * 60LL + now.Minute) * 60 + now.Second) * 1000 + now.Millisecond;
  if (before <= after) {  // no midnight in between
    EXPECT_GE(read, before);
    EXPECT_LE(read, after);
  }
  EXPECT_LT(now.Hour, 24u);
  EXPECT_LT(now.Minute, 60u);
  EXPECT_LT(now.Second, 60u);
  EXPECT_LT(now.Millisecond, 1000u);
  RandomSource random;
  random.Reseed();
  EXPECT_LT(random.Seed(), 86400000u);
}

}  // namespace
}  // namespace bempo
