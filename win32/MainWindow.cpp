#include "win32/MainWindow.h"

#include <commctrl.h>

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

#include "win32/Boxes.h"
#include "win32/LayoutTable.h"
#include "window/Look.h"
#include "window/MenuModel.h"
#include "window/RecordView.h"
#include "window/Shell.h"

namespace bempo::win32 {

namespace {

constexpr char kWindowClass[] = "TRUtama";
constexpr char kOwnerClass[] = "TApplication";
constexpr char kPanelClass[] = "TPanel";
constexpr UINT_PTR kAnimTimer = 1;
constexpr UINT kActivated = WM_APP + 2;
constexpr DWORD kWindowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// The layout was drawn where the window font is this high.
constexpr double kDesignTextHeight = 13.0;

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

std::size_t FontIndex(const look::Font* font) {
  for (std::size_t i = 0; i < look::kFonts.size(); ++i) {
    if (look::kFonts[i] == font) return i;
  }
  return 0;
}

// A colour word of the record: a system colour by its index, else red, green and blue.
COLORREF ColourOf(std::uint32_t colour) {
  if (const auto system = look::SystemColourIndex(colour)) {
    return GetSysColor(static_cast<int>(*system));
  }
  return colour & 0x00FFFFFFu;
}

// A colour as the record view writes it: "#rrggbb" or the name of a system colour.
COLORREF ColourOfText(const std::string& text) {
  if (text.size() == 7 && text[0] == '#') {
    const unsigned long rgb = std::strtoul(text.c_str() + 1, nullptr, 16);
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  }
  for (std::size_t i = 0; i < look::kSystemColours.size(); ++i) {
    if (look::kSystemColours[i].Name == text) return GetSysColor(static_cast<int>(i));
  }
  return GetSysColor(static_cast<int>(look::kFallbackSystemColour));
}

// Every tick paints the whole record: a control is touched only where it differs, since under
// Wine each change is a round trip to its server.
std::string WindowText(HWND window) {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

void SetText(HWND window, const std::string& text) {
  if (WindowText(window) != text) SetWindowTextA(window, text.c_str());
}

// Disabling the control that has the focus takes the focus away: *focus keeps where it was,
// asked only when something is to be disabled (under Wine that question is a round trip to the
// server).
void SetEnabled(HWND window, bool enabled, std::optional<HWND>* focus) {
  if (bool(IsWindowEnabled(window)) == enabled) return;
  if (!enabled && !*focus) *focus = GetFocus();
  EnableWindow(window, enabled);
}

int CALLBACK FamilyFound(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool HasFamily(HDC dc, std::string_view family) {
  LOGFONTA font{};
  font.lfCharSet = DEFAULT_CHARSET;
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
    if (!substitute.empty() && HasFamily(dc, substitute)) return std::string(substitute);
  }
  return std::string(font.Family);
}

// Windows 10's per-monitor calls where there are any; the screen's resolution elsewhere.
UINT DpiOf(HWND window) {
  using GetDpi = UINT(WINAPI*)(HWND);
  static const auto getDpi = reinterpret_cast<GetDpi>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
  if (getDpi && window) return getDpi(window);
  HDC dc = GetDC(nullptr);
  const UINT dpi = static_cast<UINT>(GetDeviceCaps(dc, LOGPIXELSY));
  ReleaseDC(nullptr, dc);
  return dpi;
}

RECT FrameFor(int clientWidth, int clientHeight, UINT dpi) {
  RECT rect{0, 0, clientWidth, clientHeight};
  using Adjust = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjust = reinterpret_cast<Adjust>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("user32.dll"), "AdjustWindowRectExForDpi")));
  if (adjust) {
    adjust(&rect, kWindowStyle, TRUE, 0, dpi);
  } else {
    AdjustWindowRectEx(&rect, kWindowStyle, TRUE, 0);
  }
  return rect;
}

int TextWidth(HFONT font, std::string_view text) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size.cx;
}

int Scaled(int value, double scale) { return static_cast<int>(std::lround(value * scale)); }

void RegisterClass(HINSTANCE instance, const char* name, WNDPROC procedure, bool icon) {
  WNDCLASSEXA type{};
  type.cbSize = sizeof type;
  type.hInstance = instance;
  type.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  if (icon) {
    type.hIcon = LoadIconA(instance, "MAINICON");
    type.hIconSm = static_cast<HICON>(LoadImageA(instance, "MAINICON", IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON),
                                                 GetSystemMetrics(SM_CYSMICON), 0));
  }
  type.lpfnWndProc = procedure;
  type.lpszClassName = name;
  RegisterClassExA(&type);
}

WNDPROC buttonProcedure = nullptr;

}  // namespace

TimeOfDay SystemTimeOfDay() {
  SYSTEMTIME now;
  GetSystemTime(&now);
  return {now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
}

MainWindow::MainWindow(HINSTANCE instance, std::string applicationTitle, RandomSource::Clock clock)
    : instance_(instance),
      applicationTitle_(applicationTitle),
      session_(*this, std::move(applicationTitle), std::move(clock)) {}

MainWindow::~MainWindow() {
  if (owner_) DestroyWindow(owner_);
  for (HFONT font : fonts_) {
    if (font) DeleteObject(font);
  }
  for (auto& [colour, brush] : brushes_) DeleteObject(brush);
}

bool MainWindow::Create() {
  static const bool registered = [this] {
    RegisterClass(instance_, kWindowClass, WindowProc, true);
    RegisterClass(instance_, kOwnerClass, OwnerProc, true);
    RegisterClass(instance_, kPanelClass, PanelProc, false);
    return true;
  }();
  (void)registered;
  // The owner holds the taskbar button with the application's title; the window's animated
  // caption never reaches the taskbar.
  owner_ =
      CreateWindowExA(WS_EX_APPWINDOW, kOwnerClass, applicationTitle_.c_str(),
                      WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, GetSystemMetrics(SM_CXSCREEN) / 2,
                      GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr, nullptr, instance_, this);
  if (!owner_) return false;
  if (!CreateWindowExA(0, kWindowClass, "", kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                       CW_USEDEFAULT, CW_USEDEFAULT, owner_, nullptr, instance_, this)) {
    return false;
  }
  BuildMenu();
  dpi_ = DpiOf(window_);
  MakeFonts(dpi_);
  BuildControls();
  PlaceControls();
  if (!SetTimer(window_, kAnimTimer, look::kTickMs, nullptr)) return false;
  session_.Created();
  return true;
}

void MainWindow::Show() {
  RECT frame;
  GetWindowRect(window_, &frame);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  SetWindowPos(window_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(owner_, SW_SHOWNOACTIVATE);
  ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
}

int MainWindow::Run() {
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (PreTranslate(message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  if (owner_) {
    KillTimer(window_, kAnimTimer);
    DestroyWindow(owner_);
    owner_ = window_ = nullptr;
  }
  return 0;
}

bool MainWindow::PreTranslate(MSG& message) {
  if (!window_ || (message.hwnd != window_ && !IsChild(window_, message.hwnd))) return false;
  if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
    // A shortcut value is the virtual-key code with the modifiers held.
    std::uint16_t shortcut = static_cast<std::uint16_t>(message.wParam & 0xFF);
    if (GetKeyState(VK_SHIFT) < 0) shortcut |= kShift;
    if (GetKeyState(VK_CONTROL) < 0) shortcut |= kCtrl;
    if (GetKeyState(VK_MENU) < 0 || (message.lParam & (1 << 29))) shortcut |= kAlt;
    if (session_.KeyOffered(shortcut)) return true;
  }
  return IsDialogMessageA(window_, &message);
}

HWND MainWindow::Control(std::string_view name) const {
  const auto index = LayoutIndex(name);
  return index && *index < controls_.size() ? controls_[*index] : nullptr;
}

void MainWindow::BuildMenu() {
  HMENU bar = CreateMenu();
  std::vector<HMENU> lists(kMenu.size(), nullptr);
  for (std::size_t i = 0; i < kMenu.size(); ++i) {
    const MenuItem& item = kMenu[i];
    HMENU parent = item.Parent < 0 ? bar : lists[static_cast<std::size_t>(item.Parent)];
    bool holdsItems = false;
    for (const MenuItem& other : kMenu) holdsItems = holdsItems || other.Parent == int(i);
    const std::string caption(item.Caption);
    if (holdsItems) {
      lists[i] = CreatePopupMenu();
      AppendMenuA(parent, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(lists[i]),
                  caption.c_str());
    } else if (caption == "-") {
      AppendMenuA(parent, MF_SEPARATOR, 0, nullptr);
    } else if (item.Visible) {
      for (const MenuCommand& command : kMenuCommands) {
        if (command.Name != item.Name) continue;
        const std::string text =
            item.Shortcut ? caption + "\t" + ShortcutText(item.Shortcut) : caption;
        AppendMenuA(parent, MF_STRING, static_cast<UINT_PTR>(command.Id), text.c_str());
      }
    }
  }
  SetMenu(window_, bar);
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
        style |= SS_NOPREFIX | (c.CentreH ? SS_CENTER : SS_LEFT) | (c.CentreV ? SS_CENTERIMAGE : 0);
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
    // A hidden control holds no text.
    const std::string text(c.Visible ? c.Text : std::string_view());
    controls_[i] =
        CreateWindowExA(exStyle, type, text.c_str(), style, 0, 0, 0, 0, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.Id)), instance_, this);
    if (c.Type == Kind::GroupBox) {
      SetWindowLongPtrA(controls_[i], GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
      buttonProcedure = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrA(controls_[i], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GroupProc)));
    }
    if (c.Checked) SendMessageA(controls_[i], BM_SETCHECK, BST_CHECKED, 0);
    if (c.MaxLength) SendMessageA(controls_[i], EM_LIMITTEXT, static_cast<WPARAM>(c.MaxLength), 0);
  }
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
  SendMessageA(toolTip_, TTM_SETDELAYTIME, TTDT_INITIAL, 500);
  SendMessageA(toolTip_, TTM_SETDELAYTIME, TTDT_AUTOPOP, 2500);
}

void MainWindow::MakeFonts(UINT dpi) {
  HDC dc = GetDC(nullptr);
  const auto make = [dc](const look::Font& font, int pixels) {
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
  scale_ = metrics.tmHeight > 0 ? metrics.tmHeight / kDesignTextHeight : dpi / look::kDesignDpi;
  for (std::size_t i = 0; i < look::kFonts.size(); ++i) {
    const look::Font& font = *look::kFonts[i];
    if (fonts_[i]) DeleteObject(fonts_[i]);
    fonts_[i] =
        &font == &look::kWindowFont ? windowFont : make(font, Scaled(font.PixelSize, scale_));
  }
  ReleaseDC(nullptr, dc);
}

void MainWindow::PlaceControls() {
  for (std::size_t i = 0; i < kLayout.size(); ++i) {
    const LayoutControl& c = kLayout[i];
    SetWindowPos(controls_[i], nullptr, Scaled(c.X, scale_), Scaled(c.Y, scale_),
                 Scaled(c.Width, scale_), Scaled(c.Height, scale_), SWP_NOZORDER | SWP_NOACTIVATE);
    const look::ControlLook* look = LookOf(c.Name);
    HFONT font = fonts_[FontIndex(look && look->TextFont ? look->TextFont : &look::kWindowFont)];
    SendMessageA(controls_[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (c.Type == Kind::Static && !c.CentreH) {
      // A label without a width of its own is as wide as its text.
      const int width = TextWidth(font, c.Text);
      if (width > Scaled(c.Width, scale_)) {
        SetWindowPos(controls_[i], nullptr, 0, 0, width, Scaled(c.Height, scale_),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
    }
    if (c.Type == Kind::Edit) {
      SendMessageA(controls_[i], EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    }
    if (c.Type == Kind::List) {
      SendMessageA(controls_[i], LB_SETITEMHEIGHT, 0, Scaled(13, scale_));
    }
  }
  const RECT frame = FrameFor(Scaled(kClientWidth, scale_), Scaled(kClientHeight, scale_), dpi_);
  SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::Paint(const TRUtamaState& state) {
  if (!window_) return;
  // Every field as the window shows it, gathered per control.
  struct Wanted {
    std::optional<std::string> Text, Colour, Background;
    std::optional<bool> Visible, Enabled;
    std::optional<int> Index;
    std::vector<std::string> Items;
  };
  std::map<std::string_view, Wanted> wanted;
  for (const LayoutControl& c : kLayout) {
    if (c.Type == Kind::List) wanted[c.Name];
  }
  for (const ShownField& field : ShownFields(state)) {
    Wanted& w = wanted[field.Control];
    if (field.Property == "Caption" || field.Property == "Text") w.Text = field.Value;
    if (field.Property == "Visible") w.Visible = field.Value == "1";
    if (field.Property == "Enabled") w.Enabled = field.Value == "1";
    if (field.Property == "ItemIndex") w.Index = std::atoi(field.Value.c_str());
    if (field.Property == "Items") w.Items.push_back(field.Value);
    if (field.Property == "Font.Color") w.Colour = field.Value;
    if (field.Property == "Color") w.Background = field.Value;
  }
  std::optional<HWND> focus;  // before anything was disabled
  for (const auto& [name, w] : wanted) {
    if (const auto menuItem = MenuIndex(name)) {
      PaintMenuItem(*menuItem, w.Text, w.Enabled);
      continue;
    }
    const auto index = LayoutIndex(name);
    HWND control = index ? controls_[*index] : window_;
    if (!index && name != "RUtama") continue;
    if (w.Background && ColourOfText(*w.Background) != background_) {
      background_ = ColourOfText(*w.Background);
      InvalidateRect(window_, nullptr, TRUE);
    }
    if (w.Visible && bool(IsWindowVisible(control)) != *w.Visible) {
      ShowWindow(control, *w.Visible ? SW_SHOWNA : SW_HIDE);
    }
    if (w.Text) SetText(control, w.Visible.value_or(true) ? *w.Text : std::string());
    if (w.Enabled) {
      SetEnabled(control, *w.Enabled, &focus);
      for (std::size_t i = 0; index && i < kLayout.size(); ++i) {
        if (kLayout[i].Parent == name && kLayout[i].Item) {
          SetEnabled(controls_[i], *w.Enabled, &focus);
        }
      }
    }
    if (w.Index) PaintChoice(name, *w.Index);
    if (index && kLayout[*index].Type == Kind::List) PaintLines(*index, w.Items);
    if (index && w.Colour && textColours_[*index] != ColourOfText(*w.Colour)) {
      textColours_[*index] = ColourOfText(*w.Colour);
      InvalidateRect(control, nullptr, TRUE);
    }
  }
  // A control that loses its focus by being disabled hands it on in tab order.
  if (focus && *focus && IsChild(window_, *focus) && !IsWindowEnabled(*focus)) {
    HWND next = GetNextDlgTabItem(window_, *focus, FALSE);
    SetFocus(next && next != *focus ? next : window_);
  }
}

void MainWindow::PaintMenuItem(std::size_t item, const std::optional<std::string>& caption,
                               std::optional<bool> enabled) {
  HMENU menu = GetMenu(window_);
  for (const MenuCommand& command : kMenuCommands) {
    if (command.Name != kMenu[item].Name) continue;
    if (caption) {
      const std::string text =
          kMenu[item].Shortcut ? *caption + "\t" + ShortcutText(kMenu[item].Shortcut) : *caption;
      std::string shown(text.size() + 2, '\0');
      shown.resize(static_cast<std::size_t>(GetMenuStringA(
          menu, static_cast<UINT>(command.Id), shown.data(), int(shown.size()), MF_BYCOMMAND)));
      if (shown != text) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING;
        info.dwTypeData = const_cast<char*>(text.c_str());
        SetMenuItemInfoA(menu, static_cast<UINT>(command.Id), FALSE, &info);
      }
    }
    const bool greyed = GetMenuState(menu, static_cast<UINT>(command.Id), MF_BYCOMMAND) & MF_GRAYED;
    if (enabled && greyed == *enabled) {
      EnableMenuItem(menu, static_cast<UINT>(command.Id),
                     MF_BYCOMMAND | (*enabled ? MF_ENABLED : MF_GRAYED));
    }
  }
}

void MainWindow::PaintChoice(std::string_view group, int index) {
  paintedChoice_ = index;
  int item = 0;
  for (std::size_t i = 0; i < kLayout.size(); ++i) {
    if (kLayout[i].Parent != group || !kLayout[i].Item) continue;
    const bool checked = item == index;
    if ((SendMessageA(controls_[i], BM_GETCHECK, 0, 0) == BST_CHECKED) != checked) {
      SendMessageA(controls_[i], BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    // Tab enters the group at its checked item, or at its first while none is.
    const bool stop = checked || (item == 0 && (index < 0 || index > 2));
    const LONG_PTR style = GetWindowLongPtrA(controls_[i], GWL_STYLE);
    const LONG_PTR wanted = stop ? style | WS_TABSTOP : style & ~WS_TABSTOP;
    if (wanted != style) SetWindowLongPtrA(controls_[i], GWL_STYLE, wanted);
    ++item;
  }
}

void MainWindow::PaintLines(std::size_t index, const std::vector<std::string>& lines) {
  // Only the game writes a list, so it holds what was last written here; it is not read back
  // on every tick, since under Wine each message to a list box is a round trip to the server.
  // New lines are appended, so the list keeps its scroll position and selection.
  HWND list = controls_[index];
  std::vector<std::string>& shown = lines_[index];
  if (shown.size() > lines.size() || !std::equal(shown.begin(), shown.end(), lines.begin())) {
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    shown.clear();
  }
  for (std::size_t row = shown.size(); row < lines.size(); ++row) {
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lines[row].c_str()));
    shown.push_back(lines[row]);
  }
}

void MainWindow::ShowBox(const Box& box) {
  SaveFocus();
  ShowBoxDialog(instance_, window_, box);
  RestoreFocus();
}

std::optional<std::string> MainWindow::AskText(const std::string& caption,
                                               const std::string& prompt,
                                               const std::string& defaultText) {
  SaveFocus();
  auto answer = AskTextDialog(instance_, window_, caption, prompt, defaultText);
  RestoreFocus();
  return answer;
}

void MainWindow::Beep() { MessageBeep(MB_OK); }

std::string MainWindow::GuessText() {
  for (std::size_t i = 0; i < kLayout.size(); ++i) {
    if (kLayout[i].Type == Kind::Edit) return WindowText(controls_[i]);
  }
  return {};
}

int MainWindow::Level() {
  int item = 0;
  for (std::size_t i = 0; i < kLayout.size(); ++i) {
    if (!kLayout[i].Item) continue;
    if (SendMessageA(controls_[i], BM_GETCHECK, 0, 0) == BST_CHECKED) return item;
    ++item;
  }
  return -1;
}

void MainWindow::End() {
  // The window stays on the screen until the loop has ended.
  ended_ = true;
  KillTimer(window_, kAnimTimer);
  PostQuitMessage(0);
}

// The window object behind a window of ours, bound as the window is created from the
// parameter CreateWindowEx was given.
MainWindow* MainWindow::Of(HWND window, UINT message, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrA(
        window, GWLP_USERDATA,
        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
  }
  return reinterpret_cast<MainWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

LRESULT CALLBACK MainWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MainWindow* self = Of(window, message, lParam);
  if (message == WM_NCCREATE) self->window_ = window;
  return self ? self->Handle(message, wParam, lParam)
              : DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK MainWindow::OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MainWindow* self = Of(window, message, lParam);
  if (self && self->window_) {
    switch (message) {
      // The taskbar button's close is the window's.
      case WM_CLOSE: PostMessageA(self->window_, WM_CLOSE, 0, 0); return 0;
      // The window goes down to the taskbar button with it, and comes back with it.
      case WM_SIZE:
        if (wParam == SIZE_MINIMIZED) ShowWindow(self->window_, SW_HIDE);
        if (wParam == SIZE_RESTORED && !IsWindowVisible(self->window_)) {
          ShowWindow(self->window_, SW_SHOW);
          SetForegroundWindow(GetLastActivePopup(window));
        }
        break;
      case WM_ACTIVATE:
        // Activated from the taskbar, it hands over to the window or its open box.
        if (LOWORD(wParam) != WA_INACTIVE) PostMessageA(window, kActivated, 0, 0);
        return 0;
      case kActivated: {
        HWND popup = GetLastActivePopup(window);
        if (popup != window && GetActiveWindow() == window) SetActiveWindow(popup);
        return 0;
      }
      default: break;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK MainWindow::PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MainWindow* self = Of(window, message, lParam);
  return self ? self->HandlePanel(window, message, wParam, lParam)
              : DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK MainWindow::GroupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A group hands its items' notices and colours to the window.
  switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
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

LRESULT MainWindow::HandlePanel(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: return SendMessageA(window_, message, wParam, lParam);
    case WM_LBUTTONDOWN: {
      // The bare panel, a hidden digit, or a disabled control (which lets the click through):
      // the click is the panel's. Labels and groups let clicks through too, but keep them.
      const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      HWND child = ChildWindowFromPointEx(panel, point, CWP_SKIPINVISIBLE);
      pressedOnPanel_ = !child || child == panel || !IsWindowEnabled(child);
      SetCapture(panel);
      return 0;
    }
    case WM_LBUTTONUP: {
      if (GetCapture() == panel) ReleaseCapture();
      const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT area;
      GetClientRect(panel, &area);
      const bool click = pressedOnPanel_ && PtInRect(&area, point);
      pressedOnPanel_ = false;
      if (click) session_.Clicked(Control::Tengah);
      return 0;
    }
    case WM_PAINT: {
      // A lowered bevel of one pixel.
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(panel, &paint);
      RECT area;
      GetClientRect(panel, &area);
      DrawEdge(dc, &area, BDR_SUNKENOUTER, BF_RECT);
      EndPaint(panel, &paint);
      return 0;
    }
    default: return DefWindowProcA(panel, message, wParam, lParam);
  }
}

LRESULT MainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: Command(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_TIMER:
      if (wParam == kAnimTimer && !ended_) session_.Tick();
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        SaveFocus();
      } else if (!HIWORD(wParam)) {
        // The focus comes back where it was, unless a box's close has put it back already.
        HWND focus = GetFocus();
        if (!focus || !IsChild(window_, focus)) RestoreFocus();
        PostMessageA(window_, kActivated, 0, 0);
      }
      return 0;
    case kActivated: session_.Activated(); return 0;
    case WM_CLOSE: session_.CloseAsked(); return 0;
    case WM_QUERYENDSESSION: return TRUE;
    case WM_ENDSESSION:
      if (wParam) session_.SessionEnding();
      return 0;
    case WM_SYSCOMMAND:
      // The owner holds the taskbar button, so it is the one that goes down to it.
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        ShowWindow(owner_, SW_MINIMIZE);
        return 0;
      }
      break;
    case WM_ERASEBKGND: {
      RECT area;
      GetClientRect(window_, &area);
      FillRect(reinterpret_cast<HDC>(wParam), &area, BrushOf(background_));
      return 1;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      return ColourControl(message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_DPICHANGED: {
      // The controls leave the old fonts before they go.
      const auto oldFonts = fonts_;
      dpi_ = HIWORD(wParam);
      MakeFonts(dpi_);
      PlaceControls();
      for (HFONT font : oldFonts) DeleteObject(font);
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case kRunHere: (*reinterpret_cast<std::function<void()>*>(lParam))(); return 0;
    default: break;
  }
  return DefWindowProcA(window_, message, wParam, lParam);
}

void MainWindow::Command(int id, int code) {
  for (const MenuCommand& command : kMenuCommands) {
    if (command.Id != id) continue;
    if (const auto item = MenuIndex(command.Name)) session_.MenuChosen(*item);
    return;
  }
  const auto index = LayoutIndexOfId(id);
  if (!index || code != BN_CLICKED) return;
  const LayoutControl& c = kLayout[*index];
  // Clicking the level that is already chosen chooses nothing.
  if (c.Item && Level() == paintedChoice_) return;
  const std::string_view source = c.Item ? c.Parent : c.Name;
  if (const auto control = ControlNamed(source)) session_.Clicked(*control);
}

HBRUSH MainWindow::BrushOf(COLORREF colour) {
  auto [place, added] = brushes_.try_emplace(colour, nullptr);
  if (added) place->second = CreateSolidBrush(colour);
  return place->second;
}

LRESULT MainWindow::ColourControl(UINT message, HDC dc, HWND control) {
  const auto index = LayoutIndexOfId(GetDlgCtrlID(control));
  const look::ControlLook* look = index ? LookOf(kLayout[*index].Name) : nullptr;
  std::optional<COLORREF> text = index ? textColours_[*index] : std::nullopt;
  if (!text && look && look->TextColour) text = ColourOf(*look->TextColour);
  // The edit and the list on the window colour, the rest on the button face.
  const bool field = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
  const COLORREF background = look && look->Background
                                  ? ColourOf(*look->Background)
                                  : GetSysColor(field ? COLOR_WINDOW : COLOR_BTNFACE);
  SetTextColor(dc, text.value_or(GetSysColor(COLOR_WINDOWTEXT)));
  SetBkColor(dc, background);
  return reinterpret_cast<LRESULT>(BrushOf(background));
}

void MainWindow::SaveFocus() {
  HWND focus = GetFocus();
  if (!focus || !IsChild(window_, focus)) return;
  focus_ = focus;
  if (GetWindowLongPtrA(focus, GWL_STYLE) & ES_UPPERCASE) {
    guessSelection_ = static_cast<DWORD>(SendMessageA(focus, EM_GETSEL, 0, 0));
  }
}

void MainWindow::RestoreFocus() {
  if (ended_ || !window_) return;
  HWND focus = focus_ && IsWindow(focus_) && IsWindowEnabled(focus_) && IsWindowVisible(focus_)
                   ? focus_
                   : FirstTabStop();
  if (!focus) return;
  SetFocus(focus);
  if (focus == focus_ && (GetWindowLongPtrA(focus, GWL_STYLE) & ES_UPPERCASE)) {
    SendMessageA(focus, EM_SETSEL, LOWORD(guessSelection_), HIWORD(guessSelection_));
  }
}

HWND MainWindow::FirstTabStop() const {
  for (std::size_t i = 0; i < kLayout.size(); ++i) {
    HWND control = controls_[i];
    if ((GetWindowLongPtrA(control, GWL_STYLE) & WS_TABSTOP) && IsWindowEnabled(control) &&
        IsWindowVisible(control)) {
      return control;
    }
  }
  return window_;
}

int RunProgram(HINSTANCE instance) {
  // The whole path, however long: a cut one would lose the program's name.
  std::string path(MAX_PATH, '\0');
  DWORD length = 0;
  while ((length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()))) ==
             path.size() &&
         path.size() < 32768) {
    path.resize(path.size() * 2);
  }
  path.resize(length);
  // The digits' typeface, where it travels beside the program, is the program's alone.
  const std::string folder = path.substr(0, path.find_last_of('\\') + 1);
  AddFontResourceExA((folder + "osifont.ttf").c_str(), FR_PRIVATE, nullptr);
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  MainWindow window(instance, ApplicationTitle(path));
  if (!window.Create()) return 0;
  window.Show();
  return window.Run();
}

}  // namespace bempo::win32
