/*
 * Feeds handlers a predictable time and scripted prompt answers, and turns what they do into text
 * a test can compare. The clock functions produce callables that a FakeWindow hands to its
 * RandomSource; the line builders give the transcript its format. The transcript mode, fixed at
 * construction, decides whether calls are stored at all and what an exhausted answer list means.
 */
#include "support/FakeWindow.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

namespace bempo::test {

namespace {

const char* KindName(MessageKind kind) {
  switch (kind) {
    case MessageKind::Information: return "Information";
    case MessageKind::Error: return "Error";
    case MessageKind::Confirm: return "Confirm";
    case MessageKind::Custom: return "Custom";
  }
  return "?";
}

}  // namespace

const char* ButtonName(MessageButton button) {
  switch (button) {
    case MessageButton::Yes: return "Yes";
    case MessageButton::OK: return "OK";
    case MessageButton::Cancel: return "Cancel";
  }
  return "?";
}

TimeOfDay At(unsigned hour, unsigned minute, unsigned second, unsigned millisecond) {
  return {hour, minute, second, millisecond};
}

unsigned MsOfDay(const TimeOfDay& time) {
  // 12:34:56.789 gives ((12 * 60 + 34) * 60 + 56) * 1000 + 789 = 45296789.
  return ((time.Hour * 60 + time.Minute) * 60 + time.Second) * 1000 + time.Millisecond;
}

ScriptedClock::ScriptedClock(unsigned startMs, unsigned stepMs, std::size_t maxReadings)
    : startMs_(startMs % kDayMs), stepMs_(stepMs), maxReadings_(maxReadings) {}

ScriptedClock::ScriptedClock(TimeOfDay start, unsigned stepMs, std::size_t maxReadings)
    : ScriptedClock(MsOfDay(start), stepMs, maxReadings) {}

RandomSource::Clock ScriptedClock::AsClock() const {
  // The lambda shares the counter and copies the rest, so it may outlive the ScriptedClock, and
  // Readings() still counts what it takes. A second AsClock() goes on from the same count, not
  // from the start.
  return [readings = readings_, start = startMs_, step = stepMs_, max = maxReadings_]() {
    if (*readings >= max) {
      throw std::runtime_error("the scripted clock ran out after " + std::to_string(max) +
                               " readings");
    }
    // Computed in 64 bits before the wrap at midnight: with a step of 3600000 the product alone
    // would overflow 32 bits once the count reaches 1194. From 86399999 with step 1, the second
    // reading is 00:00:00.000.
    const auto ms = static_cast<unsigned>((start + std::uint64_t{step} * *readings) % kDayMs);
    ++*readings;
    return TimeOfDay{ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000};
  };
}

RandomSource::Clock SteppingClock(unsigned startMs, unsigned stepMs) {
  return ScriptedClock(startMs, stepMs, std::numeric_limits<std::size_t>::max()).AsClock();
}

std::string Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out;
}

std::string BoxLine(std::string_view text, MessageKind kind, MessageButton button) {
  return std::string("box ") + KindName(kind) + " " + ButtonName(button) + ": " + Escape(text);
}

std::string AskLine(std::string_view caption, std::string_view prompt,
                    std::string_view defaultText) {
  return "ask " + Escape(caption) + " | " + Escape(prompt) + " | " + Escape(defaultText);
}

FakeWindow::FakeWindow(RandomSource::Clock clock, Transcript transcript)
    : random_(std::move(clock)), transcript_(transcript) {}

void FakeWindow::Write(std::string line) {
  if (transcript_ == Transcript::Lines) calls.push_back(std::move(line));
}

void FakeWindow::ShowMessageBox(const std::string& text, MessageKind kind, MessageButton button) {
  ++boxes;
  // Only the counter moves in this mode; the probe is not run.
  if (transcript_ == Transcript::Count) return;
  std::string line = BoxLine(text, kind, button);
  if (probe) line += " [" + probe() + "]";
  Write(std::move(line));
}

std::string FakeWindow::AskText(const std::string& caption, const std::string& prompt,
                                const std::string& defaultText) {
  if (transcript_ == Transcript::Lines) Write(AskLine(caption, prompt, defaultText));
  if (answers.empty()) {
    // Scripted answers are used up first in either mode; only then does counting mode fall back to
    // the default.
    if (transcript_ == Transcript::Count) return defaultText;
    throw std::logic_error("AskText was called with no scripted answer left");
  }
  std::string answer = std::move(answers.front());
  answers.pop_front();
  return answer;
}

}  // namespace bempo::test
