// Any answer to the hidden code prompt. The prompt may only ever show the two messages, for the
// message code, and make the digits visible, for the reveal code; nothing else may change.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Game.h"
#include "core/Messages.h"
#include "core/Secrets.h"
#include "fuzz/FuzzSupport.h"
#include "window/Handlers.h"
#include "window/LongTexts.h"

namespace bempo::fuzz {
namespace {

bool StartsWith(const std::string& answer, std::string_view code) {
  return answer.size() >= code.size() && std::equal(code.begin(), code.end(), answer.begin());
}

void AnswerAndCheck(TRUtamaState& state, FakeWindow& window, const std::string& answer) {
  const TRUtamaState before = state;
  window.calls.clear();
  window.answers = {answer};
  rhsClick(state, window);

  std::vector<std::string> calls{
      test::AskLine(text::kCodeCaption, text::kCodePrompt, text::kCodeDefault)};
  if (StartsWith(answer, secret::kMessageCode)) {
    calls.push_back(BoxLine(text::kPesanPribadi, MessageKind::Information, MessageButton::OK));
    calls.push_back(BoxLine(text::kSecondMessage, MessageKind::Information, MessageButton::OK));
  }
  TRUtamaState expected = before;
  if (StartsWith(answer, secret::kRevealCode)) {
    expected.D1.Visible = expected.D2.Visible = expected.D3.Visible = expected.D4.Visible = true;
  }
  RequireCalls(calls, window.calls, "the prompt asks once; only the message code shows boxes");
  Require(window.answers.empty(), "the prompt asks exactly once");
  RequireRecord(expected, state, "only the reveal code changes the record: the digits show");
}

}  // namespace
}  // namespace bempo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace bempo;
  using namespace bempo::fuzz;
  const std::string answer(reinterpret_cast<const char*>(data), size);
  FakeWindow window(FuzzClock(test::kAfternoonMs, 1));

  // Before any draw, and with a game running with its digits hidden.
  TRUtamaState fresh;
  SiapSiap(fresh, window);
  AnswerAndCheck(fresh, window, answer);
  TRUtamaState running;
  SiapSiap(running, window);
  AksiClick(running, window);
  running.Tebakan.Text = "0123";
  T2Click(running, window);
  AnswerAndCheck(running, window, answer);
  return 0;
}
