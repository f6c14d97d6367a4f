#pragma once

#include <cstdint>
#include <functional>

namespace bempo {

struct TimeOfDay {  // UTC
  unsigned Hour, Minute, Second, Millisecond;
};

// The game's one source of chance: a linear congruential generator whose seed
// the secret draw sets from the time of day before every single draw.
class RandomSource {
 public:
  using Clock = std::function<TimeOfDay()>;

  RandomSource();  // seed 0; reads the system clock: UTC time of day, milliseconds
  explicit RandomSource(Clock clock);  // seed 0; reads the given clock instead

  void Reseed();
  std::uint32_t Draw(std::uint32_t N);
  std::uint32_t Seed() const;

 private:
  Clock clock_;
  std::uint32_t seed_ = 0;
};

// The UTC time of day of an instant given as seconds and microseconds since 1970-01-01 UTC, to
// the millisecond; an instant before 1970 counts back from the midnight after it.
TimeOfDay UtcTimeOfDay(std::int64_t seconds, std::int64_t microseconds);

// The UTC time of day of the system clock, to the millisecond.
TimeOfDay SystemUtcTimeOfDay();

}  // namespace bempo
