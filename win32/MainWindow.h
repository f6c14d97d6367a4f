// The main window TRUtama: its creation, its window procedures, the events it hands to the
// session, and the FrontEnd the session paints and asks through.
#pragma once

#include <windows.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/RandomSource.h"
#include "win32/Reader.h"
#include "window/FrontEnd.h"
#include "window/RecordView.h"
#include "window/Session.h"

namespace bempo::win32 {

// The UTC time of day as Windows keeps it, for the secret draw.
TimeOfDay SystemTimeOfDay();

// The main window TRUtama, its menu, its timer and the owner window that holds the taskbar
// button. It paints the session's record and hands the player's events to the session.
class MainWindow final : public FrontEnd {
 public:
  MainWindow(HINSTANCE instance, std::string applicationTitle,
             RandomSource::Clock clock = SystemTimeOfDay);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Builds the windows hidden and runs the creation handler; false if Windows refused.
  bool Create();
  // Shows the window centred on the screen; its activation greets the player.
  void Show();
  // The event loop, until the window has closed for good; the exit code.
  int Run();
  // What the loop does with a message before dispatching it: the menu's shortcuts first, then
  // the dialog keys (Tab, arrows); true when the message was used up.
  bool PreTranslate(MSG& message);

  HWND Handle() const { return window_; }
  HWND Owner() const { return owner_; }
  // A control of the layout by name, nullptr for none.
  HWND Control(std::string_view name) const;
  const Session& Game() const { return session_; }
  // The window's scale: its measured text height over 13 pixels.
  double Scale() const { return scale_; }

  void Paint(const TRUtamaState& state) override;
  void ShowBox(const Box& box) override;
  std::optional<std::string> AskText(const std::string& caption, const std::string& prompt,
                                     const std::string& defaultText) override;
  void Beep() override;
  std::string GuessText() override;
  int Level() override;
  void End() override;

 private:
  // The fields of one control as the window shows them.
  struct Wanted {
    std::optional<std::string> Text, Colour, Background, Name;
    std::optional<bool> Visible, Enabled;
    std::optional<int> Index;
    std::vector<std::string> Items;
    bool operator==(const Wanted&) const = default;
  };

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK GroupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static MainWindow* Of(HWND window, UINT message = 0, LPARAM lParam = 0);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandlePanel(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);

  // Where a control goes at the window's scale.
  struct Place {
    int X, Y, Width, Height;
  };

  void BuildControls();
  void MakeToolTips();
  void MakeFonts(UINT dpi);
  HFONT FontOf(std::size_t index) const;
  Place PlaceOf(std::size_t index) const;
  // Moves the controls to their places, unless just built there, and gives them their fonts.
  void PlaceControls(bool built = false);
  void StyleGroups();
  void PaintGuess(HWND box, const std::string& text);
  void PaintChoice(std::string_view group, int index);
  void PaintLines(std::size_t index, const std::vector<std::string>& lines);
  void Command(int id, int code);
  HBRUSH BrushOf(COLORREF colour);
  LRESULT ColourControl(UINT message, HDC dc, HWND control);
  void SaveFocus();
  void RestoreFocus();
  void NoteAnnouncements(const std::vector<ShownField>& rows);
  void AnnounceWhenNoBox();
  HWND FirstTabStop() const;

  HINSTANCE instance_;
  std::string applicationTitle_;
  Session session_;
  HWND owner_ = nullptr;
  HWND window_ = nullptr;
  HWND toolTip_ = nullptr;
  ReaderNames readerNames_;
  std::vector<HWND> controls_;
  std::vector<std::optional<COLORREF>> textColours_;
  std::vector<std::vector<std::string>> lines_;  // what each list holds, as written
  std::map<std::string_view, Wanted> painted_;   // each control's fields, as last painted
  std::map<COLORREF, HBRUSH> brushes_;
  std::array<HFONT, 4> fonts_{};
  HBRUSH buttonFace_ = nullptr;
  HBRUSH white_ = nullptr;
  COLORREF background_ = 0;
  UINT dpi_ = 96;
  double scale_ = 1.0;
  HWND focus_ = nullptr;
  DWORD guessSelection_ = 0;
  bool pressedOnPanel_ = false;
  std::map<std::string, std::string, std::less<>> announcements_;  // as last painted
  std::string unsaid_;                                             // to be told once no box is open
  int boxesOpen_ = 0;
  int paintedChoice_ = 0;
  std::optional<std::string> guessText_;  // the guess box's text, while known
  std::optional<int> checkedLevel_;       // the checked level (-1: none), while known
  bool ended_ = false;
};

}  // namespace bempo::win32
