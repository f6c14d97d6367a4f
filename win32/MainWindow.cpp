// The main window TRUtama: its creation, its window procedures, the events it hands to the
// session, and the FrontEnd the session paints and asks through.
#include "win32/MainWindow.h"

#include <windowsx.h>

#include "win32/Boxes.h"
#include "win32/Controls.h"
#include "win32/LayoutTable.h"
#include "win32/Menu.h"
#include "window/Look.h"
#include "window/RecordView.h"

namespace bempo::win32 {

namespace {

constexpr char kWindowClass[] = "TRUtama";
constexpr char kOwnerClass[] = "TApplication";
constexpr UINT_PTR kAnimTimer = 1;
constexpr UINT kActivated = WM_APP + 2;
constexpr UINT kAnnounce = WM_APP + 3;
constexpr UINT kMakeToolTips = WM_APP + 4;

void RegisterClass(HINSTANCE instance, const char* name, WNDPROC procedure, bool icon) {
  WNDCLASSEXA type{};
  type.cbSize = sizeof type;
  type.hInstance = instance;
  type.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  // A system colour serves as a class brush as its index plus one, because zero would mean no
  // brush.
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

}  // namespace

// The time is UTC, not the local time.
TimeOfDay SystemTimeOfDay() {
  SYSTEMTIME now;
  GetSystemTime(&now);
  return {now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
}

// The title is copied into applicationTitle_ before the parameter is moved into session_, which
// relies on the members being declared in that order. The session gets this object before any
// window exists, so it can't paint through it until Create has run.
MainWindow::MainWindow(HINSTANCE instance, std::string applicationTitle, RandomSource::Clock clock)
    : instance_(instance),
      applicationTitle_(applicationTitle),
      session_(*this, std::move(applicationTitle), std::move(clock)) {}

// Destroying the owner also destroys the main window it owns, with all its controls, so the fonts
// and brushes are deleted only after that. After Run, owner_ is already null and this step is
// skipped.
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
  SetMenu(window_, BuildMenuBar());
  dpi_ = DpiOf(window_);
  MakeFonts(dpi_);
  BuildControls();
  PlaceControls(true);
  readerNames_.MakeAnnouncer(window_, instance_);
  // The tooltip is made once the window is on the screen: nothing shows it before the first
  // messages are read, and the player sees the window sooner. A posted message is read before
  // any input (and before the activation that opens the start-up notice).
  PostMessageA(window_, kMakeToolTips, 0, 0);
  if (!SetTimer(window_, kAnimTimer, look::kTickMs, nullptr)) return false;
  session_.Created();
  return true;
}

void MainWindow::Show() {
  RECT frame;
  GetWindowRect(window_, &frame);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  // Centres on the primary screen: a window 400 wide on a screen of 1920 goes to x = 760.
  SetWindowPos(window_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The owner has no size, so showing it only brings up the taskbar button; it must not take the
  // activation from the window.
  ShowWindow(owner_, SW_SHOWNOACTIVATE);
  ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
}

int MainWindow::Run() {
  MSG message;
  // GetMessage returns 0 for WM_QUIT and -1 for an error, and either one ends the loop.
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (PreTranslate(message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  if (owner_) {
    KillTimer(window_, kAnimTimer);
    // The main window goes with its owner. Both handles are cleared so that the destructor does
    // not destroy them again and RestoreFocus does nothing.
    DestroyWindow(owner_);
    owner_ = window_ = nullptr;
  }
  return 0;
}

HWND MainWindow::Control(std::string_view name) const {
  const auto index = LayoutIndex(name);
  // The size check covers calls made before BuildControls, when controls_ is still empty; those
  // get nullptr, as an unknown name does.
  return index && *index < controls_.size() ? controls_[*index] : nullptr;
}

void MainWindow::ShowBox(const Box& box) {
  SaveFocus();
  ++boxesOpen_;
  ShowBoxDialog(instance_, window_, box);
  --boxesOpen_;
  RestoreFocus();
  AnnounceWhenNoBox();
}

std::optional<std::string> MainWindow::AskText(const std::string& caption,
                                               const std::string& prompt,
                                               const std::string& defaultText) {
  SaveFocus();
  ++boxesOpen_;
  auto answer = AskTextDialog(instance_, window_, caption, prompt, defaultText);
  --boxesOpen_;
  RestoreFocus();
  AnnounceWhenNoBox();
  return answer;
}

void MainWindow::Beep() { MessageBeep(MB_OK); }

// What the record view announces (a guess's results, the secret once shown), once painted, is
// told when the loop next runs: after the handler, and after any box it opens. The one label
// tells what changed in one handler together, in the record view's order.
void MainWindow::NoteAnnouncements(const std::vector<ShownField>& rows) {
  std::string said;
  for (const ShownField& row : rows) {
    std::string& last = announcements_[std::string(row.Control)];
    if (row.Value == last) continue;
    last = row.Value;
    if (!row.Value.empty()) said += (said.empty() ? "" : ". ") + row.Value;
  }
  if (said.empty()) return;
  unsaid_ = unsaid_.empty() ? said : unsaid_ + ". " + said;
  PostMessageA(window_, kAnnounce, 0, 0);
}

void MainWindow::AnnounceWhenNoBox() {
  if (!unsaid_.empty()) PostMessageA(window_, kAnnounce, 0, 0);
}

// The session asks for the guess box and the levels before every handler, each tick too; under
// Wine each question to a control takes its time, so each is read again only once the player
// has changed it (EN_CHANGE, BN_CLICKED) or the game has written it.
std::string MainWindow::GuessText() {
  if (guessText_) return *guessText_;
  for (std::size_t i = 0; i < kLayout.size(); ++i) {
    if (kLayout[i].Type == Kind::Edit) return *(guessText_ = WindowText(controls_[i]));
  }
  return {};
}

int MainWindow::Level() {
  if (checkedLevel_) return *checkedLevel_;
  int item = 0;
  for (std::size_t i = 0; i < kLayout.size(); ++i) {
    if (!kLayout[i].Item) continue;
    if (SendMessageA(controls_[i], BM_GETCHECK, 0, 0) == BST_CHECKED)
      return *(checkedLevel_ = item);
    ++item;
  }
  return *(checkedLevel_ = -1);
}

void MainWindow::End() {
  // The window stays on the screen until the loop has ended.
  ended_ = true;
  // Nothing is destroyed here, so the session can safely call this from inside one of its own
  // events; Run destroys the windows once the loop has seen the quit message.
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
  // Null for messages that come before WM_NCCREATE, such as WM_GETMINMAXINFO, which is why the
  // procedures fall back to DefWindowProc.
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
  // The owner is created first, so until window_ is set its messages get the default handling.
  if (self && self->window_) {
    switch (message) {
      // The taskbar button's close is the window's.
      case WM_CLOSE: PostMessageA(self->window_, WM_CLOSE, 0, 0); return 0;
      // The window goes down to the taskbar button with it, and comes back with it.
      case WM_SIZE:
        if (wParam == SIZE_MINIMIZED) ShowWindow(self->window_, SW_HIDE);
        if (wParam == SIZE_RESTORED && !IsWindowVisible(self->window_)) {
          ShowWindow(self->window_, SW_SHOW);
          // With a box open, the box comes to the front rather than the disabled window behind it.
          SetForegroundWindow(GetLastActivePopup(window));
        }
        break;
      case WM_ACTIVATE:
        // Activated from the taskbar, it hands over to the window or its open box.
        if (LOWORD(wParam) != WA_INACTIVE) PostMessageA(window, kActivated, 0, 0);
        // DefWindowProc would give the owner the keyboard focus here.
        return 0;
      case kActivated: {
        HWND popup = GetLastActivePopup(window);
        // GetLastActivePopup returns the owner itself when there is no popup to hand over to. By
        // the time the posted message arrives another window may be active, and then nothing is
        // taken from it.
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

LRESULT MainWindow::HandlePanel(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // The panel is the direct parent of its controls and so gets their notices and colour
    // requests; the window answers them all in one place.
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
      // With the capture, the release reaches the panel even when the mouse has left it by then.
      SetCapture(panel);
      return 0;
    }
    case WM_LBUTTONUP: {
      if (GetCapture() == panel) ReleaseCapture();
      const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT area;
      GetClientRect(panel, &area);
      // Both the press and the release must be on the panel. A release outside can have negative
      // coordinates, which GET_X_LPARAM keeps signed.
      const bool click = pressedOnPanel_ && PtInRect(&area, point);
      // Cleared before the session is called, so one press can't count for two clicks.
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
    case kMakeToolTips: MakeToolTips(); return 0;
    case kAnnounce:
      // A box opened since is heard first; what was painted behind it is told once it closes
      // (and the handler's next box, if any, has closed too).
      if (!boxesOpen_ && !ended_ && !unsaid_.empty()) {
        readerNames_.Announce(unsaid_);
        unsaid_.clear();
      }
      return 0;
    case WM_GETOBJECT: readerNames_.ReaderAsked(); break;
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
    case WM_SETTINGCHANGE:
      if (wParam == SPI_SETHIGHCONTRAST) StyleGroups();
      break;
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
    default: break;
  }
  return DefWindowProcA(window_, message, wParam, lParam);
}

void MainWindow::Command(int id, int code) {
  if (const auto item = MenuItemOfCommand(id)) {
    session_.MenuChosen(*item);
    return;
  }
  const auto index = LayoutIndexOfId(id);
  if (!index) return;
  const LayoutControl& c = kLayout[*index];
  if (c.Type == Kind::Edit && code == EN_CHANGE) guessText_.reset();
  if (code != BN_CLICKED) return;
  if (c.Item) checkedLevel_.reset();
  // Clicking the level that is already chosen chooses nothing.
  if (c.Item && Level() == paintedChoice_) return;
  const std::string_view source = c.Item ? c.Parent : c.Name;
  if (const auto control = ControlNamed(source)) session_.Clicked(*control);
}

}  // namespace bempo::win32
