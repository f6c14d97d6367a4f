#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/RandomSource.h"
#include "core/TRUtamaState.h"
#include "core/WindowServices.h"
#include "support/SilentWindow.h"

namespace bempo::test {

// A clock that reads start, start + step, start + 2 * step, ... milliseconds and
// fails the test (by throwing) once more readings are taken than were allowed.
class ScriptedClock {
 public:
  ScriptedClock(TimeOfDay start, unsigned stepMs, std::size_t maxReadings = 100000);
  RandomSource::Clock AsClock();
  std::size_t Readings() const { return *readings_; }

 private:
  unsigned startMs_;
  unsigned stepMs_;
  std::size_t maxReadings_;
  std::shared_ptr<std::size_t> readings_ = std::make_shared<std::size_t>(0);
};

TimeOfDay At(unsigned hour, unsigned minute, unsigned second, unsigned millisecond);

// Records every call of the handlers as one readable line:
//   "box Error OK: <text>", "ask <caption> | <prompt> | <default>", "beep", "close".
// A '\r' in a text shows as "\r". AskText hands out the scripted answers in order.
class FakeWindow : public WindowServices {
 public:
  FakeWindow();
  explicit FakeWindow(RandomSource::Clock clock);

  RandomSource& Random() override { return random_; }
  void ShowMessageBox(const std::string& text, MessageKind kind, MessageButton button) override;
  std::string AskText(const std::string& caption, const std::string& prompt,
                      const std::string& defaultText) override;
  void Beep() override { calls.push_back("beep"); }
  void CloseMainWindow() override { calls.push_back("close"); }

  std::vector<std::string> calls;
  std::deque<std::string> answers;
  // When set, each box line ends with " [" + probe() + "]": what stood in the record behind it.
  std::function<std::string()> probe;

 private:
  RandomSource random_;
};

std::string Escape(const std::string& text);
std::string Dump(const TRUtamaState& state);

// The six phases of a game, read off the record; Invalid when it fits none.
enum class Phase { NoGame, SecretDrawn, Running, Won, Revealed, BetweenGames, Invalid };
Phase PhaseOf(const TRUtamaState& state);
const char* PhaseName(Phase phase);

}  // namespace bempo::test

namespace bempo {
// Lets GoogleTest print whole records in failure messages.
void PrintTo(const TRUtamaState& state, std::ostream* os);
}  // namespace bempo
