#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "core/RandomSource.h"
#include "core/WindowServices.h"

namespace bempo::bench {

// Window services that cost nothing: boxes only count, so a bench times the handler alone.
class QuietWindow : public WindowServices {
 public:
  QuietWindow() = default;  // the system clock
  explicit QuietWindow(RandomSource::Clock clock) : random_(std::move(clock)) {}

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

// A clock that moves on by one millisecond per reading, so a draw always ends.
inline RandomSource::Clock SteppingClock() {
  return [ms = 45296789u]() mutable {
    const unsigned now = ms++;
    return TimeOfDay{now / 3600000u, now / 60000u % 60u, now / 1000u % 60u, now % 1000u};
  };
}

}  // namespace bempo::bench
