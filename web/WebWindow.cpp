// The browser's window: the one TRUtamaState of the page, the WindowServices that reach the
// player through the page, and the functions the page calls for its events.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/Game.h"
#include "core/Messages.h"
#include "web/PageBridge.h"
#include "window/Handlers.h"
#include "window/MenuModel.h"
#include "window/Shell.h"

namespace bempo {

namespace {

// The installed desktop program is "bempo"; its title heads Custom boxes and error boxes.
constexpr std::string_view kApplicationTitle = "bempo";
constexpr int kAnswerSize = 256;  // the prompt takes at most 255 characters

enum class Icon { None, Information, Error, Question };

struct ControlEvent {
  std::string_view Name;
  Handler Command;
};

// The controls whose click runs a handler; Tengah's click is the one on the panel itself.
constexpr std::array<ControlEvent, 5> kControls{{
    {"T1", &T1Click},
    {"Aksi", &AksiClick},
    {"T2", &T2Click},
    {"Gaya", &GayaClick},
    {"Tengah", &NahLo},
}};

struct BoxLook {
  std::string_view Caption;
  Icon Picture;
};

BoxLook LookOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::Information: return {"Information", Icon::Information};
    case MessageKind::Error: return {"Error", Icon::Error};
    case MessageKind::Confirm: return {"Confirm", Icon::Question};
    case MessageKind::Custom: break;
  }
  return {kApplicationTitle, Icon::None};
}

// The classic system colours by index, as CSS names them.
constexpr std::array<std::string_view, 25> kSystemColours{{
    "Scrollbar",
    "Background",
    "ActiveCaption",
    "InactiveCaption",
    "Menu",
    "Window",
    "WindowFrame",
    "MenuText",
    "WindowText",
    "CaptionText",
    "ActiveBorder",
    "InactiveBorder",
    "AppWorkspace",
    "Highlight",
    "HighlightText",
    "ButtonFace",
    "ButtonShadow",
    "GrayText",
    "ButtonText",
    "InactiveCaptionText",
    "ButtonHighlight",
    "ThreeDDarkShadow",
    "ThreeDLightShadow",
    "InfoText",
    "InfoBackground",
}};

// A colour word: with the top bit set a system colour by its low byte (one without a colour
// here shows as window text), otherwise red, green and blue in the low three bytes.
std::string CssColour(std::uint32_t colour) {
  if (colour & 0x80000000u) {
    const std::uint32_t index = colour & 0xFFu;
    return std::string(index < kSystemColours.size() ? kSystemColours[index] : kSystemColours[8]);
  }
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour & 0xFFu, (colour >> 8) & 0xFFu,
                (colour >> 16) & 0xFFu);
  return text;
}

std::string Flag(bool value) { return value ? "1" : "0"; }

// During a game the header holds the count of guesses.
bool IsCount(const std::string& caption) {
  return !caption.empty() &&
         std::all_of(caption.begin(), caption.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What a screen reader hears for a digit box: its place and digit once shown, nothing hidden.
std::string SecretDigitName(const DigitLabelFields& digit, int number) {
  if (!digit.Visible) return "";
  std::string name(text::kSecretDigitName);
  name.replace(name.find("%1"), 2, std::to_string(number));
  name.replace(name.find("%2"), 2, digit.Caption);
  return name;
}

class WebWindow : public WindowServices {
 public:
  void Start();
  void Activate();
  void Click(int control);
  void ChooseMenuItem(int item);
  bool ShortcutUsedUp(int shortcut) const;
  void Shortcut(int shortcut);
  void Tick();

  RandomSource& Random() override { return random_; }
  void ShowMessageBox(const std::string& text, MessageKind kind, MessageButton button) override;
  std::string AskText(const std::string& caption, const std::string& prompt,
                      const std::string& defaultText) override;
  void Beep() override { JsBeep(); }
  void CloseMainWindow() override;

 private:
  template <typename Event>
  void Run(Event event);
  void ShowBox(std::string_view caption, const std::string& text, Icon icon, MessageButton button);
  void CopyPlayerFields();
  void Render();

  TRUtamaState state_;
  RandomSource random_;
  bool activated_ = false;
  bool running_ = false;
  bool closing_ = false;
  bool ended_ = false;
};

void WebWindow::Start() {
  for (std::size_t i = 0; i < kMenu.size(); ++i) {
    const MenuItem& item = kMenu[i];
    JsMenuItem(static_cast<int>(i), std::string(item.Name).c_str(), item.Caption.data(),
               static_cast<int>(item.Caption.size()), ShortcutText(item.Shortcut).c_str(),
               item.Parent, item.Visible);
  }
  for (std::size_t i = 0; i < kControls.size(); ++i) {
    JsControl(static_cast<int>(i), std::string(kControls[i].Name).c_str());
  }
  SiapSiap(state_, *this);
  Render();
}

void WebWindow::Activate() {
  // Only the first activation greets the player.
  if (activated_) return;
  activated_ = true;
  Run([](TRUtamaState& state, WindowServices& window) { Bempo(state, window); });
}

void WebWindow::Click(int control) {
  Run([control](TRUtamaState& state, WindowServices& window) {
    const auto index = static_cast<std::size_t>(control);
    if (index >= kControls.size()) throw std::out_of_range("No control " + std::to_string(control));
    kControls[index].Command(state, window);
  });
}

void WebWindow::ChooseMenuItem(int item) {
  Run([item](TRUtamaState& state, WindowServices& window) {
    const auto index = static_cast<std::size_t>(item);
    if (index >= kMenu.size()) throw std::out_of_range("No menu item " + std::to_string(item));
    if (const Handler command = ClickMenuItem(state, index)) command(state, window);
  });
}

bool WebWindow::ShortcutUsedUp(int shortcut) const {
  return OfferShortcut(state_, static_cast<std::uint16_t>(shortcut)).UsedUp;
}

void WebWindow::Shortcut(int shortcut) {
  Run([shortcut](TRUtamaState& state, WindowServices& window) {
    if (const Handler command =
            OfferShortcut(state, static_cast<std::uint16_t>(shortcut)).Command) {
      command(state, window);
    }
  });
}

void WebWindow::Tick() {
  // The title goes on while a box is open, and stops with the window.
  if (ended_) return;
  CopyPlayerFields();
  AnimTimer(state_, *this);
  Render();
}

template <typename Event>
void WebWindow::Run(Event event) {
  // One handler at a time: while one waits in a box, the window takes nothing else.
  if (running_ || ended_) return;
  running_ = true;
  JsBusy(1);
  CopyPlayerFields();
  std::optional<std::string> error;
  try {
    event(state_, *this);
  } catch (const std::exception& escaped) {
    error = escaped.what();
  } catch (...) {
    error = std::string(text::kUnknownError);
  }
  // The box opens outside the catch: the handler's exception is gone by then.
  if (error) ShowBox(kApplicationTitle, *error + ".", Icon::Error, MessageButton::OK);
  Render();
  running_ = false;
  JsBusy(0);
}

void WebWindow::ShowMessageBox(const std::string& text, MessageKind kind, MessageButton button) {
  const BoxLook look = LookOf(kind);
  ShowBox(look.Caption, text, look.Picture, button);
}

void WebWindow::ShowBox(std::string_view caption, const std::string& text, Icon icon,
                        MessageButton button) {
  Render();
  JsShowMessageBox(caption.data(), static_cast<int>(caption.size()), text.data(),
                   static_cast<int>(text.size()), static_cast<int>(icon), static_cast<int>(button));
}

std::string WebWindow::AskText(const std::string& caption, const std::string& prompt,
                               const std::string& defaultText) {
  Render();
  std::array<char, kAnswerSize> answer{};
  const int length = JsAskText(caption.data(), static_cast<int>(caption.size()), prompt.data(),
                               static_cast<int>(prompt.size()), defaultText.data(),
                               static_cast<int>(defaultText.size()), answer.data(), kAnswerSize);
  if (length < 0) return defaultText;
  return std::string(answer.data(), static_cast<std::size_t>(std::min(length, kAnswerSize - 1)));
}

void WebWindow::CloseMainWindow() {
  if (closing_ || ended_) return;
  closing_ = true;
  CloseAction action = CloseAction::Hide;
  Keluar(state_, *this, action);
  closing_ = false;
  if (action == CloseAction::None) return;
  // A page cannot end its process: the window stays in view, ended.
  ended_ = true;
  JsEnded();
}

void WebWindow::CopyPlayerFields() {
  std::array<char, kAnswerSize> text{};
  const int length = JsGuessText(text.data(), kAnswerSize);
  state_.Tebakan.Text.assign(text.data(), static_cast<std::size_t>(std::max(0, length)));
  state_.Gaya.ItemIndex = JsLevel();
}

void WebWindow::Render() {
  const TRUtamaState& s = state_;
  std::vector<std::pair<const char*, std::string>> fields{
      {"RUtama.Caption", s.RUtama.Caption},
      {"RUtama.Color", CssColour(s.RUtama.Color)},
      {"Atas.Caption", s.Atas.Caption},
      {"D1.Caption", s.D1.Caption},
      {"D1.Visible", Flag(s.D1.Visible)},
      {"D2.Caption", s.D2.Caption},
      {"D2.Visible", Flag(s.D2.Visible)},
      {"D3.Caption", s.D3.Caption},
      {"D3.Visible", Flag(s.D3.Visible)},
      {"D4.Caption", s.D4.Caption},
      {"D4.Visible", Flag(s.D4.Visible)},
      {"T1.Enabled", Flag(s.T1.Enabled)},
      {"aa.Enabled", Flag(s.aa.Enabled)},
      {"Aksi.Caption", s.Aksi.Caption},
      {"Aksi.Enabled", Flag(s.Aksi.Enabled)},
      {"mp.Caption", s.mp.Caption},
      {"mp.Enabled", Flag(s.mp.Enabled)},
      {"T2.Enabled", Flag(s.T2.Enabled)},
      {"Tebakan.Text", s.Tebakan.Text},
      {"Tebakan.Enabled", Flag(s.Tebakan.Enabled)},
      {"Gaya.ItemIndex", std::to_string(s.Gaya.ItemIndex)},
      {"Gaya.Enabled", Flag(s.Gaya.Enabled)},
      {"TebakanKe.Caption", s.TebakanKe.Caption},
      {"AngkaBenar.Caption", s.AngkaBenar.Caption},
      {"PosisiBenar.Caption", s.PosisiBenar.Caption},
      {"Bawah.Font.Color", CssColour(s.Bawah.Font.Color)},
      // What a screen reader hears beside the captions.
      {"Atas.AccessibleName", IsCount(s.Atas.Caption)
                                  ? std::string(text::kGuessCountName) + s.Atas.Caption
                                  : s.Atas.Caption},
      {"D1.AccessibleName", SecretDigitName(s.D1, 1)},
      {"D2.AccessibleName", SecretDigitName(s.D2, 2)},
      {"D3.AccessibleName", SecretDigitName(s.D3, 3)},
      {"D4.AccessibleName", SecretDigitName(s.D4, 4)},
      {"SkorList.AccessibleName", std::string(text::kScoreListName)},
  };
  for (const std::string& line : s.SkorList.Items) fields.emplace_back("SkorList.Items", line);
  std::vector<const char*> names;
  std::vector<const char*> values;
  std::vector<int> lengths;
  for (const auto& [name, value] : fields) {
    names.push_back(name);
    values.push_back(value.data());
    lengths.push_back(static_cast<int>(value.size()));
  }
  JsRender(names.data(), values.data(), lengths.data(), static_cast<int>(fields.size()));
}

// The page has one window for its whole life.
WebWindow& Window() {
  static WebWindow window;
  return window;
}

}  // namespace

}  // namespace bempo

// The page's events. Each runs its handler and shows the record afterwards.
extern "C" {

EMSCRIPTEN_KEEPALIVE void BempoStart(void) { bempo::Window().Start(); }
EMSCRIPTEN_KEEPALIVE void BempoActivate(void) { bempo::Window().Activate(); }
EMSCRIPTEN_KEEPALIVE void BempoClick(int control) { bempo::Window().Click(control); }
EMSCRIPTEN_KEEPALIVE void BempoMenu(int item) { bempo::Window().ChooseMenuItem(item); }
EMSCRIPTEN_KEEPALIVE int BempoShortcutUsedUp(int shortcut) {
  return bempo::Window().ShortcutUsedUp(shortcut) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void BempoShortcut(int shortcut) { bempo::Window().Shortcut(shortcut); }
EMSCRIPTEN_KEEPALIVE void BempoTick(void) { bempo::Window().Tick(); }
}
