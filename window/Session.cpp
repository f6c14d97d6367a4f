#include "window/Session.h"

#include <array>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "core/Game.h"
#include "core/Messages.h"
#include "window/Handlers.h"
#include "window/Shell.h"

namespace bempo {

namespace {

// What a click on each control runs, in the order of Control.
constexpr std::array<Handler, 5> kControlHandlers{&T1Click, &AksiClick, &T2Click, &GayaClick,
                                                  &NahLo};

}  // namespace

Box BoxOf(MessageKind kind, const std::string& text, MessageButton button,
          const std::string& applicationTitle) {
  switch (kind) {
    case MessageKind::Information: return {"Information", text, BoxIcon::Information, button};
    case MessageKind::Error: return {"Error", text, BoxIcon::Error, button};
    case MessageKind::Confirm: return {"Confirm", text, BoxIcon::Question, button};
    case MessageKind::Custom: break;
  }
  return {applicationTitle, text, BoxIcon::None, button};
}

Session::Session(FrontEnd& frontEnd, std::string applicationTitle, RandomSource::Clock clock)
    : frontEnd_(frontEnd),
      applicationTitle_(std::move(applicationTitle)),
      random_(std::move(clock)) {}

void Session::Created() {
  Run([this] { SiapSiap(state_, *this); });
}

void Session::Activated() {
  // Only the first activation greets the player; boxes hand the activation back.
  if (activated_ || ended_) return;
  activated_ = true;
  Run([this] { Bempo(state_, *this); });
}

void Session::Clicked(Control control) {
  Run([this, control] {
    const auto index = static_cast<std::size_t>(control);
    if (index >= kControlHandlers.size()) throw std::out_of_range("No such control");
    kControlHandlers[index](state_, *this);
  });
}

void Session::MenuChosen(std::size_t item) {
  Run([this, item] {
    if (item >= kMenu.size()) throw std::out_of_range("No menu item " + std::to_string(item));
    if (const Handler command = ClickMenuItem(state_, item)) command(state_, *this);
  });
}

bool Session::KeyBelongsToMenu(std::uint16_t shortcut) const {
  if (ended_ || running_) return false;
  return shortcut == kCloseShortcut || OfferShortcut(state_, shortcut).UsedUp;
}

bool Session::KeyOffered(std::uint16_t shortcut) {
  // While a box is open the keys are the box's.
  if (!KeyBelongsToMenu(shortcut)) return false;
  if (shortcut == kCloseShortcut) {
    CloseAsked();
    return true;
  }
  if (const Handler command = OfferShortcut(state_, shortcut).Command) {
    Run([this, command] { command(state_, *this); });
  }
  return true;
}

void Session::Tick() {
  // The title goes on while a box is open, and stops with the window. Behind a box the record
  // stays as the waiting handler left it: what the player moved there goes back.
  if (ended_) return;
  if (!running_) CopyPlayerFields();
  AnimTimer(state_, *this);
  frontEnd_.Paint(state_);
}

bool Session::CloseAsked() {
  if (ended_) return true;
  bool closed = false;
  Run([this, &closed] { closed = Close(); });
  return closed;
}

void Session::SessionEnding() {
  if (ended_) return;
  ended_ = true;
  frontEnd_.End();
}

bool Session::Close() {
  // A second close while the farewell is open is refused.
  if (ended_) return true;
  if (closing_) return false;
  closing_ = true;
  CloseAction action = CloseAction::Hide;
  try {
    Keluar(state_, *this, action);
  } catch (...) {
    closing_ = false;
    throw;
  }
  closing_ = false;
  // Every action but None ends the program.
  if (action == CloseAction::None) return false;
  ended_ = true;
  frontEnd_.End();
  return true;
}

void Session::Run(void (*call)(const void*), const void* work) {
  if (ended_) return;
  // One handler at a time: while one waits in a box the window takes nothing else, and what
  // the player moved meanwhile (a level toggled by a screen reader) goes back to the record.
  if (running_) {
    frontEnd_.Paint(state_);
    return;
  }
  running_ = true;
  CopyPlayerFields();
  std::optional<std::string> error;
  try {
    call(work);
  } catch (const std::exception& escaped) {
    error = escaped.what();
  } catch (...) {
    error = std::string(text::kUnknownError);
  }
  // The box opens outside the catch: in the browser the handler's stack is gone by then.
  if (error && !ended_) {
    frontEnd_.Paint(state_);
    frontEnd_.ShowBox({applicationTitle_, *error + ".", BoxIcon::Error, MessageButton::OK});
  }
  running_ = false;
  frontEnd_.Paint(state_);
}

void Session::CopyPlayerFields() {
  state_.Tebakan.Text = frontEnd_.GuessText();
  state_.Gaya.ItemIndex = frontEnd_.Level();
}

void Session::ShowMessageBox(const std::string& text, MessageKind kind, MessageButton button) {
  frontEnd_.Paint(state_);
  frontEnd_.ShowBox(BoxOf(kind, text, button, applicationTitle_));
}

std::string Session::AskText(const std::string& caption, const std::string& prompt,
                             const std::string& defaultText) {
  frontEnd_.Paint(state_);
  // Cancel leaves the default as the answer.
  return frontEnd_.AskText(caption, prompt, defaultText).value_or(defaultText);
}

void Session::Beep() { frontEnd_.Beep(); }

void Session::CloseMainWindow() { Close(); }

}  // namespace bempo
