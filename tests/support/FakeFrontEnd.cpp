/*
 * Plays the front end without any widgets: it writes each box and prompt down as a line, keeps the
 * last painted state and answers prompts from a queue.
 */
#include "support/FakeFrontEnd.h"

#include <stdexcept>

#include "support/FakeWindow.h"

namespace bempo::test {

namespace {

const char* IconName(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::None: return "none";
    case BoxIcon::Information: return "information";
    case BoxIcon::Error: return "error";
    case BoxIcon::Question: return "question";
  }
  // Reached only by a value outside the enumeration.
  return "?";
}

}  // namespace

std::string FrontEndBoxLine(const Box& box) {
  return "box " + box.Caption + " " + IconName(box.Icon) + " " + ButtonName(box.Button) + ": " +
         Escape(box.Text);
}

void FakeFrontEnd::Paint(const TRUtamaState& state) {
  ++paints;
  painted = state;
  // The controls show what was painted, until the player changes them.
  guess = state.Tebakan.Text;
  level = state.Gaya.ItemIndex;
}

void FakeFrontEnd::ShowBox(const Box& box) {
  calls.push_back(FrontEndBoxLine(box));
  // Runs after the line is logged, so the hook already finds this box in the calls.
  if (whileBoxOpen) whileBoxOpen(box);
}

std::optional<std::string> FakeFrontEnd::AskText(const std::string& caption,
                                                 const std::string& prompt,
                                                 const std::string& defaultText) {
  calls.push_back(AskLine(caption, prompt, defaultText));
  if (whilePromptOpen) whilePromptOpen();
  // Stricter than ScriptedBoxes, where an empty queue means Cancel: here a Cancel must be queued
  // as an empty optional.
  if (answers.empty()) throw std::logic_error("the prompt was not expected");
  std::optional<std::string> answer = answers.front();
  answers.pop_front();
  return answer;
}

}  // namespace bempo::test
