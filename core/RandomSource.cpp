#include "core/RandomSource.h"

#include <sys/time.h>

#include <utility>

namespace bempo {

namespace {

constexpr std::uint32_t kMultiplier = 134775813;  // 0x08088405

}  // namespace

TimeOfDay UtcTimeOfDay(std::int64_t seconds, std::int64_t microseconds) {
  constexpr std::int64_t kMsPerDay = 86400000;
  std::int64_t ms = (seconds * 1000 + microseconds / 1000) % kMsPerDay;
  if (ms < 0) ms += kMsPerDay;
  const auto msOfDay = static_cast<unsigned>(ms);
  return {msOfDay / 3600000u, msOfDay / 60000u % 60u, msOfDay / 1000u % 60u, msOfDay % 1000u};
}

// gettimeofday rather than std::chrono's system clock: the two read the same clock, but the
// latter brings std::system_error, and with it printf and every error message of the C library,
// into the browser edition's download (a fifth of its code).
TimeOfDay SystemUtcTimeOfDay() {
  timeval now{};
  gettimeofday(&now, nullptr);
  return UtcTimeOfDay(now.tv_sec, now.tv_usec);
}

RandomSource::RandomSource() : clock_(SystemUtcTimeOfDay) {}

RandomSource::RandomSource(Clock clock) : clock_(std::move(clock)) {}

void RandomSource::Reseed() {
  const TimeOfDay now = clock_();
  seed_ = ((now.Hour * 60u + now.Minute) * 60u + now.Second) * 1000u + now.Millisecond;
}

std::uint32_t RandomSource::Draw(std::uint32_t N) {
  seed_ = seed_ * kMultiplier + 1u;  // wraps modulo 2^32
  // Scaled from the high bits of the seed, not taken modulo N.
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(seed_) * N) >> 32);
}

std::uint32_t RandomSource::Seed() const { return seed_; }

}  // namespace bempo
