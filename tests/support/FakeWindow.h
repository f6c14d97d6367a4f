#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/RandomSource.h"
#include "core/WindowServices.h"

// The window of the tests, the fuzz targets and the benchmarks: no toolkit and no test
// framework. A broken expectation throws, which fails a test and ends a fuzz run.
namespace bempo::test {

inline constexpr unsigned kDayMs = 86400000;
// 12:34:56.789 UTC: one millisecond a reading from here, the first secret drawn is 7654 and
// the second 1087.
inline constexpr unsigned kAfternoonMs = 45296789;

TimeOfDay At(unsigned hour, unsigned minute, unsigned second, unsigned millisecond);
unsigned MsOfDay(const TimeOfDay& time);

// A clock that reads start, start + step, start + 2 * step, ... milliseconds of the day, and
// throws once more readings are taken than were allowed: the draw is stuck.
class ScriptedClock {
 public:
  explicit ScriptedClock(unsigned startMs = kAfternoonMs, unsigned stepMs = 1,
                         std::size_t maxReadings = 100000);
  ScriptedClock(TimeOfDay start, unsigned stepMs, std::size_t maxReadings = 100000);
  RandomSource::Clock AsClock() const;
  std::size_t Readings() const { return *readings_; }

 private:
  unsigned startMs_;
  unsigned stepMs_;
  std::size_t maxReadings_;
  std::shared_ptr<std::size_t> readings_ = std::make_shared<std::size_t>(0);
};

// The same clock with no end to its readings, for windows that run as long as a test likes.
RandomSource::Clock SteppingClock(unsigned startMs = kAfternoonMs, unsigned stepMs = 1);

// The transcript's lines: "box Error OK: <text>", "ask <caption> | <prompt> | <default>",
// "beep" and "close". A '\r' in a text shows as "\r".
std::string Escape(std::string_view text);
const char* ButtonName(MessageButton button);
std::string BoxLine(std::string_view text, MessageKind kind, MessageButton button);
std::string AskLine(std::string_view caption, std::string_view prompt,
                    std::string_view defaultText);

enum class Transcript {
  Lines,  // every call is written down, and a prompt takes only scripted answers
  Count,  // boxes are only counted and a prompt with no answer left keeps its default
};

// Records every call of the handlers; AskText hands out the scripted answers in order.
class FakeWindow : public WindowServices {
 public:
  explicit FakeWindow(RandomSource::Clock clock = ScriptedClock().AsClock(),
                      Transcript transcript = Transcript::Lines);

  RandomSource& Random() override { return random_; }
  void ShowMessageBox(const std::string& text, MessageKind kind, MessageButton button) override;
  std::string AskText(const std::string& caption, const std::string& prompt,
                      const std::string& defaultText) override;
  void Beep() override { Write("beep"); }
  void CloseMainWindow() override { Write("close"); }

  std::vector<std::string> calls;
  std::deque<std::string> answers;
  std::size_t boxes = 0;
  // When set, each box line ends with " [" + probe() + "]": what stood in the record behind it.
  std::function<std::string()> probe;

 private:
  void Write(std::string line);

  RandomSource random_;
  Transcript transcript_;
};

}  // namespace bempo::test
