// Building and placing the window's controls from the layout: their classes and styles, the
// tooltips, the fonts with their stand-ins, and every size scaled with the screen's resolution.
#include "win32/Controls.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <algorithm>
#include <cmath>

#include "win32/LayoutTable.h"
#include "win32/MainWindow.h"

namespace bempo::win32 {

namespace {

// The layout was drawn where the window font is this high.
constexpr double kDesignTextHeight = 13.0;

bool HighContrast() {
  HIGHCONTRASTA contrast{};
  contrast.cbSize = sizeof contrast;
  return SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
         (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

// Matches by address, not by contents: a look's font has to point at one of the objects listed in
// kFonts. Anything else quietly gets entry 0 instead of an error.
std::size_t FontIndex(const look::Font* font) {
  for (std::size_t i = 0; i < look::kFonts.size(); ++i) {
    if (look::kFonts[i] == font) return i;
  }
  return 0;
}

int CALLBACK FamilyFound(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  // Zero stops the enumeration, because one match already answers the question HasFamily asks.
  return 0;
}

// Asks Windows to enumerate fonts of exactly this name in whatever character set; FamilyFound sets
// the flag through the LPARAM if there is at least one.
bool HasFamily(HDC dc, std::string_view family) {
  LOGFONTA font{};
  font.lfCharSet = DEFAULT_CHARSET;
  // At most 31 characters are copied, so the zeroed last byte of lfFaceName still ends the name.
  family.copy(font.lfFaceName, sizeof font.lfFaceName - 1);
  bool found = false;
  EnumFontFamiliesExA(dc, &font, FamilyFound, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

// The family itself where Windows has it, else its first stand-in that it has, else the
// family's name for the font mapper to match.
std::string FamilyOf(HDC dc, const look::Font& font) {
  if (HasFamily(dc, font.Family)) return std::string(font.Family);
  for (std::string_view substitute : font.Substitutes) {
    // An empty name must be skipped here: given one, EnumFontFamiliesEx lists every family, and
    // HasFamily would answer true.
    if (!substitute.empty() && HasFamily(dc, substitute)) return std::string(substitute);
  }
  return std::string(font.Family);
}

// Turns a client size into the whole window's size, with room for the caption, borders and a
// one-line menu bar. The left and top of the result are usually negative, so callers take right
// minus left and bottom minus top.
RECT FrameFor(int clientWidth, int clientHeight, UINT dpi) {
  RECT rect{0, 0, clientWidth, clientHeight};
  using Adjust = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  // Looked up at run time and only once, so the program still starts on a Windows whose user32.dll
  // lacks the function.
  static const auto adjust = reinterpret_cast<Adjust>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("user32.dll"), "AdjustWindowRectExForDpi")));
  if (adjust) {
    adjust(&rect, kWindowStyle, TRUE, 0, dpi);
  } else {
    AdjustWindowRectEx(&rect, kWindowStyle, TRUE, 0);
  }
  return rect;
}

// Measures the text as a single line in the given font, on a screen DC. The old font goes back
// before the DC is released, so the caller's font is not left selected.
int TextWidth(HFONT font, std::string_view text) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size.cx;
}

// Rounds to the nearest pixel, halves away from zero: 10 at a scale of 1.25 is 12.5 and gives 13.
int Scaled(int value, double scale) { return static_cast<int>(std::lround(value * scale)); }

// The system's own button procedure, kept when a group box is subclassed so that GroupProc can
// pass on what it does not handle.
WNDPROC buttonProcedure = nullptr;

}  // namespace

std::optional<std::size_t> LayoutIndex(std::string_view name) {
  for (std::size_t i = 0; i < kLayout.size(); ++i) {
    if (kLayout[i].Name == name) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> LayoutIndexOfId(int id) {
  for (std::size_t i = 0; i < kLayout.size(); ++i) {
    if (kLayout[i].Id == id) return i;
  }
  return std::nullopt;
}

const look::ControlLook* LookOf(std::string_view name) {
  for (const look::ControlLook& control : look::kControls) {
    if (control.Control == name) return &control;
  }
  return nullptr;
}

std::string WindowText(HWND window) {
  // One byte more than the reported length, for the terminating zero that GetWindowText writes.
  // For a text of 5 characters the buffer is 6 bytes, and the call returns 5, to which the string
  // is then cut.
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// Windows 10's per-monitor calls where there are any; the screen's resolution elsewhere.
UINT DpiOf(HWND window) {
  using GetDpi = UINT(WINAPI*)(HWND);
  static const auto getDpi = reinterpret_cast<GetDpi>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
  // A null window has no monitor to ask about, so it takes the screen's resolution as well.
  if (getDpi && window) return getDpi(window);
  HDC dc = GetDC(nullptr);
  const UINT dpi = static_cast<UINT>(GetDeviceCaps(dc, LOGPIXELSY));
  ReleaseDC(nullptr, dc);
  return dpi;
}

void MainWindow::BuildControls() {
  controls_.assign(kLayout.size(), nullptr);
  textColours_.assign(kLayout.size(), std::nullopt);
  lines_.assign(kLayout.size(), {});
  for (std::size_t i = 0; i < kLayout.size(); ++i) {
    const LayoutControl& c = kLayout[i];
    HWND parent = c.Parent.empty() ? window_ : controls_[*LayoutIndex(c.Parent)];
    DWORD style =
        WS_CHILD | WS_CLIPSIBLINGS | (c.Visible ? WS_VISIBLE : 0) | (c.Enabled ? 0 : WS_DISABLED);
    DWORD exStyle = 0;
    const char* type = "STATIC";
    switch (c.Type) {
      case Kind::Static:
        // A label ends the group before it, so the arrow keys never take the focus to it.
        style |= WS_GROUP | SS_NOPREFIX | (c.CentreH ? SS_CENTER : SS_LEFT) |
                 (c.CentreV ? SS_CENTERIMAGE : 0);
        break;
      case Kind::Panel:
        type = kPanelClass;
        style |= WS_CLIPCHILDREN;
        exStyle = WS_EX_CONTROLPARENT;
        break;
      case Kind::GroupBox:
        type = "BUTTON";
        style |= BS_GROUPBOX | WS_GROUP;
        exStyle = WS_EX_CONTROLPARENT;
        break;
      case Kind::Radio:
        type = "BUTTON";
        style |= BS_AUTORADIOBUTTON | (c.Checked ? WS_TABSTOP : 0) |
                 (kLayout[i - 1].Item ? 0 : WS_GROUP);
        break;
      case Kind::Button:
        type = "BUTTON";
        style |= BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP;
        break;
      case Kind::Edit:
        type = "EDIT";
        style |= ES_UPPERCASE | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP;
        break;
      case Kind::List:
        type = "LISTBOX";
        style |= LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP;
        break;
    }
    // A hidden control holds no text. Each is made in its place: under Wine every move is a
    // round trip to its server.
    const std::string text(c.Visible ? c.Text : std::string_view());
    const Place place = PlaceOf(i);
    controls_[i] = CreateWindowExA(
        exStyle, type, text.c_str(), style, place.X, place.Y, place.Width, place.Height, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.Id)), instance_, this);
    if (c.Type == Kind::GroupBox) {
      SetWindowLongPtrA(controls_[i], GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
      buttonProcedure = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrA(controls_[i], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GroupProc)));
    }
    if (c.Checked) SendMessageA(controls_[i], BM_SETCHECK, BST_CHECKED, 0);
    if (c.MaxLength) SendMessageA(controls_[i], EM_LIMITTEXT, static_cast<WPARAM>(c.MaxLength), 0);
  }
  StyleGroups();
}

void MainWindow::MakeToolTips() {
  if (toolTip_) return;
  toolTip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                             WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0, window_, nullptr,
                             instance_, nullptr);
  for (std::size_t i = 0; i < kLayout.size(); ++i) {
    if (kLayout[i].ToolTip.empty()) continue;
    TTTOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(controls_[i]);
    tool.lpszText = const_cast<char*>(kLayout[i].ToolTip.data());
    SendMessageA(toolTip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  }
  SendMessageA(toolTip_, TTM_SETDELAYTIME, TTDT_INITIAL, look::kHintWakeUpMs);
  SendMessageA(toolTip_, TTM_SETDELAYTIME, TTDT_AUTOPOP, look::kHintShownMs);
}

// Creates the window font first, from its 96 dpi size and the given dpi, then measures it to set
// scale_, from which the other fonts are sized. PlaceControls uses both results, so this must run
// before it.
void MainWindow::MakeFonts(UINT dpi) {
  HDC dc = GetDC(nullptr);
  const auto make = [dc](const look::Font& font, int pixels) {
    // A negative height asks for the height of the characters without the internal leading; a
    // positive one would mean the whole cell and give smaller letters.
    return CreateFontA(-pixels, 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, FamilyOf(dc, font).c_str());
  };
  // Positions and sizes follow the window font's measured height, and so do the other fonts.
  HFONT windowFont =
      make(look::kWindowFont, MulDiv(look::kWindowFont.PixelSize, static_cast<int>(dpi), 96));
  HGDIOBJ old = SelectObject(dc, windowFont);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, old);
  // A measured height of 26 pixels against the design's 13 gives a scale of 2, and 16 pixels give
  // about 1.23.
  scale_ = metrics.tmHeight > 0 ? metrics.tmHeight / kDesignTextHeight : dpi / look::kDesignDpi;
  for (std::size_t i = 0; i < look::kFonts.size(); ++i) {
    const look::Font& font = *look::kFonts[i];
    if (fonts_[i]) DeleteObject(fonts_[i]);
    // The window font already made for measuring is stored rather than made twice. Its handle is
    // kept nowhere else, so kWindowFont has to be among kFonts.
    fonts_[i] =
        &font == &look::kWindowFont ? windowFont : make(font, Scaled(font.PixelSize, scale_));
  }
  ReleaseDC(nullptr, dc);
}

HFONT MainWindow::FontOf(std::size_t index) const {
  const look::ControlLook* look = LookOf(kLayout[index].Name);
  return fonts_[FontIndex(look && look->TextFont ? look->TextFont : &look::kWindowFont)];
}

MainWindow::Place MainWindow::PlaceOf(std::size_t index) const {
  const LayoutControl& c = kLayout[index];
  int width = Scaled(c.Width, scale_);
  // A label without a width of its own is as wide as its text.
  if (c.Type == Kind::Static && !c.CentreH) {
    width = std::max(width, TextWidth(FontOf(index), c.Text));
  }
  return {Scaled(c.X, scale_), Scaled(c.Y, scale_), width, Scaled(c.Height, scale_)};
}

void MainWindow::PlaceControls(bool built) {
  for (std::size_t i = 0; i < kLayout.size(); ++i) {
    const LayoutControl& c = kLayout[i];
    // Just built, a control is in its place, and the window is not shown yet: nothing is to be
    // moved or redrawn.
    if (!built) {
      const Place place = PlaceOf(i);
      SetWindowPos(controls_[i], nullptr, place.X, place.Y, place.Width, place.Height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SendMessageA(controls_[i], WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(i)), !built);
    if (c.Type == Kind::Edit) {
      SendMessageA(controls_[i], EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    }
    if (c.Type == Kind::List) {
      SendMessageA(controls_[i], LB_SETITEMHEIGHT, 0, Scaled(look::kScoreLineHeight, scale_));
    }
  }
  const RECT frame = FrameFor(Scaled(kClientWidth, scale_), Scaled(kClientHeight, scale_), dpi_);
  SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A visual style draws a group's title in the theme's colour, not the system's. Windows leaves
// the style off in high contrast; the groups do so here too, where it may be left on (Wine).
void MainWindow::StyleGroups() {
  const bool classic = HighContrast();
  for (std::size_t i = 0; i < kLayout.size(); ++i) {
    if (kLayout[i].Type != Kind::GroupBox) continue;
    SetWindowTheme(controls_[i], classic ? L"" : nullptr, classic ? L"" : nullptr);
  }
}

LRESULT CALLBACK MainWindow::GroupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A group hands its items' notices and colours to the window.
  switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    // Controls send these to their direct parent, so without this the window would never hear of a
    // click on an item inside the group.
    case WM_CTLCOLORBTN: return SendMessageA(Of(window)->window_, message, wParam, lParam);
    case WM_ERASEBKGND: {
      RECT area;
      GetClientRect(window, &area);
      FillRect(reinterpret_cast<HDC>(wParam), &area, GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    default: return CallWindowProcA(buttonProcedure, window, message, wParam, lParam);
  }
}

}  // namespace bempo::win32
