#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "window/FrontEnd.h"

// The front end of the session tests: no toolkit and no test framework. It writes each call
// down as one line and plays the player's part from a script.
namespace bempo::test {

// The transcript's lines: "box <caption> <icon> <button>: <text>", "ask <caption> | <prompt> |
// <default>", "beep" and "end". Paints are only counted. A '\r' shows as "\r".
std::string FrontEndBoxLine(const Box& box);

class FakeFrontEnd : public FrontEnd {
 public:
  void Paint(const TRUtamaState& state) override;
  void ShowBox(const Box& box) override;
  std::optional<std::string> AskText(const std::string& caption, const std::string& prompt,
                                     const std::string& defaultText) override;
  void Beep() override { calls.push_back("beep"); }
  std::string GuessText() override { return guess; }
  int Level() override { return level; }
  void End() override { calls.push_back("end"); }

  // What the player has set in the window; a paint sets both as the record has them.
  std::string guess;
  int level = 0;
  // The prompt's answers in order; nothing stands for Cancel. None left fails the test.
  std::deque<std::optional<std::string>> answers;
  // Runs while a box or the prompt is open, as a player would act behind it.
  std::function<void(const Box&)> whileBoxOpen;
  std::function<void()> whilePromptOpen;

  std::vector<std::string> calls;
  int paints = 0;
  // The record as last painted.
  TRUtamaState painted;
};

}  // namespace bempo::test
