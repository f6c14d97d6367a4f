// The Windows window, for real, inside this process: a script thread plays the player through
// control IDs, menu commands, typed characters and keys, and after each step the window must
// show what the session's record holds, the names a screen reader is told among it. Run under
// Wine on a private display (under-xvfb.sh). RandomWalk, a test of its own, plays at random.
#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/Messages.h"
#include "core/Secrets.h"
#include "tests/win32/KeyChord.h"
#include "win32/Boxes.h"
#include "win32/Controls.h"
#include "win32/LayoutTable.h"
#include "win32/MainWindow.h"
#include "win32/Menu.h"
#include "window/LongTexts.h"
#include "window/Look.h"
#include "window/MenuModel.h"
#include "window/RecordView.h"
#include "window/Session.h"

namespace bempo::win32 {
namespace {

int failures = 0;
std::string scenario;

void Check(bool ok, const char* what, const std::string& detail, int line) {
  if (ok) return;
  ++failures;
  std::printf("FAILED %s (line %d): %s %s\n", scenario.c_str(), line, what, detail.c_str());
  std::fflush(stdout);
}
#define CHECK(condition) Check((condition), #condition, "", __LINE__)
#define CHECK_EQ(actual, expected)                                                              \
  do {                                                                                          \
    const auto a_ = (actual);                                                                   \
    const auto e_ = (expected);                                                                 \
    Check(a_ == e_, #actual " == " #expected, "got [" + Show(a_) + "] want [" + Show(e_) + "]", \
          __LINE__);                                                                            \
  } while (0)

std::string Show(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '\r' ? std::string("\\r") : std::string(1, c);
  return out;
}
template <typename T>
std::string Show(const T& value) {
  if constexpr (std::is_pointer_v<T>) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", static_cast<const void*>(value));
    return text;
  } else {
    return std::to_string(value);
  }
}

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The name a screen reader is told of a control, through Active Accessibility.
std::string ReaderName(HWND control) {
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&object)))) {
    return "(no object)";
  }
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  std::string told;
  if (object->get_accName(self, &name) == S_OK && name) {
    const int size = WideCharToMultiByte(CP_ACP, 0, name, -1, nullptr, 0, nullptr, nullptr);
    told.resize(static_cast<std::size_t>(size > 0 ? size - 1 : 0));
    WideCharToMultiByte(CP_ACP, 0, name, -1, told.data(), size, nullptr, nullptr);
  }
  SysFreeString(name);
  object->Release();
  return told;
}

// A control's name in the layout, for the messages of failed checks.
std::string NameOf(HWND window) {
  const int id = GetDlgCtrlID(window);
  for (const LayoutControl& c : kLayout) {
    if (c.Id == id) return std::string(c.Name);
  }
  return "window " + std::to_string(reinterpret_cast<std::uintptr_t>(window));
}

// The script thread's way onto the window's thread, without a message the program answers:
// the window's procedure, wrapped, runs the queued calls when the system's no-op message
// reaches the window, sent (a call, run as a sent message is, also while a box is open) or
// posted (run as it is dispatched, after what was posted before it). A posted call can wait for
// the input sent so far as well: the window takes posted messages before input, so while input
// is queued the call waits, and a hook on the window's taking its messages (only then: a hook
// costs every message a trip to the Wine server) posts it again once the last of it is taken.
// Each call's no-op message carries the call's number, and only that call's message runs it: a
// message posted again for an earlier call, still queued, must not run a later one before what
// was posted ahead of it.
struct Call {
  std::function<void()> Run;
  bool AfterInput = false;
  WPARAM Number = 0;
};
struct Calls {
  std::mutex Mutex;
  std::deque<Call*> Waiting;
  WPARAM Numbered = 0;
  HWND Window = nullptr;
  WNDPROC Procedure = nullptr;
  HHOOK InputHook = nullptr;
  // The window's own timer, as its first tick showed it.
  std::atomic<UINT_PTR> TickTimer = 0;
  HANDLE Ticked = CreateEventA(nullptr, TRUE, FALSE, nullptr);
} calls;

bool InputQueued() { return HIWORD(GetQueueStatus(QS_INPUT)) != 0; }
// A message posted to the thread, but the no-op ones (this script's) and the timer's.
bool PostedQueued() {
  MSG message;
  return PeekMessageA(&message, nullptr, WM_NULL + 1, ~0u, PM_NOREMOVE | (QS_POSTMESSAGE << 16));
}

LRESULT CALLBACK InputTaken(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && wParam == PM_REMOVE && !InputQueued()) {
    std::lock_guard<std::mutex> lock(calls.Mutex);
    if (!calls.Waiting.empty())
      PostMessageA(calls.Window, WM_NULL, calls.Waiting.front()->Number, 0);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void RunCalls(bool posted, WPARAM number) {
  for (;;) {
    Call* call = nullptr;
    {
      std::lock_guard<std::mutex> lock(calls.Mutex);
      if (calls.Waiting.empty() || calls.Waiting.front()->Number != number) return;
      call = calls.Waiting.front();
      if (posted && call->AfterInput) {
        if (InputQueued()) {
          if (!calls.InputHook) {
            calls.InputHook =
                SetWindowsHookExA(WH_GETMESSAGE, InputTaken, nullptr, GetCurrentThreadId());
          }
          return;
        }
        if (PostedQueued()) {
          PostMessageA(calls.Window, WM_NULL, number, 0);
          return;
        }
      }
      if (calls.InputHook) {
        UnhookWindowsHookEx(calls.InputHook);
        calls.InputHook = nullptr;
      }
      calls.Waiting.pop_front();
    }
    call->Run();
    delete call;
  }
}

LRESULT CALLBACK Calling(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NULL) {
    RunCalls(!InSendMessage(), wParam);
    return 0;
  }
  if (message == WM_TIMER && !calls.TickTimer) {
    calls.TickTimer = wParam;
    SetEvent(calls.Ticked);
  }
  return CallWindowProcA(calls.Procedure, window, message, wParam, lParam);
}

// The window under test, seen from the script thread.
class Player {
 public:
  explicit Player(MainWindow& window) : window_(window) {}

  // Runs f on the window's thread (also while a box is open there) and returns its result.
  template <typename F>
  auto Here(F f) {
    using R = decltype(f());
    if constexpr (std::is_void_v<R>) {
      std::function<void()> call = f;
      Send(call);
    } else {
      R result{};
      std::function<void()> call = [&] { result = f(); };
      Send(call);
      return result;
    }
  }

  // A window that does not answer for 10 s fails the run rather than hang it.
  void Send(std::function<void()>& call) { Queue(call, false, false); }

  // Waits until the window has taken every message posted to it so far.
  void Settle() {
    std::function<void()> call = [] {};
    Queue(call, true, false);
  }

  // Runs f on the window's thread once it has taken what was posted to it and the real input
  // sent so far, and returns its result.
  template <typename F>
  auto After(F f) {
    using R = decltype(f());
    if constexpr (std::is_void_v<R>) {
      std::function<void()> call = f;
      Queue(call, true, true);
    } else {
      R result{};
      std::function<void()> call = [&] { result = f(); };
      Queue(call, true, true);
      return result;
    }
  }

  void Queue(std::function<void()>& call, bool posted, bool afterInput) {
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    WPARAM number = 0;
    {
      std::lock_guard<std::mutex> lock(calls.Mutex);
      number = ++calls.Numbered;
      calls.Waiting.push_back(new Call{[&call, done] {
                                         call();
                                         SetEvent(done);
                                       },
                                       afterInput, number});
    }
    DWORD_PTR ignored = 0;
    if (posted) {
      PostMessageA(window_.Handle(), WM_NULL, number, 0);
    } else {
      SendMessageTimeoutA(window_.Handle(), WM_NULL, number, 0, SMTO_NORMAL, 10000, &ignored);
    }
    // Input the system drops unseen leaves a posted call waiting: it is asked again now and then.
    DWORD waited = 0;
    while (WaitForSingleObject(done, 50) != WAIT_OBJECT_0 && (waited += 50) < 10000) {
      if (posted) PostMessageA(window_.Handle(), WM_NULL, number, 0);
    }
    if (WaitForSingleObject(done, 0) != WAIT_OBJECT_0) {
      Check(false, "the window answers", "", __LINE__);
      // The call may still run: it must find what it refers to.
      WaitForSingleObject(done, INFINITE);
    }
    CloseHandle(done);
  }

  // Waits until the window has taken the real input sent so far, too.
  void SettleInput() {
    After([] {});
  }

  // The title's tick, at once instead of on the window's timer (whose first tick named it).
  void Tick() { SendMessageA(Main(), WM_TIMER, calls.TickTimer, 0); }

  TRUtamaState State() {
    return Here([this] { return StateHere(); });
  }
  // The record, on the window's thread.
  const TRUtamaState& StateHere() { return window_.Game().State(); }
  HWND Control(std::string_view name) { return window_.Control(name); }
  HWND Main() { return window_.Handle(); }
  HWND OwnerWindow() { return window_.Owner(); }
  double Scale() { return window_.Scale(); }
  bool Ended() { return window_.Game().Ended(); }

  void Click(std::string_view name) { PostMessageA(Control(name), BM_CLICK, 0, 0); }
  void Choose(std::string_view item) {
    if (const auto id = MenuCommandId(MenuIndex(item).value_or(kMenu.size()))) {
      PostMessageA(Main(), WM_COMMAND, MAKEWPARAM(*id, 0), 0);
    }
  }
  // Replaces the guess box's text by typing, as the player does after selecting it all.
  void Type(const std::string& text) {
    HWND edit = Control("Tebakan");
    After([edit, &text] {
      SendMessageA(edit, EM_SETSEL, 0, -1);
      for (char c : text) SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
    });
  }
  void Guess(const std::string& text) {
    Type(text);
    Click("T2");
  }

  // Keys as real input: the modifiers down first, up last.
  void Keys(std::initializer_list<WORD> keys, int pause = 150) {
    Keys(std::vector<WORD>(keys), pause);
  }
  void Keys(const std::vector<WORD>& keys, int pause = 150) {
    SendChord(keys);
    Pause(pause);
  }

  // A left click at a point of a control, as real mouse input.
  void Mouse(std::string_view name, int x, int y) {
    POINT point{x, y};
    ClientToScreen(Control(name), &point);
    const int width = GetSystemMetrics(SM_CXSCREEN) - 1, height = GetSystemMetrics(SM_CYSCREEN) - 1;
    INPUT input[2] = {};
    for (INPUT& event : input) {
      event.type = INPUT_MOUSE;
      event.mi.dx = point.x * 65535 / width;
      event.mi.dy = point.y * 65535 / height;
    }
    input[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof(INPUT));
    Pause(150);
  }
  // A point of a control in the middle panel's coordinates: its middle, or for a group the
  // middle of its left edge, beside its items.
  POINT PointIn(std::string_view name) {
    RECT rect;
    GetWindowRect(Control(name), &rect);
    MapWindowPoints(nullptr, Control("Tengah"), reinterpret_cast<POINT*>(&rect), 2);
    const bool group = name == "Gaya";
    return {group ? rect.left + 2 : (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }

  // The open box of the window, waiting for it a few seconds; nullptr when none opens.
  HWND Box(int seconds = 5) {
    for (int i = 0; i < seconds * 50; ++i) {
      if (HWND box = OpenBox()) return box;
      Pause(20);
    }
    return nullptr;
  }
  // The window's box, shown yet or not, asked on the window's thread.
  HWND AnyBox() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM found) {
          char type[16] = {};
          GetClassNameA(window, type, sizeof type);
          if (std::string(type) != "#32770") return TRUE;
          *reinterpret_cast<HWND*>(found) = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
  }
  HWND OpenBox() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetWindowThreadProcessId(Main(), nullptr),
        [](HWND window, LPARAM found) {
          char type[16] = {};
          GetClassNameA(window, type, sizeof type);
          if (std::string(type) == "#32770" && IsWindowVisible(window)) {
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
  }
  bool Gone(HWND box) {
    for (int i = 0; i < 250; ++i) {
      if (!IsWindow(box)) return true;
      Pause(20);
    }
    return false;
  }

  // What a box shows, as one line: caption, icon, buttons and text.
  std::string Read(HWND box) {
    if (!box) return "no box";
    std::string line = WindowText(box) + " |";
    HWND icon = GetDlgItem(box, kBoxIconId);
    const auto shown =
        icon ? reinterpret_cast<HICON>(SendMessageA(icon, STM_GETICON, 0, 0)) : nullptr;
    const std::pair<LPCSTR, const char*> icons[] = {
        {IDI_INFORMATION, "information"}, {IDI_ERROR, "error"}, {IDI_QUESTION, "question"}};
    const char* iconName = "none";
    for (const auto& [id, name] : icons) {
      if (shown && shown == LoadIconA(nullptr, id)) iconName = name;
    }
    line += std::string(" ") + iconName + " |";
    for (int id : {IDYES, IDOK, IDCANCEL}) {
      if (HWND button = GetDlgItem(box, id)) line += " " + WindowText(button);
    }
    return line + " | " + WindowText(GetDlgItem(box, kBoxTextId));
  }

  // Presses a box's button, and the box must close.
  void Press(HWND box, int id) {
    PostMessageA(GetDlgItem(box, id), BM_CLICK, 0, 0);
    CHECK(Gone(box));
  }

  // Every field of the record as the window shows it.
  void CheckPainted(int line) {
    const std::vector<std::string> wrong = Here([this] { return Differences(); });
    for (const std::string& difference : wrong) Check(false, "painted", difference, line);
  }

  std::string Focus() {
    return NameOf(Here([] { return GetFocus(); }));
  }

  // The differences, on the window's thread. The names a screen reader is told are read (a
  // slow round through Active Accessibility under Wine) when they have changed since they were
  // last read, or when asked.
  std::vector<std::string> DifferencesHere(bool readNames) { return Differences(readNames); }

 private:
  std::vector<std::string> Differences(bool readNames = true) {
    std::vector<std::string> wrong;
    const TRUtamaState& state = window_.Game().State();
    std::vector<ShownField> names;
    for (const ShownField& field : ShownFields(state)) {
      if (field.Property == "AccessibleName") names.push_back(field);
    }
    readNames = readNames || names != namesRead_;
    if (readNames) namesRead_ = names;
    std::map<std::string_view, std::vector<std::string>> lines;
    std::map<std::string_view, bool> visible;
    for (const ShownField& field : ShownFields(state)) {
      if (field.Property == "Visible") visible[field.Control] = field.Value == "1";
    }
    HMENU menu = GetMenu(window_.Handle());
    for (const ShownField& field : ShownFields(state)) {
      const std::string where =
          std::string(field.Control) + "." + std::string(field.Property) + "=" + field.Value;
      if (const auto item = MenuIndex(field.Control)) {
        const int id = MenuCommandId(*item).value_or(0);
        char text[128] = {};
        GetMenuStringA(menu, static_cast<UINT>(id), text, sizeof text, MF_BYCOMMAND);
        const UINT flags = GetMenuState(menu, static_cast<UINT>(id), MF_BYCOMMAND);
        if (field.Property == "Caption" &&
            std::string(text) != field.Value + "\t" + ShortcutText(kMenu[*item].Shortcut)) {
          wrong.push_back(where + " menu shows " + text);
        }
        if (field.Property == "Enabled" && bool(flags & MF_GRAYED) == (field.Value == "1")) {
          wrong.push_back(where + " menu greyed " + std::to_string(flags));
        }
        continue;
      }
      HWND control = field.Control == "RUtama" ? window_.Handle() : Control(field.Control);
      if (!control) continue;
      if (field.Property == "Caption" || field.Property == "Text") {
        const std::string want =
            visible.count(field.Control) && !visible[field.Control] ? std::string() : field.Value;
        if (WindowText(control) != want)
          wrong.push_back(where + " shows [" + WindowText(control) + "]");
      } else if (field.Property == "Visible") {
        if (bool(IsWindowVisible(control)) != (field.Value == "1")) wrong.push_back(where);
      } else if (field.Property == "Enabled") {
        if (bool(IsWindowEnabled(control)) != (field.Value == "1")) wrong.push_back(where);
        for (const LayoutControl& c : kLayout) {
          if (c.Parent == field.Control && c.Item &&
              bool(IsWindowEnabled(Control(c.Name))) != (field.Value == "1")) {
            wrong.push_back(where + " item " + std::string(c.Name));
          }
        }
      } else if (field.Property == "ItemIndex") {
        int index = 0, checked = -1;
        for (const LayoutControl& c : kLayout) {
          if (c.Parent != field.Control || !c.Item) continue;
          if (SendMessageA(Control(c.Name), BM_GETCHECK, 0, 0) == BST_CHECKED) checked = index;
          ++index;
        }
        if (std::to_string(checked) != field.Value) wrong.push_back(where);
      } else if (field.Property == "Items") {
        lines[field.Control].push_back(field.Value);
      } else if (field.Property == "AccessibleName" && readNames) {
        const std::string told = ReaderName(control);
        if (told != field.Value) wrong.push_back(where + " told [" + told + "]");
      }
    }
    // The guess box is named after the label created just before it.
    std::string guessLabel;
    for (const LayoutControl& c : kLayout) {
      if (c.Name == "AsBak") guessLabel = std::string(c.Text);
    }
    if (readNames && ReaderName(Control("Tebakan")) != guessLabel) {
      wrong.push_back("Tebakan told [" + ReaderName(Control("Tebakan")) + "]");
    }
    HWND list = Control("SkorList");
    const auto count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    std::vector<std::string> shown;
    for (LRESULT row = 0; row < count; ++row) {
      char text[64] = {};
      SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
      shown.push_back(text);
    }
    if (shown != lines["SkorList"]) wrong.push_back("SkorList lines differ");
    return wrong;
  }

  MainWindow& window_;
  std::vector<ShownField> namesRead_;
};

std::string Line(const char* caption, const char* icon, const char* button, std::string_view text) {
  return std::string(caption) + " | " + icon + " | " + button + " | " + std::string(text);
}
const std::string kGreeting = Line("Information", "information", "&Yes", text::kStartupNotice);
const std::string kFarewellBox = Line("Information", "information", "OK", text::kFarewell);
const std::string kNahLoBox = Line("Error", "error", "Cancel", text::kNahLo);
constexpr char kTitle[] = "Tebak";

// Closes the greeting with Enter, as the first thing of every run.
void Greeted(Player& p) {
  HWND box = p.Box();
  CHECK_EQ(p.Read(box), kGreeting);
  p.Keys({VK_RETURN});
  CHECK(p.Gone(box));
}

std::string Secret(const TRUtamaState& s) {
  return s.D1.Caption + s.D2.Caption + s.D3.Caption + s.D4.Caption;
}

// A start: the secret drawn, the game started, its notice closed.
void Start(Player& p) {
  p.Click("Aksi");
  HWND box = p.Box();
  CHECK(p.Read(box).rfind("Information | information | &Yes | Anda diberi", 0) == 0);
  p.Press(box, IDYES);
  p.CheckPainted(__LINE__);
}

// Farewell closed: the run ends.
void Farewell(Player& p) {
  HWND box = p.Box();
  CHECK_EQ(p.Read(box), kFarewellBox);
  p.Press(box, IDOK);
}

void StartUpAndTitle(Player& p) {
  // The greeting is open over the painted window; Escape does not close a Yes box.
  HWND box = p.Box();
  CHECK_EQ(p.Read(box), kGreeting);
  CHECK(!IsWindowEnabled(p.Main()));
  CHECK_EQ(GetWindow(box, GW_OWNER), p.Main());
  p.Keys({VK_ESCAPE});
  CHECK(IsWindow(box) && IsWindowVisible(box));
  // The title goes on behind a box, a character a tick, and the window shows the record's.
  const std::string before = WindowText(p.Main());
  Pause(1100);
  CHECK(WindowText(p.Main()) != before);
  p.CheckPainted(__LINE__);
  const std::string cycle = "Artificial Intelligent ";
  const std::string title = WindowText(p.Main());
  CHECK(!title.empty() && cycle.compare(cycle.size() - title.size(), title.size(), title) == 0);
  p.Keys({VK_RETURN});
  CHECK(p.Gone(box));
  // The focus is on the first button; Space presses it: the secret draw, which greys the
  // button, and the focus goes on to the next control that takes it.
  CHECK_EQ(p.Focus(), std::string("T1"));
  CHECK(IsWindowEnabled(p.Main()));
  CHECK_EQ(WindowText(p.OwnerWindow()), std::string(kTitle));
  p.Keys({VK_SPACE});
  CHECK(p.OpenBox() == nullptr);
  CHECK(p.State().D1.Caption != "D1");
  p.CheckPainted(__LINE__);
  CHECK_EQ(p.Focus(), std::string("SkorList"));
  // No second greeting after another box or after the window is activated again.
  p.Keys({VK_CONTROL, 'P'});
  box = p.Box();
  CHECK_EQ(p.Read(box), Line("Information", "information", "OK", text::kInfoProgram));
  p.Keys({VK_ESCAPE});
  CHECK(p.Gone(box));
  CHECK_EQ(p.Focus(), std::string("SkorList"));
  PostMessageA(p.Main(), WM_ACTIVATE, WA_ACTIVE, 0);
  p.Settle();
  CHECK(p.Box(1) == nullptr);
  p.Keys({VK_MENU, VK_F4});
  Farewell(p);
}

void WholeGames(Player& p) {
  Greeted(p);
  // Susah: five guesses.
  p.Click("GayaItem2");
  p.Settle();
  CHECK_EQ(p.State().Gaya.ItemIndex, 2);
  CHECK_EQ(p.State().BatasTebakan, 5);
  p.CheckPainted(__LINE__);
  Start(p);
  const TRUtamaState started = p.State();
  CHECK_EQ(WindowText(p.Control("Tebakan")), std::string(text::kFreshGuess));
  CHECK(!IsWindowEnabled(p.Control("GayaItem0")));
  // Typed letters arrive as capitals, a fifth character is refused.
  p.Type("abcde");
  CHECK_EQ(WindowText(p.Control("Tebakan")), std::string("ABCD"));
  p.Click("T2");
  HWND box = p.Box();
  CHECK_EQ(p.Read(box), Line("Error", "error", "OK", text::kNonDigit));
  p.Press(box, IDOK);
  CHECK(p.State().SkorList.Items.empty());
  // Wrong guesses, each a line of the list, until the fifth ends the game.
  const std::string secret = Secret(p.State());
  std::string wrong;
  for (char c = '0'; wrong.size() < 4; ++c) {
    if (secret.find(c) == std::string::npos) wrong += c;
  }
  for (int guess = 1; guess <= 5; ++guess) {
    p.Guess(wrong);
    if (guess < 5) {
      p.Settle();
      CHECK(p.OpenBox() == nullptr);
      p.CheckPainted(__LINE__);
      CHECK_EQ(p.State().SkorList.Items.size(), static_cast<std::size_t>(guess));
    }
  }
  box = p.Box();
  CHECK(p.Read(box).rfind("Error | error | OK | ", 0) == 0);
  p.CheckPainted(__LINE__);
  p.Press(box, IDOK);
  p.CheckPainted(__LINE__);
  CHECK_EQ(p.State().Aksi.Caption, std::string(kAksiStart));
  CHECK(p.State().Gaya.Enabled);
  // Mudah again, and a win with the secret: the Custom box under the application title.
  p.Click("GayaItem0");
  p.Click("GayaItem0");
  p.Settle();
  CHECK_EQ(p.State().BatasTebakan, 99);
  p.Choose("aa");
  p.Settle();
  p.Choose("mp");
  box = p.Box();
  p.Press(box, IDYES);
  CHECK(p.State().Tingkat == 0 && started.Tingkat == 2);
  p.Guess(Secret(p.State()));
  box = p.Box();
  CHECK_EQ(p.Read(box), Line(kTitle, "none", "&Yes", text::kWin));
  p.Keys({'Y'});
  CHECK(p.Gone(box));
  p.CheckPainted(__LINE__);
  CHECK(!p.State().Tebakan.Enabled);
  // Eleven lines: ten in view, the list scrolls.
  p.Choose("mp");
  box = p.Box();
  p.Press(box, IDYES);
  const std::string again = Secret(p.State());
  wrong.clear();
  for (char c = '0'; wrong.size() < 4; ++c) {
    if (again.find(c) == std::string::npos) wrong += c;
  }
  for (int guess = 0; guess < 11; ++guess) p.Guess(wrong);
  p.Settle();
  p.CheckPainted(__LINE__);
  CHECK(GetWindowLongPtrA(p.Control("SkorList"), GWL_STYLE) & WS_VSCROLL);
  CHECK_EQ(SendMessageA(p.Control("SkorList"), LB_GETTOPINDEX, 0, 0), 0);
  // The reveal word shows the digits and ends the guessing.
  p.Guess(std::string(secret::kRevealWord));
  p.Settle();
  CHECK(p.State().D1.Visible);
  CHECK_EQ(WindowText(p.Control("D1")), p.State().D1.Caption);
  p.CheckPainted(__LINE__);
  p.Choose("Selesai");
  box = p.Box();
  CHECK_EQ(p.Read(box), Line("Information", "information", "OK", text::kTerimaKasih));
  p.Keys({VK_RETURN});
  CHECK(p.Gone(box));
  Farewell(p);
}

void ClicksOnThePanel(Player& p) {
  Greeted(p);
  // Where a click is the panel's, and where it is not.
  struct Place {
    std::string_view Control;
    bool Reproach;
  };
  // Gaya is clicked at its left edge, beside its items.
  const Place atStart[] = {{"T2", true},     {"Tebakan", true},   {"D2", true},   {"AsBak", false},
                           {"Hasil", false}, {"SkorList", false}, {"Gaya", false}};
  for (const Place& place : atStart) {
    const POINT point = p.PointIn(place.Control);
    p.Mouse("Tengah", point.x, point.y);
    HWND box = p.Box(place.Reproach ? 5 : 1);
    Check(place.Reproach == (box != nullptr), "reproach", std::string(place.Control), __LINE__);
    if (box) {
      CHECK_EQ(p.Read(box), kNahLoBox);
      p.Keys({VK_RETURN});
      CHECK(p.Gone(box));
    }
  }
  // The bare panel, then during a game the greyed level group and its items.
  p.Mouse("Tengah", 220, 5);
  HWND box = p.Box();
  CHECK_EQ(p.Read(box), kNahLoBox);
  p.Keys({VK_ESCAPE});
  CHECK(p.Gone(box));
  Start(p);
  const TRUtamaState before = p.State();
  for (std::string_view place : {"GayaItem1", "Gaya", "T1"}) {
    const POINT point = p.PointIn(place);
    p.Mouse("Tengah", point.x, point.y);
    box = p.Box();
    Check(p.Read(box) == kNahLoBox, "reproach", std::string(place), __LINE__);
    if (box) p.Keys({VK_ESCAPE});
    CHECK(p.Gone(box));
  }
  // Visible digits keep their clicks.
  p.Guess(std::string(secret::kRevealWord));
  p.Settle();
  const POINT digit = p.PointIn("D3");
  p.Mouse("Tengah", digit.x, digit.y);
  CHECK(p.Box(1) == nullptr);
  CHECK_EQ(p.State().Gaya.ItemIndex, before.Gaya.ItemIndex);
  p.Here([&] { PostMessageA(p.Main(), WM_CLOSE, 0, 0); });
  Farewell(p);
}

void KeysAndBoxes(Player& p) {
  Greeted(p);
  // Every text of the menu by its key, closed by Escape or Enter.
  struct Shortcut {
    WORD Modifier, Key;
    std::string Box;
  };
  const Shortcut texts[] = {
      {VK_CONTROL, 'A', Line("Information", "information", "OK", text::kAturan)},
      {VK_CONTROL, 'P', Line("Information", "information", "OK", text::kInfoProgram)},
      {VK_CONTROL, 'R', Line("Information", "information", "OK", text::kInfoPemrogram)},
  };
  for (const Shortcut& key : texts) {
    p.Keys({key.Modifier, key.Key});
    HWND box = p.Box();
    CHECK_EQ(p.Read(box), key.Box);
    p.Keys({key.Key == 'A' ? WORD(VK_ESCAPE) : WORD(VK_RETURN)});
    CHECK(p.Gone(box));
  }
  // Keys with other modifiers than their item's run nothing.
  const TRUtamaState before = p.State();
  p.Keys({VK_SHIFT, VK_F2});
  p.Keys({VK_CONTROL, VK_SHIFT, 'A'});
  p.Keys({VK_MENU, VK_F3});
  p.Keys({VK_ESCAPE});
  CHECK(p.Box(1) == nullptr);
  CHECK(p.State().Atas.Caption == before.Atas.Caption);
  // F3 draws, F2 starts; in the guess box the keys type nothing.
  p.Keys({VK_F3});
  CHECK(p.OpenBox() == nullptr);
  p.Keys({VK_F2});
  HWND box = p.Box();
  p.Keys({VK_RETURN});
  CHECK(p.Gone(box));
  p.Here([&] { SetFocus(p.Control("Tebakan")); });
  p.Keys({VK_CONTROL, 'A'});
  box = p.Box();
  CHECK_EQ(p.Read(box), Line("Information", "information", "OK", text::kAturan));
  p.Keys({VK_RETURN});
  CHECK(p.Gone(box));
  CHECK_EQ(WindowText(p.Control("Tebakan")), std::string(text::kFreshGuess));
  CHECK_EQ(p.Focus(), std::string("Tebakan"));
  // Keys that run nothing leave the guess box's text, caret and selection as they were.
  p.Type("12");
  for (const std::vector<WORD>& keys :
       {std::vector<WORD>{VK_CONTROL, VK_SHIFT, 'A'}, std::vector<WORD>{VK_MENU, VK_F3},
        std::vector<WORD>{VK_SHIFT, VK_F2}, std::vector<WORD>{VK_CONTROL, VK_MENU, 'A'}}) {
    p.Here([&] { SendMessageA(p.Control("Tebakan"), EM_SETSEL, 2, 2); });
    p.Keys(keys);
    p.SettleInput();
    const DWORD kept = p.Here(
        [&] { return static_cast<DWORD>(SendMessageA(p.Control("Tebakan"), EM_GETSEL, 0, 0)); });
    const std::string what =
        "key " + std::to_string(keys.back()) + " with " + std::to_string(keys.front()) + ": [" +
        WindowText(p.Control("Tebakan")) + "] " + std::to_string(LOWORD(kept)) + "-" +
        std::to_string(HIWORD(kept)) + ", focus " + p.Focus();
    Check(WindowText(p.Control("Tebakan")) == "12" && kept == MAKELONG(2, 2) &&
              p.Focus() == "Tebakan" && p.Box(0) == nullptr,
          "the guess box as it was", what, __LINE__);
  }
  p.Type(std::string(text::kFreshGuess));
  // F3 while its item is greyed: nothing, and nothing typed.
  const auto f3Item = MenuCommandId(FindShortcut(VK_F3).value_or(kMenu.size()));
  CHECK(f3Item &&
        GetMenuState(GetMenu(p.Main()), static_cast<UINT>(*f3Item), MF_BYCOMMAND) & MF_GRAYED);
  p.Keys({VK_F3});
  CHECK(p.Box(1) == nullptr);
  CHECK_EQ(WindowText(p.Control("Tebakan")), std::string(text::kFreshGuess));
  // Enter in the guess box submits nothing.
  p.Keys({VK_RETURN});
  CHECK(p.Box(1) == nullptr);
  CHECK(p.State().SkorList.Items.empty());
  // The caret and selection of the guess box come back after a box.
  p.Here([&] { SendMessageA(p.Control("Tebakan"), EM_SETSEL, 1, 3); });
  p.Keys({VK_CONTROL, 'R'});
  box = p.Box();
  p.Keys({VK_ESCAPE});
  CHECK(p.Gone(box));
  CHECK_EQ(p.Focus(), std::string("Tebakan"));
  const DWORD selection = p.Here(
      [&] { return static_cast<DWORD>(SendMessageA(p.Control("Tebakan"), EM_GETSEL, 0, 0)); });
  CHECK_EQ(LOWORD(selection), 1);
  CHECK_EQ(HIWORD(selection), 3);
  // The greeting's title-bar close counts, though Escape does not.
  p.Keys({VK_F2});
  p.Settle();
  p.CheckPainted(__LINE__);
  CHECK_EQ(p.State().mp.Caption, std::string(kMpStart));
  p.Choose("Selesai");
  box = p.Box();
  PostMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0);
  CHECK(p.Gone(box));
  Farewell(p);
}

void CodePrompt(Player& p) {
  Greeted(p);
  struct Answer {
    std::string Typed;
    bool Ok;
    std::vector<std::string> Boxes;
    bool Reveals;
  };
  const std::string personal = Line("Information", "information", "OK", text::kPesanPribadi);
  const std::string second = Line("Information", "information", "OK", text::kSecondMessage);
  const std::string message(secret::kMessageCode), reveal(secret::kRevealCode);
  const Answer answers[] = {
      {"", false, {}, false},
      {reveal, false, {}, false},
      {std::string(text::kCodeDefault), true, {}, false},
      {message.substr(0, 5), true, {}, false},
      {" " + reveal, true, {}, false},
      {message + "99", true, {personal, second}, false},
      {reveal + "x", true, {}, true},
  };
  for (const Answer& answer : answers) {
    p.Keys({VK_CONTROL, VK_F1});
    HWND prompt = p.Box();
    CHECK_EQ(WindowText(prompt), std::string(text::kCodeCaption));
    CHECK_EQ(WindowText(GetDlgItem(prompt, kBoxTextId)), std::string(text::kCodePrompt));
    HWND edit = GetDlgItem(prompt, kPromptEditId);
    CHECK_EQ(WindowText(edit), std::string(text::kCodeDefault));
    CHECK_EQ(WindowText(GetDlgItem(prompt, IDOK)), std::string("OK"));
    CHECK_EQ(WindowText(GetDlgItem(prompt, IDCANCEL)), std::string("Cancel"));
    CHECK_EQ(p.Here([] { return GetFocus(); }), edit);
    SetWindowTextA(edit, answer.Typed.c_str());
    if (answer.Ok) {
      p.Press(prompt, IDOK);
    } else if (answer.Typed.empty()) {
      p.Keys({VK_ESCAPE});
      CHECK(p.Gone(prompt));
    } else {
      p.Press(prompt, IDCANCEL);
    }
    for (const std::string& want : answer.Boxes) {
      HWND box = p.Box();
      CHECK_EQ(p.Read(box), want);
      p.Press(box, IDOK);
    }
    p.Settle();
    CHECK(p.Box(1) == nullptr);
    CHECK_EQ(p.State().D1.Visible, answer.Reveals);
    p.CheckPainted(__LINE__);
  }
  // Before any draw the revealed digits read D1 to D4.
  CHECK_EQ(WindowText(p.Control("D4")), std::string("D4"));
  // The edit takes 255 characters and no more.
  p.Keys({VK_CONTROL, VK_F1});
  HWND prompt = p.Box();
  HWND edit = GetDlgItem(prompt, kPromptEditId);
  p.Here([&] { SendMessageA(edit, EM_SETSEL, 0, -1); });
  p.Here([&] {
    for (int i = 0; i < 256; ++i) SendMessageA(edit, WM_CHAR, '7', 1);
  });
  CHECK_EQ(WindowText(edit).size(), std::size_t{255});
  p.Press(prompt, IDCANCEL);
  // A log-off ends the run without a word.
  p.Here([&] { SendMessageA(p.Main(), WM_ENDSESSION, TRUE, 0); });
  CHECK(p.Box(1) == nullptr);
}

void TheMenu(Player& p) {
  Greeted(p);
  HMENU bar = GetMenu(p.Main());
  char text[128] = {};
  CHECK_EQ(GetMenuItemCount(bar), 1);
  GetMenuStringA(bar, 0, text, sizeof text, MF_BYPOSITION);
  CHECK_EQ(std::string(text), std::string("&Bempo"));
  HMENU list = GetSubMenu(bar, 0);
  std::vector<std::string> items;
  for (int i = 0; i < GetMenuItemCount(list); ++i) {
    GetMenuStringA(list, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    items.push_back(GetMenuState(list, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR ? "-"
                                                                                           : text);
  }
  const std::vector<std::string> want = {"A&cak Angka\tF3",      "&Mulai\tF2",      "-",
                                         "&Aturan main\tCtrl+A", "&Informasi",      "-",
                                         "Terima kasih !",       "S&elesai\tCtrl+E"};
  CHECK(items == want);
  HMENU informasi = GetSubMenu(list, 4);
  CHECK_EQ(GetMenuItemCount(informasi), 2);
  GetMenuStringA(informasi, 1, text, sizeof text, MF_BYPOSITION);
  CHECK_EQ(std::string(text), std::string("Tentang Pemrog&ram\tCtrl+R"));
  Start(p);
  CHECK(GetMenuState(list, 0, MF_BYPOSITION) & MF_GRAYED);
  CHECK(!(GetMenuState(list, 1, MF_BYPOSITION) & MF_GRAYED));
  GetMenuStringA(list, 1, text, sizeof text, MF_BYPOSITION);
  CHECK_EQ(std::string(text), std::string("Re&set\tF2"));
  // A greyed item chosen runs nothing; ut shows the thanks.
  p.Choose("aa");
  p.Choose("ut");
  HWND box = p.Box();
  CHECK_EQ(p.Read(box), Line("Information", "information", "OK", text::kTerimaKasih));
  p.Press(box, IDOK);
  // Minimised, the program goes down to its taskbar button, and comes back unchanged and
  // without a second greeting.
  const TRUtamaState before = p.State();
  PostMessageA(p.Main(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  p.Settle();
  CHECK(IsIconic(p.OwnerWindow()));
  CHECK(!IsWindowVisible(p.Main()));
  p.Here([&] { ShowWindow(p.OwnerWindow(), SW_RESTORE); });
  p.Settle();
  CHECK(IsWindowVisible(p.Main()));
  CHECK(p.Box(1) == nullptr);
  CHECK(p.State().SkorList.Items == before.SkorList.Items);
  CHECK_EQ(p.State().Aksi.Caption, before.Aksi.Caption);
  // Through the system menu's close.
  PostMessageA(p.Main(), WM_SYSCOMMAND, SC_CLOSE, 0);
  Farewell(p);
}

void TabOrder(Player& p) {
  Greeted(p);
  std::vector<std::string_view> order = {"T1", "SkorList", "Aksi", "GayaItem0", "T1"};
  for (std::size_t i = 1; i < order.size(); ++i) {
    p.Keys({VK_TAB});
    CHECK_EQ(p.Focus(), std::string(order[i]));
  }
  p.Keys({VK_SHIFT, VK_TAB});
  CHECK_EQ(p.Focus(), std::string("GayaItem0"));
  // Arrows move the level, which runs its handler.
  p.Keys({VK_DOWN});
  p.Settle();
  CHECK_EQ(p.State().Gaya.ItemIndex, 1);
  CHECK_EQ(p.State().BatasTebakan, 20);
  p.Keys({VK_TAB});
  CHECK_EQ(p.Focus(), std::string("T1"));
  p.Keys({VK_SHIFT, VK_TAB});
  CHECK_EQ(p.Focus(), std::string("GayaItem1"));
  // During a game: Tab selects the guess box's text, so typing replaces it.
  Start(p);
  p.Here([&] { SetFocus(p.Control("T2")); });
  p.Keys({VK_SHIFT, VK_TAB});
  CHECK_EQ(p.Focus(), std::string("Tebakan"));
  p.Keys({'1'});
  CHECK_EQ(WindowText(p.Control("Tebakan")), std::string("1"));
  p.Keys({VK_MENU, VK_F4});
  Farewell(p);
}

// The window's size follows its measured text height.
void Scaling(Player& p) {
  Greeted(p);
  RECT client;
  GetClientRect(p.Main(), &client);
  const double s = p.Here([&] { return p.Scale(); });
  std::printf("scale %.4f, client %ldx%ld\n", s, client.right, client.bottom);
  CHECK_EQ(client.right, std::lround(kClientWidth * s));
  CHECK_EQ(client.bottom, std::lround(kClientHeight * s));
  RECT t1;
  GetWindowRect(p.Control("T1"), &t1);
  CHECK_EQ(t1.right - t1.left, std::lround(80 * s));
  const char* want = std::getenv("BEMPO_EXPECT_SCALE");
  if (want) CHECK(std::abs(s - std::atof(want)) < 0.01);
  // A log-off ends the run without a word.
  p.Here([&] { SendMessageA(p.Main(), WM_ENDSESSION, TRUE, 0); });
  CHECK(p.Box(1) == nullptr);
}

// What the program carries: its icon in three sizes, its version, its manifest's promise of
// per-monitor resolution, and the score list's hint.
void Resources(Player& p) {
  Greeted(p);
  HMODULE self = GetModuleHandleA(nullptr);
  HRSRC group = FindResourceA(self, "MAINICON", MAKEINTRESOURCEA(14));
  CHECK(group != nullptr);
  if (group) {
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(self, group)));
    const WORD count = *reinterpret_cast<const WORD*>(bytes + 4);
    std::vector<int> sizes;
    for (WORD i = 0; i < count; ++i) sizes.push_back(bytes[6 + 14 * i]);
    CHECK((sizes == std::vector<int>{16, 32, 48}));
  }
  CHECK(GetClassLongPtrA(p.Main(), GCLP_HICON) != 0);

  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::vector<char> version(GetFileVersionInfoSizeA(path, nullptr));
  CHECK(!version.empty() &&
        GetFileVersionInfoA(path, 0, static_cast<DWORD>(version.size()), version.data()));
  for (const auto& [key, want] :
       {std::pair<const char*, std::string>{"ProductName", "Bempo"}, {"ProductVersion", "1.1"}}) {
    char* value = nullptr;
    UINT length = 0;
    const std::string query = std::string("\\StringFileInfo\\040904E4\\") + key;
    const bool found =
        !version.empty() &&
        VerQueryValueA(version.data(), query.c_str(), reinterpret_cast<void**>(&value), &length);
    CHECK_EQ(found ? std::string(value) : std::string(), want);
  }

  using Context = DPI_AWARENESS_CONTEXT(WINAPI*)();
  using Awareness = DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT);
  HMODULE user = GetModuleHandleA("user32.dll");
  const auto context = reinterpret_cast<Context>(
      reinterpret_cast<void*>(GetProcAddress(user, "GetThreadDpiAwarenessContext")));
  const auto awareness = reinterpret_cast<Awareness>(
      reinterpret_cast<void*>(GetProcAddress(user, "GetAwarenessFromDpiAwarenessContext")));
  if (context && awareness) {
    CHECK_EQ(int(p.Here([&] { return awareness(context()); })),
             int(DPI_AWARENESS_PER_MONITOR_AWARE));
  }

  HWND tips = nullptr;
  EnumThreadWindows(
      GetWindowThreadProcessId(p.Main(), nullptr),
      [](HWND window, LPARAM found) {
        char type[32] = {};
        GetClassNameA(window, type, sizeof type);
        if (std::string(type) == TOOLTIPS_CLASSA) *reinterpret_cast<HWND*>(found) = window;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&tips));
  CHECK(tips != nullptr);
  if (tips) {
    CHECK_EQ(SendMessageA(tips, TTM_GETTOOLCOUNT, 0, 0), 1);
    char text[128] = {};
    TTTOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.lpszText = text;
    p.Here([&] { SendMessageA(tips, TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&tool)); });
    CHECK_EQ(reinterpret_cast<HWND>(tool.uId), p.Control("SkorList"));
    CHECK_EQ(std::string(text),
             std::string("Tebakan ke, Angka tebakan, Angka benar, Posisi benar"));
  }
  PostMessageA(p.Main(), WM_CLOSE, 0, 0);
  Farewell(p);
}

// ---- the random walk ----

// The seed of the walk: BEMPO_WALK_SEED repeats a run; the secret draws follow it too.
std::uint32_t walkSeed = 0;

// A clock for the secret draws that follows the walk's seed, so a seed repeats a walk.
TimeOfDay SeededClock() {
  static std::mt19937 clock(walkSeed);
  const std::uint32_t ms = clock() % (24u * 3600u * 1000u);
  return {static_cast<std::uint16_t>(ms / 3600000), static_cast<std::uint16_t>(ms / 60000 % 60),
          static_cast<std::uint16_t>(ms / 1000 % 60), static_cast<std::uint16_t>(ms % 1000)};
}

// Everything the window shows but what a tick moves on (the title, the colour of the line at
// the bottom), and the guess, which the next event takes from the box where it was typed.
std::vector<ShownField> Shown(const TRUtamaState& state) {
  std::vector<ShownField> fields = ShownFields(state);
  std::erase_if(fields, [](const ShownField& f) {
    return (f.Control == "RUtama" && f.Property == "Caption") ||
           (f.Control == "Bawah" && f.Property == "Font.Color") ||
           (f.Control == "Tebakan" && f.Property == "Text");
  });
  return fields;
}

// Keys a player may press: shortcuts, dialog keys, typing, and keys that run nothing. Alt+F4
// and Ctrl+E end the run and are left out.
struct WalkKey {
  std::vector<WORD> Keys;
  bool RunsNothing;  // in the guess box, it leaves the box and the record as they were
};
const WalkKey kWalkKeys[] = {
    {{VK_F2}, false},
    {{VK_F3}, false},
    {{VK_CONTROL, 'A'}, false},
    {{VK_CONTROL, 'P'}, false},
    {{VK_CONTROL, 'R'}, false},
    {{VK_CONTROL, VK_F1}, false},
    {{VK_TAB}, false},
    {{VK_SHIFT, VK_TAB}, false},
    {{VK_SPACE}, false},
    {{VK_RETURN}, false},
    {{VK_ESCAPE}, false},
    {{VK_UP}, false},
    {{VK_DOWN}, false},
    {{VK_LEFT}, false},
    {{VK_RIGHT}, false},
    {{VK_HOME}, false},
    {{VK_END}, false},
    {{VK_BACK}, false},
    {{'1'}, false},
    {{'5'}, false},
    {{'9'}, false},
    {{'0'}, false},
    {{'K'}, false},
    {{VK_SHIFT, 'E'}, false},
    {{'Y'}, false},
    {{VK_CONTROL, VK_SHIFT, 'A'}, true},
    {{VK_MENU, VK_F3}, true},
    {{VK_SHIFT, VK_F2}, true},
    {{VK_CONTROL, VK_SHIFT, 'P'}, true},
    {{VK_CONTROL, VK_MENU, 'R'}, true},
    {{VK_SHIFT, VK_F3}, true},
};

void RandomWalk(Player& p) {
  const char* stepsText = std::getenv("BEMPO_WALK_STEPS");
  const long steps = stepsText ? std::atol(stepsText) : 10000;
  std::printf("walk: seed %u, %ld steps (BEMPO_WALK_SEED=%u BEMPO_WALK_STEPS=%ld repeats it)\n",
              walkSeed, steps, walkSeed, steps);
  std::fflush(stdout);
  std::mt19937 random(walkSeed ^ 0x9E3779B9u);
  const auto pick = [&random](std::size_t count) {
    return static_cast<std::size_t>(random() % static_cast<std::uint32_t>(count));
  };
  const std::vector<std::string_view> places = {
      "T1", "Aksi", "T2", "GayaItem0", "GayaItem1", "GayaItem2", "Tebakan", "SkorList",
      "D1", "D2",   "D3", "D4",        "AsBak",     "Hasil",     "Gaya",    "Tengah"};
  // Each kind of step: how many, and the time they took (for a look at where a walk goes).
  std::map<std::string, std::pair<long, double>> counts;
  const auto boxOpen = [&p] { return !IsWindowEnabled(p.Main()); };
  const int failuresBefore = failures;
  // The walk ticks the title itself, with the timer the window set.
  Check(WaitForSingleObject(calls.Ticked, 10000) == WAIT_OBJECT_0, "the window's timer ticks", "",
        __LINE__);
  long step = 0;
  const auto started = std::chrono::steady_clock::now();
  for (; step < steps && failures == failuresBefore; ++step) {
    const auto stepStarted = std::chrono::steady_clock::now();
    std::string action;
    if (boxOpen()) {
      HWND box = p.Here([&p] { return p.AnyBox(); });
      switch (pick(6)) {
        case 0:
          action = "box: Enter";
          p.Keys({VK_RETURN}, 0);
          break;
        case 1:
          action = "box: Escape";
          p.Keys({VK_ESCAPE}, 0);
          break;
        case 2:
          action = "box: Space";
          p.Keys({VK_SPACE}, 0);
          break;
        case 3:
          action = "box: title-bar close";
          PostMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0);
          break;
        case 4: {
          action = "box: a button";
          std::vector<HWND> buttons;
          for (int id : {IDYES, IDOK, IDCANCEL}) {
            if (HWND button = GetDlgItem(box, id)) buttons.push_back(button);
          }
          if (!buttons.empty()) PostMessageA(buttons[pick(buttons.size())], BM_CLICK, 0, 0);
          break;
        }
        default: {
          // The code prompt: a code typed, then OK; another box: a key that does nothing there.
          HWND edit = GetDlgItem(box, kPromptEditId);
          if (!edit) {
            action = "box: F2";
            p.Keys({VK_F2}, 0);
            break;
          }
          const std::string codes[] = {std::string(secret::kRevealCode),
                                       std::string(secret::kMessageCode) + "1", "12", ""};
          const std::string code = codes[pick(4)];
          action = "box: code [" + code + "]";
          p.Here([&] {
            SetWindowTextA(edit, code.c_str());
            SendMessageA(edit, EM_SETSEL, 0, -1);
          });
          PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
          break;
        }
      }
    } else {
      const std::size_t kind = pick(10);
      if (kind < 3) {
        // A click where a player clicks: a button or level takes it while it is enabled; the
        // guess box and the list take the focus; anywhere else it is the panel's.
        const std::string_view place = places[pick(places.size())];
        action = "click " + std::string(place);
        HWND control = p.Control(place);
        const bool live = IsWindowEnabled(control) && IsWindowVisible(control);
        char type[16] = {};
        GetClassNameA(control, type, sizeof type);
        const std::string kind(type);
        if (live && kind == "Button" && place != "Gaya" && place != "Hasil") {
          PostMessageA(control, BM_CLICK, 0, 0);
        } else if (live && (kind == "Edit" || kind == "ListBox")) {
          p.Here([control] { SetFocus(control); });
        } else {
          const POINT point = place == "Tengah" ? POINT{220, 5} : p.PointIn(place);
          PostMessageA(p.Control("Tengah"), WM_LBUTTONDOWN, MK_LBUTTON,
                       MAKELPARAM(point.x, point.y));
          PostMessageA(p.Control("Tengah"), WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
        }
      } else if (kind < 7) {
        const WalkKey& key = kWalkKeys[pick(std::size(kWalkKeys))];
        action = "keys";
        for (WORD k : key.Keys) action += " " + std::to_string(k);
        HWND guess = p.Control("Tebakan");
        // The guess box and the record before and after a key that runs nothing.
        struct Seen {
          bool InGuess = false;
          std::string Text;
          DWORD Selection = 0;
          std::vector<ShownField> Record;
        };
        const auto seen = [&p, guess] {
          return Seen{GetFocus() == guess, WindowText(guess),
                      static_cast<DWORD>(SendMessageA(guess, EM_GETSEL, 0, 0)),
                      Shown(p.StateHere())};
        };
        const Seen before = key.RunsNothing ? p.Here(seen) : Seen{};
        p.Keys(key.Keys, 0);
        if (key.RunsNothing) {
          const Seen after = p.After(seen);
          Check(!boxOpen(), "a key that runs nothing opens no box",
                action + ": " + (boxOpen() ? p.Read(p.Here([&p] { return p.AnyBox(); })) : ""),
                __LINE__);
          std::string changed;
          for (std::size_t i = 0; i < after.Record.size() || i < before.Record.size(); ++i) {
            const ShownField& a = i < before.Record.size() ? before.Record[i] : ShownField{};
            const ShownField& b = i < after.Record.size() ? after.Record[i] : ShownField{};
            if (!(a == b)) changed += " " + std::string(a.Control) + "." + std::string(a.Property);
          }
          Check(changed.empty(), "a key that runs nothing leaves the record",
                action + ":" + changed, __LINE__);
          if (before.InGuess) {
            Check(after.Text == before.Text && after.Selection == before.Selection,
                  "a key that runs nothing leaves the guess box as it was",
                  action + ": [" + before.Text + "] " + std::to_string(LOWORD(before.Selection)) +
                      "-" + std::to_string(HIWORD(before.Selection)) + " became [" + after.Text +
                      "] " + std::to_string(LOWORD(after.Selection)) + "-" +
                      std::to_string(HIWORD(after.Selection)),
                  __LINE__);
          }
        }
      } else if (kind < 8) {
        // A menu choice: an item a player can reach, that does not end the run.
        std::vector<int> ids;
        HMENU bar = GetMenu(p.Main());
        for (std::size_t item = 0; item < kMenu.size(); ++item) {
          const auto id = MenuCommandId(item);
          if (!id || kMenu[item].Name == "Selesai" || !kMenu[item].Visible) continue;
          if (!(GetMenuState(bar, static_cast<UINT>(*id), MF_BYCOMMAND) & MF_GRAYED)) {
            ids.push_back(*id);
          }
        }
        const int id = ids[pick(ids.size())];
        action = "menu " + std::to_string(id);
        PostMessageA(p.Main(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
      } else {
        // A guess typed: the secret, the secret turned, digits at random, or the reveal word.
        const std::string secret = Secret(p.State());
        std::string typed;
        switch (pick(4)) {
          case 0: typed = secret; break;
          case 1: typed = secret.substr(1) + secret.substr(0, 1); break;
          case 2:
            for (int i = 0; i < 4; ++i) typed += static_cast<char>('0' + pick(10));
            break;
          default: typed = std::string(secret::kRevealWord); break;
        }
        action = "guess " + typed;
        if (IsWindowEnabled(p.Control("Tebakan"))) {
          p.Type(typed);
          if (pick(2) == 0) p.Click("T2");
        }
      }
    }
    // Once the window has taken the step, it is read; what the player typed reaches the record
    // with the next event, a tick at the latest, which comes at once.
    const bool readNames = step % 100 == 0;
    const std::vector<std::string> wrong = p.After([&p, readNames] {
      std::vector<std::string> wrong = p.DifferencesHere(readNames);
      const bool typedOnly =
          !wrong.empty() && std::all_of(wrong.begin(), wrong.end(), [](const std::string& w) {
            return w.rfind("Tebakan.Text=", 0) == 0;
          });
      if (typedOnly) {
        p.Tick();
        wrong = p.DifferencesHere(false);
      }
      return wrong;
    });
    auto& [count, seconds] = counts[action.substr(0, action.find(' '))];
    ++count;
    seconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - stepStarted).count();
    for (const std::string& difference : wrong) {
      Check(false, "painted", "step " + std::to_string(step) + " (" + action + "): " + difference,
            __LINE__);
    }
    if (p.Ended()) {
      Check(false, "the walk keeps the run going", action, __LINE__);
      return;
    }
    if ((step + 1) % 10000 == 0) {
      std::printf("walk: %ld steps\n", step + 1);
      std::fflush(stdout);
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("walk: %ld steps of seed %u in %.1f s, %.2f ms a step:", step, walkSeed, seconds,
              step ? 1000 * seconds / static_cast<double>(step) : 0.0);
  for (const auto& [name, count] : counts) {
    std::printf(" %s %ld (%.2f ms each)", name.c_str(), count.first,
                1000 * count.second / static_cast<double>(count.first));
  }
  std::printf("\n");
  // Out of any box, and the run ended as a log-off would.
  for (int i = 0; i < 20 && boxOpen(); ++i) {
    p.Keys({VK_ESCAPE}, 0);
    p.Keys({VK_RETURN}, 0);
    p.SettleInput();
  }
  p.Here([&] { SendMessageA(p.Main(), WM_ENDSESSION, TRUE, 0); });
}

}  // namespace
}  // namespace bempo::win32

using namespace bempo::win32;

int main(int argc, char** argv) {
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  const char* seed = std::getenv("BEMPO_WALK_SEED");
  walkSeed =
      seed ? static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 10)) : std::random_device{}();
  const std::pair<const char*, void (*)(Player&)> scenarios[] = {
      {"StartUpAndTitle", StartUpAndTitle},
      {"WholeGames", WholeGames},
      {"ClicksOnThePanel", ClicksOnThePanel},
      {"KeysAndBoxes", KeysAndBoxes},
      {"CodePrompt", CodePrompt},
      {"TheMenu", TheMenu},
      {"TabOrder", TabOrder},
      {"Scaling", Scaling},
      {"Resources", Resources},
      {"RandomWalk", RandomWalk},
  };
  // The scenarios named on the command line, or all but the walk (a test of its own).
  const std::vector<std::string> only(argv + 1, argv + argc);
  for (const auto& [name, run] : scenarios) {
    if (only.empty() ? run == RandomWalk
                     : std::find(only.begin(), only.end(), name) == only.end()) {
      continue;
    }
    scenario = name;
    std::printf("%s\n", name);
    std::fflush(stdout);
    MainWindow window(GetModuleHandleA(nullptr), kTitle,
                      run == RandomWalk ? bempo::RandomSource::Clock(SeededClock)
                                        : bempo::RandomSource::Clock(SystemTimeOfDay));
    if (!window.Create()) {
      std::printf("FAILED %s: no window\n", name);
      return 1;
    }
    calls.Window = window.Handle();
    calls.TickTimer = 0;
    ResetEvent(calls.Ticked);
    calls.Procedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window.Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Calling)));
    window.Show();
    Player player(window);
    std::atomic<bool> returned = false;
    std::thread script([&, run = run] {
      run(player);
      // A run that the scenario left open is ended as a log-off would.
      for (int i = 0; i < 250 && !returned; ++i) Pause(20);
      if (!returned) {
        Check(false, "the scenario ended the run", "", __LINE__);
        player.Here([&] { SendMessageA(player.Main(), WM_ENDSESSION, TRUE, 0); });
      }
    });
    const int code = window.Run();
    returned = true;
    Check(code == 0, "exit code", std::to_string(code), 0);
    script.join();
  }
  std::printf("%d failures\n", failures);
  return failures ? 1 : 0;
}
