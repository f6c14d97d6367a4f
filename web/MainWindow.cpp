// The browser's window: a front end over the game's session. The page's events reach the
// session through the functions below; the session reaches the page through web/PageBridge.h.
// A box or the prompt waits for the player through Asyncify, so the handler goes on when it
// closes.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "web/Colours.h"
#include "web/PageBridge.h"
#include "window/FrontEnd.h"
#include "window/Look.h"
#include "window/MenuModel.h"
#include "window/RecordView.h"
#include "window/Session.h"

namespace bempo {

namespace {

// The installed desktop program is "bempo"; its title heads Custom boxes and error boxes.
constexpr std::string_view kApplicationTitle = "bempo";
constexpr int kAnswerSize = kPromptMaxLength + 1;

// Hands the fields to the page, three texts a row.
void SendFields(const std::vector<ShownField>& fields, bool paint) {
  std::vector<const char*> texts;
  std::vector<int> lengths;
  texts.reserve(fields.size() * 3);
  lengths.reserve(fields.size() * 3);
  const auto add = [&](std::string_view text) {
    texts.push_back(text.data());
    lengths.push_back(static_cast<int>(text.size()));
  };
  for (const ShownField& field : fields) {
    add(field.Control);
    add(field.Property);
    add(field.Value);
  }
  JsFields(texts.data(), lengths.data(), static_cast<int>(fields.size()), paint ? 1 : 0);
}

class MainWindow : public FrontEnd {
 public:
  void Paint(const TRUtamaState& state) override {
    std::vector<ShownField> fields = ShownFields(state);
    // The page shows a colour as CSS.
    for (ShownField& field : fields) {
      if (field.Property == "Color" || field.Property == "Font.Color") {
        field.Value = CssColour(ColourWord(field.Value));
      }
    }
    SendFields(fields, true);
  }

  void ShowBox(const Box& box) override {
    JsShowMessageBox(box.Caption.data(), static_cast<int>(box.Caption.size()), box.Text.data(),
                     static_cast<int>(box.Text.size()), static_cast<int>(box.Icon),
                     static_cast<int>(box.Button));
  }

  std::optional<std::string> AskText(const std::string& caption, const std::string& prompt,
                                     const std::string& defaultText) override {
    std::array<char, kAnswerSize> answer{};
    const int length = JsAskText(caption.data(), static_cast<int>(caption.size()), prompt.data(),
                                 static_cast<int>(prompt.size()), defaultText.data(),
                                 static_cast<int>(defaultText.size()), answer.data(), kAnswerSize);
    if (length < 0) return std::nullopt;
    return std::string(answer.data(), static_cast<std::size_t>(std::min(length, kAnswerSize - 1)));
  }

  void Beep() override { JsBeep(); }

  std::string GuessText() override {
    std::array<char, kAnswerSize> text{};
    const int length = JsGuessText(text.data(), kAnswerSize);
    return std::string(text.data(), static_cast<std::size_t>(std::clamp(length, 0, kAnswerSize)));
  }

  int Level() override { return JsLevel(); }

  // A page cannot end its process: the window stays in view, ended.
  void End() override { JsEnded(); }
};

// The page has one window for its whole life.
struct Window {
  MainWindow page;
  Session session{page, std::string(kApplicationTitle)};
};

Window& TheWindow() {
  static Window window;
  return window;
}

Session& TheSession() { return TheWindow().session; }

// An event from the page: the page takes no other until this one has finished, boxes included.
template <typename Event>
void Handle(Event event) {
  JsBusy(1);
  event(TheSession());
  JsBusy(TheSession().Busy() ? 1 : 0);
}

// What the page needs before the first event. It never waits for a box, so it stays out of
// Asyncify's way (asyncify-remove.txt) and apart from the events.
[[gnu::noinline]] void TellPage() {
  JsStart(kShift, kCtrl, kAlt, kVkF1, look::kTickMs, kPromptMaxLength);
  for (const MessageButton button :
       {MessageButton::Yes, MessageButton::OK, MessageButton::Cancel}) {
    const std::string_view caption = ButtonCaption(button);
    JsBoxButton(static_cast<int>(button), caption.data(), static_cast<int>(caption.size()));
  }
  for (std::size_t i = 0; i < kMenu.size(); ++i) {
    const MenuItem& item = kMenu[i];
    JsMenuItem(static_cast<int>(i), std::string(item.Name).c_str(), item.Caption.data(),
               static_cast<int>(item.Caption.size()), ShortcutText(item.Shortcut).c_str(),
               item.Shortcut, item.Parent, item.Visible);
  }
  for (std::size_t i = 0; i < kControlNames.size(); ++i) {
    JsControl(static_cast<int>(i), std::string(kControlNames[i]).c_str());
  }
}

}  // namespace

}  // namespace bempo

// The page's events.
extern "C" {

EMSCRIPTEN_KEEPALIVE void BempoStart(void) {
  bempo::TellPage();
  bempo::Handle([](bempo::Session& session) { session.Created(); });
}
EMSCRIPTEN_KEEPALIVE void BempoActivate(void) {
  bempo::Handle([](bempo::Session& session) { session.Activated(); });
}
// A control by its index as told through JsControl; an unknown one shows the error box.
EMSCRIPTEN_KEEPALIVE void BempoClick(int control) {
  bempo::Handle([control](bempo::Session& session) {
    session.Clicked(static_cast<bempo::Control>(control));
  });
}
// A menu item by its index in the menu table.
EMSCRIPTEN_KEEPALIVE void BempoMenu(int item) {
  bempo::Handle([item](bempo::Session& session) {
    session.MenuChosen(static_cast<std::size_t>(static_cast<unsigned>(item)));
  });
}
EMSCRIPTEN_KEEPALIVE int BempoKeyBelongsToMenu(int shortcut) {
  return bempo::TheSession().KeyBelongsToMenu(static_cast<std::uint16_t>(shortcut)) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void BempoKeyOffered(int shortcut) {
  bempo::Handle([shortcut](bempo::Session& session) {
    session.KeyOffered(static_cast<std::uint16_t>(shortcut));
  });
}
EMSCRIPTEN_KEEPALIVE void BempoTick(void) { bempo::TheSession().Tick(); }
#ifdef BEMPO_SITE_PROBE
// The record as the window shows it, for a look from outside: the page keeps it. Only the test
// tree's site has it (BEMPO_BROWSER_TESTS); the released page does not.
EMSCRIPTEN_KEEPALIVE void BempoShownFields(void) {
  bempo::SendFields(bempo::ShownFields(bempo::TheSession().State()), false);
}
#endif
}
