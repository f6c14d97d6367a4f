#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "core/RandomSource.h"
#include "core/WindowServices.h"

namespace bempo::test {

// A clock one millisecond further at each reading, from 12:34:56.789 UTC unless told
// otherwise: the first secret drawn is then 7654, the second 1087.
inline RandomSource::Clock SteppingClock(unsigned startMs = 45296789) {
  auto ms = std::make_shared<unsigned>(startMs);
  return [ms] {
    const unsigned now = (*ms)++ % 86400000u;
    return TimeOfDay{now / 3600000u, now / 60000u % 60u, now / 1000u % 60u, now % 1000u};
  };
}

// A window whose boxes only count and whose prompt keeps its default: for long runs and
// benchmarks, which time or soak the handlers alone.
class SilentWindow : public WindowServices {
 public:
  SilentWindow() = default;  // the system clock
  explicit SilentWindow(RandomSource::Clock clock) : random_(std::move(clock)) {}

  RandomSource& Random() override { return random_; }
  void ShowMessageBox(const std::string&, MessageKind, MessageButton) override { ++boxes; }
  std::string AskText(const std::string&, const std::string&, const std::string& d) override {
    return d;
  }
  void Beep() override {}
  void CloseMainWindow() override {}

  std::size_t boxes = 0;

 private:
  RandomSource random_;
};

}  // namespace bempo::test
