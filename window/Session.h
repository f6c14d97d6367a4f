#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/RandomSource.h"
#include "core/TRUtamaState.h"
#include "core/WindowServices.h"
#include "window/FrontEnd.h"
#include "window/MenuModel.h"

namespace bempo {

// The controls whose click runs a handler. A click on Tengah is one on the bare panel, or on a
// disabled control or hidden digit that lets it through.
enum class Control { T1, Aksi, T2, Gaya, Tengah };

// The layout's name of each control, in the order of Control.
inline constexpr std::array<std::string_view, 5> kControlNames{"T1", "Aksi", "T2", "Gaya",
                                                               "Tengah"};

// The control of that name in the layout, if its click runs a handler.
constexpr std::optional<Control> ControlNamed(std::string_view name) {
  for (std::size_t i = 0; i < kControlNames.size(); ++i) {
    if (kControlNames[i] == name) return static_cast<Control>(i);
  }
  return std::nullopt;
}

// The game running in one window, beneath every front end. It owns the record and the random
// source, decides which handler each event runs, paints the record after each handler and
// before each box, shows the error box for an error that escapes a handler, and closes the
// window. While a handler waits in a box, only the title tick runs.
class Session : private WindowServices {
 public:
  // applicationTitle heads Custom boxes and the error box ("bempo" for the program bempo).
  Session(FrontEnd& frontEnd, std::string applicationTitle,
          RandomSource::Clock clock = SystemUtcTimeOfDay);

  // The window has been built: the starting level, and the first paint.
  void Created();
  // The window has been activated; the first activation greets the player.
  void Activated();
  void Clicked(Control control);
  // A menu item chosen by pointer or access key (index into kMenu); a disabled item runs
  // nothing, nor do the bar, the submenu and the separators.
  void MenuChosen(std::size_t item);
  // Whether the key (a shortcut value: MenuModel.h) belongs to the menu: such a key goes no
  // further than the menu, even where it runs nothing. Alt+F4 belongs to the window's close.
  bool KeyBelongsToMenu(std::uint16_t shortcut) const;
  // Offers a key to the menu before the focused control sees it; true when it was used up
  // (the front end then drops it). Alt+F4 asks for the close.
  bool KeyOffered(std::uint16_t shortcut);
  // The title timer, every kTickMs; it goes on while a box is open.
  void Tick();
  // The player asks to close the window (title bar, system menu, Alt+F4). True when the window
  // closes: the farewell has been shown and End() called. Refused while a box or the farewell
  // is open.
  bool CloseAsked();
  // The desktop session ends (log-off): the run ends without a word.
  void SessionEnding();

  const TRUtamaState& State() const { return state_; }
  RandomSource& Random() override { return random_; }
  // A handler is running (it waits in a box); only ticks are taken.
  bool Busy() const { return running_; }
  bool Ended() const { return ended_; }

 private:
  // Runs one event's work under the session's discipline; the work is erased to a plain call,
  // so that the discipline exists once (in the browser every copy would be instrumented to wait).
  template <typename Event>
  void Run(Event event) {
    Run([](const void* work) { (*static_cast<const Event*>(work))(); }, &event);
  }
  void Run(void (*call)(const void*), const void* work);
  bool Close();
  void CopyPlayerFields();

  void ShowMessageBox(const std::string& text, MessageKind kind, MessageButton button) override;
  std::string AskText(const std::string& caption, const std::string& prompt,
                      const std::string& defaultText) override;
  void Beep() override;
  void CloseMainWindow() override;

  FrontEnd& frontEnd_;
  std::string applicationTitle_;
  TRUtamaState state_;
  RandomSource random_;
  bool activated_ = false;
  bool running_ = false;
  bool closing_ = false;
  bool ended_ = false;
};

// The caption and picture of a box of each kind.
Box BoxOf(MessageKind kind, const std::string& text, MessageButton button,
          const std::string& applicationTitle);

}  // namespace bempo
