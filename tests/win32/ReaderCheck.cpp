// What a screen reader is told of the game, read from outside as NVDA and Narrator read a Win32
// program: Microsoft Active Accessibility (AccessibleObjectFromWindow, accName, accValue,
// accState, accRole) and the focus and live-region events of SetWinEventHook, across processes.
//   reader_check.exe BEMPO.EXE   the check (run under Wine on a private display, under-xvfb.sh)
//   reader_check.exe --reference a small window made the common way, which the check reads first
// The reading is trusted only once it tells the reference window as Windows tells such a window.
//
// What Wine 8 cannot tell, and so is not asserted here: a live region's live setting (an
// annotation, Windows' own), UI Automation (no UIA provider for plain Win32 controls), the
// menu's items (no OBJID_MENU object), the score list's rows and the checked level (a list
// box and a radio button are told as plain client objects: no children, no checked state), and
// the roles of labels and lists (a plain client object, not static text or a list).
#include <windows.h>

#include <oleacc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/Messages.h"
#include "core/Secrets.h"
#include "core/TRUtamaState.h"
#include "tests/win32/KeyChord.h"
#include "win32/LayoutTable.h"
#include "window/RecordView.h"

namespace {

using bempo::win32::kLayout;
using bempo::win32::SendChord;

int failures = 0;

void Check(bool ok, const std::string& what) {
  if (ok) return;
  ++failures;
  std::printf("FAILED: %s\n", what.c_str());
  std::fflush(stdout);
}

void CheckEq(const std::string& got, const std::string& want, const std::string& what) {
  Check(got == want, what + ": got [" + got + "] want [" + want + "]");
}

std::string Narrow(const wchar_t* text) {
  std::string out;
  for (; text && *text; ++text) out += *text < 0x100 ? static_cast<char>(*text) : '?';
  return out;
}

// What a reader is told of one object: name, value, role and state.
struct Told {
  bool Found = false;
  std::string Name, Value;
  long Role = 0, State = 0;
};

Told Read(IAccessible* object, long child = CHILDID_SELF) {
  Told told;
  if (!object) return told;
  told.Found = true;
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = child;
  BSTR text = nullptr;
  if (object->get_accName(self, &text) == S_OK) told.Name = Narrow(text);
  SysFreeString(text);
  text = nullptr;
  if (object->get_accValue(self, &text) == S_OK) told.Value = Narrow(text);
  SysFreeString(text);
  VARIANT v;
  VariantInit(&v);
  if (object->get_accRole(self, &v) == S_OK && v.vt == VT_I4) told.Role = v.lVal;
  VariantClear(&v);
  if (object->get_accState(self, &v) == S_OK && v.vt == VT_I4) told.State = v.lVal;
  VariantClear(&v);
  return told;
}

Told ReadWindow(HWND window) {
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&object)))) {
    return {};
  }
  Told told = Read(object);
  object->Release();
  return told;
}

std::string Describe(const Told& told) {
  if (!told.Found) return "(no object)";
  char role[64];
  GetRoleTextA(static_cast<DWORD>(told.Role), role, sizeof role);
  std::string line = "name [" + told.Name + "] role " + role;
  if (!told.Value.empty()) line += ", value [" + told.Value + "]";
  if (told.State & STATE_SYSTEM_UNAVAILABLE) line += ", unavailable";
  if (told.State & STATE_SYSTEM_INVISIBLE) line += ", invisible";
  if (told.State & STATE_SYSTEM_FOCUSED) line += ", focused";
  if (told.State & STATE_SYSTEM_CHECKED) line += ", checked";
  return line;
}

void Pump(int ms) {
  const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
  do {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  } while (static_cast<LONG>(end - GetTickCount()) > 0);
}

// Pumps until the game shows what a step leads to, for some seconds at most: real input and
// the game's answer take their time under Wine on a busy machine. Whether it came is checked
// by the caller, against what the game shows then.
void Until(const std::function<bool()>& shown, int seconds = 10) {
  for (int i = 0; i < seconds * 10 && !shown(); ++i) Pump(100);
}

// Focus events of one process: the name told of each object as it takes the focus.
DWORD watchedProcess = 0;
std::vector<std::string> focusNames;

// The name an event's object is told by, as a reader reads it when the event comes.
std::string NameOfEvent(HWND window, LONG object, LONG child) {
  IAccessible* accessible = nullptr;
  VARIANT which;
  VariantInit(&which);
  if (FAILED(AccessibleObjectFromEvent(window, static_cast<DWORD>(object),
                                       static_cast<DWORD>(child), &accessible, &which))) {
    return "(no object)";
  }
  std::string name = Read(accessible, which.vt == VT_I4 ? which.lVal : CHILDID_SELF).Name;
  accessible->Release();
  return name;
}

void CALLBACK FocusEvent(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
  focusNames.push_back(NameOfEvent(window, object, child));
}

// Live-region changes of one process: the name of the object that changed, as it was told.
constexpr DWORD kLiveRegionChanged = 0x8019;  // EVENT_OBJECT_LIVEREGIONCHANGED
std::vector<std::string> liveNames;

void CALLBACK LiveEvent(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
  liveNames.push_back(NameOfEvent(window, object, child));
}

HWINEVENTHOOK WatchLiveRegions(DWORD process) {
  liveNames.clear();
  return SetWinEventHook(kLiveRegionChanged, kLiveRegionChanged, nullptr, LiveEvent, process, 0,
                         WINEVENT_OUTOFCONTEXT);
}

std::string TextOf(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

void Keys(std::initializer_list<WORD> keys) {
  SendChord(keys);
  Pump(150);
}

void Type(const std::string& text) {
  for (char c : text) {
    const SHORT key = VkKeyScanA(c);
    if (HIBYTE(key) & 1) {
      Keys({VK_SHIFT, LOBYTE(key)});
    } else {
      Keys({LOBYTE(key)});
    }
  }
}

// The focus walk: Tab pressed until the focus comes back to where it was, the names told as
// each stop takes it.
std::vector<std::string> TabWalk(std::size_t most) {
  focusNames.clear();
  std::vector<std::string> names;
  for (std::size_t i = 0; i < most; ++i) {
    const std::size_t before = focusNames.size();
    Keys({VK_TAB});
    Pump(200);
    if (focusNames.size() == before) {
      names.push_back("(no focus event)");
      continue;
    }
    names.push_back(focusNames.back());
  }
  return names;
}

// Tab until the guess box takes the focus, which selects its text.
void ToGuessBox(const std::string& name) {
  focusNames.clear();
  for (int i = 0; i < 8; ++i) {
    Keys({VK_TAB});
    Pump(100);
    if (!focusNames.empty() && focusNames.back() == name) return;
  }
  Check(false, "the guess box takes the focus by Tab");
}

// ---- the reference window, made the common way ----

constexpr char kReferenceClass[] = "ReaderReference";

int RunReference() {
  WNDCLASSA type{};
  type.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
  };
  type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  type.lpszClassName = kReferenceClass;
  RegisterClassA(&type);
  HWND window =
      CreateWindowExA(WS_EX_CONTROLPARENT, kReferenceClass, "Referensi", WS_OVERLAPPEDWINDOW, 50,
                      50, 320, 240, nullptr, nullptr, nullptr, nullptr);
  const DWORD child = WS_CHILD | WS_VISIBLE;
  CreateWindowA("STATIC", "Nama", child, 10, 10, 100, 20, window, HMENU(1), nullptr, nullptr);
  CreateWindowA("EDIT", "1234", child | WS_BORDER | WS_TABSTOP | WS_GROUP, 10, 35, 100, 22, window,
                HMENU(2), nullptr, nullptr);
  CreateWindowA("BUTTON", "Kirim", child | WS_TABSTOP | WS_GROUP, 120, 35, 80, 24, window, HMENU(3),
                nullptr, nullptr);
  CreateWindowA("BUTTON", "Mati", child | WS_TABSTOP | WS_GROUP | WS_DISABLED, 120, 65, 80, 24,
                window, HMENU(4), nullptr, nullptr);
  CreateWindowA("STATIC", "Tersembunyi", WS_CHILD, 10, 65, 100, 20, window, HMENU(5), nullptr,
                nullptr);
  // Shown once whole: the check reads it as soon as it shows.
  ShowWindow(window, SW_SHOW);
  SetFocus(GetDlgItem(window, 3));
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageA(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}

// ---- the check ----

struct Process {
  PROCESS_INFORMATION Info{};
  HWND Window = nullptr;
};

std::string WindowsPath(std::string path) {
  if (!path.empty() && path[0] == '/') {
    for (char& c : path) c = c == '/' ? '\\' : c;
    path = "Z:" + path;
  }
  return path;
}

// Starts a program and waits for its visible top-level window of the given class.
Process Start(const std::string& commandLine, const char* windowClass) {
  Process process;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  std::string line = commandLine;
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process.Info)) {
    Check(false, "starting " + commandLine);
    return process;
  }
  for (int i = 0; i < 600 && !process.Window; ++i) {
    HWND found = nullptr;
    while ((found = FindWindowExA(nullptr, found, windowClass, nullptr))) {
      DWORD owner = 0;
      GetWindowThreadProcessId(found, &owner);
      if (owner == process.Info.dwProcessId && IsWindowVisible(found)) process.Window = found;
    }
    Pump(100);
  }
  Check(process.Window != nullptr, std::string("a window ") + windowClass);
  return process;
}

void Stop(Process& process) {
  if (!process.Info.hProcess) return;
  if (WaitForSingleObject(process.Info.hProcess, 5000) != WAIT_OBJECT_0) {
    TerminateProcess(process.Info.hProcess, 1);
  }
  CloseHandle(process.Info.hProcess);
  CloseHandle(process.Info.hThread);
  process.Info = {};
}

HWINEVENTHOOK WatchFocus(DWORD process) {
  watchedProcess = process;
  return SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, FocusEvent, process, 0,
                         WINEVENT_OUTOFCONTEXT);
}

void Foreground(HWND window) {
  SetForegroundWindow(window);
  Pump(300);
}

// The reading is trusted only where it tells the reference window as Windows does: the edit
// named after the label before it, with its text as value; the buttons by their captions, the
// greyed one unavailable; the hidden label invisible; a focus event for each Tab stop.
void CheckReference(const std::string& self) {
  std::printf("== the reference window\n");
  Process reference = Start("\"" + self + "\" --reference", kReferenceClass);
  if (!reference.Window) return;
  HWND w = reference.Window;
  const Told edit = ReadWindow(GetDlgItem(w, 2)), send = ReadWindow(GetDlgItem(w, 3)),
             greyed = ReadWindow(GetDlgItem(w, 4)), hidden = ReadWindow(GetDlgItem(w, 5));
  std::printf("edit: %s\nbutton: %s\ngreyed: %s\nhidden: %s\n", Describe(edit).c_str(),
              Describe(send).c_str(), Describe(greyed).c_str(), Describe(hidden).c_str());
  CheckEq(edit.Name, "Nama", "reference edit's name");
  CheckEq(edit.Value, "1234", "reference edit's value");
  Check(edit.Role == ROLE_SYSTEM_TEXT, "reference edit's role is text");
  CheckEq(send.Name, "Kirim", "reference button's name");
  Check(greyed.State & STATE_SYSTEM_UNAVAILABLE, "reference greyed button unavailable");
  Check(hidden.State & STATE_SYSTEM_INVISIBLE, "reference hidden label invisible");
  HWINEVENTHOOK hook = WatchFocus(reference.Info.dwProcessId);
  Check(hook != nullptr, "a focus hook");
  Foreground(w);
  const std::vector<std::string> walk = TabWalk(2);
  for (const std::string& name : walk) std::printf("reference focus: [%s]\n", name.c_str());
  Check(walk == std::vector<std::string>({"Nama", "Kirim"}), "reference Tab walk told Nama, Kirim");
  UnhookWinEvent(hook);
  PostMessageA(w, WM_CLOSE, 0, 0);
  Stop(reference);
}

std::string NameOfId(int id) {
  for (const auto& c : kLayout) {
    if (c.Id == id) return std::string(c.Name);
  }
  return "";
}

struct Game {
  Process Run;
  std::map<std::string, HWND> Controls;

  HWND operator[](const std::string& name) { return Controls[name]; }

  // The program's open box, if any.
  HWND OpenBox() {
    HWND found = nullptr;
    while ((found = FindWindowExA(nullptr, found, "#32770", nullptr))) {
      DWORD owner = 0;
      GetWindowThreadProcessId(found, &owner);
      if (owner == Run.Info.dwProcessId && IsWindowVisible(found)) return found;
    }
    return nullptr;
  }
  // The program's open box, waiting for it a few seconds.
  HWND Box(int seconds = 5) {
    for (int i = 0; i < seconds * 10; ++i) {
      if (HWND box = OpenBox()) return box;
      Pump(100);
    }
    return nullptr;
  }
  // Closes the open box by its first button, as a click on it would.
  void CloseBox() {
    HWND box = Box();
    Check(box != nullptr, "a box opens");
    if (!box) return;
    for (int id : {IDYES, IDOK, IDCANCEL}) {
      if (HWND button = GetDlgItem(box, id)) {
        PostMessageA(button, BM_CLICK, 0, 0);
        break;
      }
    }
    for (int i = 0; i < 50 && IsWindow(box) && IsWindowVisible(box); ++i) Pump(100);
    Pump(300);
  }
  void Click(const std::string& name) {
    PostMessageA(Controls[name], BM_CLICK, 0, 0);
    Pump(300);
  }
  // Every control as told, with its layout name.
  void Dump(const char* when) {
    std::printf("-- told %s\n", when);
    for (const auto& c : kLayout) {
      std::printf("%-12s %s\n", std::string(c.Name).c_str(),
                  Describe(ReadWindow(Controls[std::string(c.Name)])).c_str());
    }
    std::fflush(stdout);
  }
  // Everything the window tells that is not marked invisible: each control's object with its
  // items. (Wine's window objects have no children, so the walk goes by the windows.)
  std::vector<std::string> Shown() {
    std::vector<std::string> told;
    for (const auto& [name, window] : Controls) {
      IAccessible* object = nullptr;
      if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                            IID_IAccessible, reinterpret_cast<void**>(&object)))) {
        continue;
      }
      const Told self = Read(object);
      if (!(self.State & STATE_SYSTEM_INVISIBLE)) told.push_back(self.Name + "|" + self.Value);
      long count = 0;
      if (object->get_accChildCount(&count) != S_OK) count = 0;
      for (long item = 1; item <= count; ++item) {
        const Told t = Read(object, item);
        if (!(t.State & STATE_SYSTEM_INVISIBLE)) told.push_back(t.Name + "|" + t.Value);
      }
      object->Release();
    }
    return told;
  }
};

BOOL CALLBACK Collect(HWND window, LPARAM game) {
  const std::string name = NameOfId(GetDlgCtrlID(window));
  if (!name.empty()) reinterpret_cast<Game*>(game)->Controls[name] = window;
  return TRUE;
}

// What a reader should hear of the guess the window shows: the record view's announcement of
// the results as the labels and the score list's newest line show them.
std::string AnnouncementShown(Game& game) {
  bempo::TRUtamaState shown;
  shown.TebakanKe.Caption = TextOf(game["TebakanKe"]);
  shown.AngkaBenar.Caption = TextOf(game["AngkaBenar"]);
  shown.PosisiBenar.Caption = TextOf(game["PosisiBenar"]);
  // The score list's newest line (across processes the list hands its text over as Unicode).
  HWND list = game["SkorList"];
  const LRESULT lines = SendMessageW(list, LB_GETCOUNT, 0, 0);
  if (lines > 0 && SendMessageW(list, LB_GETTEXTLEN, lines - 1, 0) < 256) {
    wchar_t wide[256] = {};
    SendMessageW(list, LB_GETTEXT, lines - 1, reinterpret_cast<LPARAM>(wide));
    char line[512] = {};
    WideCharToMultiByte(CP_ACP, 0, wide, -1, line, sizeof line, nullptr, nullptr);
    shown.SkorList.Items = {line};
  }
  for (const bempo::ShownField& field : bempo::ShownFields(shown)) {
    if (field.Control == "Hasil" && field.Property == "Announcement") return field.Value;
  }
  return "";
}

// A guess that counts, typed into the guess box and sent by the guess button, its boxes closed
// as they come: a reader hears its results told once, by a live region, and only once no box is
// open any more (a box comes first: its focus would cut the announcement short).
void GuessHeard(Game& game, const std::string& guess) {
  const std::size_t before = liveNames.size();
  SetWindowTextA(game["Tebakan"], guess.c_str());
  game.Click("T2");
  std::string expected;
  int boxes = 0;
  for (;;) {
    HWND box = nullptr;
    Until([&] { return liveNames.size() > before || (box = game.OpenBox()) != nullptr; });
    if (!box) break;
    Check(liveNames.size() == before, "the guess " + guess + " told while a box is open");
    // Behind the box the window shows what the guess has written.
    if (!boxes++) expected = AnnouncementShown(game);
    game.CloseBox();
  }
  if (!boxes) expected = AnnouncementShown(game);
  std::printf("guess %s, %d boxes: told", guess.c_str(), boxes);
  for (std::size_t i = before; i < liveNames.size(); ++i)
    std::printf(" [%s]", liveNames[i].c_str());
  std::printf("\n");
  Check(!expected.empty(), "the guess " + guess + " shows its results");
  Check(liveNames.size() == before + 1,
        "the guess " + guess + " told once, not " + std::to_string(liveNames.size() - before));
  if (liveNames.size() > before) {
    CheckEq(liveNames[before], expected, "what the guess " + guess + " told");
  }
}

std::string Result(std::string_view caption, HWND label) {
  char text[16] = {};
  GetWindowTextA(label, text, sizeof text);
  return std::string(caption) + ": " + text;
}

void CheckGame(const std::string& program) {
  std::printf("== the game\n");
  Game game;
  game.Run = Start("\"" + WindowsPath(program) + "\"", "TRUtama");
  if (!game.Run.Window) return;
  EnumChildWindows(game.Run.Window, Collect, reinterpret_cast<LPARAM>(&game));
  Check(game.Controls.size() == kLayout.size(), "every control of the layout found");
  HWINEVENTHOOK hook = WatchFocus(game.Run.Info.dwProcessId);
  HWINEVENTHOOK live = WatchLiveRegions(game.Run.Info.dwProcessId);
  Check(live != nullptr, "a live-region hook");
  game.CloseBox();  // the greeting
  game.Dump("before a game");

  // Before a game: the guess box and the list named, the header as the title it shows.
  std::string guessName;
  for (const auto& c : kLayout) {
    if (c.Name == "AsBak") guessName = std::string(c.Text);
  }
  CheckEq(guessName, "Tebakan Saya", "the guess box's label");
  CheckEq(ReadWindow(game["Tebakan"]).Name, guessName, "guess box name");
  Check(ReadWindow(game["Tebakan"]).State & STATE_SYSTEM_UNAVAILABLE,
        "the guess box unavailable before a game");
  CheckEq(ReadWindow(game["SkorList"]).Name, std::string(bempo::text::kScoreListName),
          "score list name");
  CheckEq(ReadWindow(game["Atas"]).Name, std::string(bempo::kHeaderTitle), "title before a game");
  CheckEq(ReadWindow(game["AngkaBenar"]).Name, "Angka Benar: 0", "digits right before a game");
  CheckEq(ReadWindow(game["PosisiBenar"]).Name, "Posisi Benar: 0", "positions right before a game");
  CheckEq(ReadWindow(game["TebakanKe"]).Name, "Tebakan ke: 0", "guess number before a game");

  // A game: the secret drawn and hidden; nothing of the window tells it.
  game.Click("Aksi");
  game.CloseBox();
  game.Dump("during a game");
  CheckEq(ReadWindow(game["Atas"]).Name, "Jumlah tebakan: 0", "title during a game");
  for (const char* digit : {"D1", "D2", "D3", "D4"}) {
    const Told told = ReadWindow(game[digit]);
    CheckEq(told.Name, "", std::string("hidden ") + digit + "'s name");
    Check(told.State & STATE_SYSTEM_INVISIBLE, std::string("hidden ") + digit + " invisible");
  }
  const std::vector<std::string> told = game.Shown();
  Check(told.size() > 10, "the window's controls are told");
  for (const std::string& line : told) {
    Check(line.find("rahasia") == std::string::npos, "a hidden digit told: " + line);
  }

  // Every Tab stop named as it takes the focus: the guess box, the guess button, the list and
  // the reset button (the level group is greyed during a game).
  Foreground(game.Run.Window);
  SetForegroundWindow(game.Run.Window);
  const std::vector<std::string> walk = TabWalk(8);
  for (const std::string& name : walk) std::printf("focus: [%s]\n", name.c_str());
  const std::vector<std::string> stops = {guessName, "Tebak ah !",
                                          std::string(bempo::text::kScoreListName),
                                          std::string(bempo::kAksiReset)};
  for (const std::string& name : walk) {
    Check(!name.empty() && name != "(no focus event)" && name != "(no object)",
          "a Tab stop told without a name: [" + name + "]");
  }
  for (const std::string& stop : stops) {
    Check(std::find(walk.begin(), walk.end(), stop) != walk.end(),
          "the Tab walk reached [" + stop + "]");
  }

  // A guess typed into the box: the results told one name each, the title the count.
  ToGuessBox(guessName);
  Type("1234");
  Until([&] { return ReadWindow(game["Tebakan"]).Value == "1234"; });
  CheckEq(ReadWindow(game["Tebakan"]).Value, "1234", "guess box's value");
  Check(liveNames.empty(), "nothing told as a live region before a guess");
  GuessHeard(game, "1234");
  Until([&] { return ReadWindow(game["Atas"]).Name == "Jumlah tebakan: 1"; });
  game.Dump("after a guess");
  CheckEq(ReadWindow(game["Atas"]).Name, "Jumlah tebakan: 1", "title after a guess");
  CheckEq(ReadWindow(game["TebakanKe"]).Name, "Tebakan ke: 1", "guess number after a guess");
  const std::string digits = ReadWindow(game["AngkaBenar"]).Name;
  const std::string places = ReadWindow(game["PosisiBenar"]).Name;
  CheckEq(digits, Result("Angka Benar", game["AngkaBenar"]), "digits right after a guess");
  CheckEq(places, Result("Posisi Benar", game["PosisiBenar"]), "positions right after a guess");
  Check(digits.size() == 14 && digits[13] >= '0' && digits[13] <= '4',
        "digits right told as a number: " + digits);

  // The reveal word shows the secret: only now is each digit told, by its place and value.
  ToGuessBox(guessName);
  Type(std::string(bempo::secret::kRevealWord));
  Until([&] { return ReadWindow(game["Tebakan"]).Value == bempo::secret::kRevealWord; });
  game.Click("T2");
  Until([&] {
    return IsWindowVisible(game["D1"]) && IsWindowVisible(game["D2"]) &&
           IsWindowVisible(game["D3"]) && IsWindowVisible(game["D4"]);
  });
  game.Dump("after the reveal");
  std::string secret;  // as the four digits are told, one after the other
  for (int place = 1; place <= 4; ++place) {
    const std::string digit = "D" + std::to_string(place);
    char shown[8] = {};
    GetWindowTextA(game[digit], shown, sizeof shown);
    secret += (place > 1 ? ", " : "") + ReadWindow(game[digit]).Name;
    CheckEq(ReadWindow(game[digit]).Name, "Angka rahasia " + std::to_string(place) + ": " + shown,
            "shown " + digit + "'s name");
    Check(std::strlen(shown) == 1 && shown[0] >= '0' && shown[0] <= '9',
          "shown " + digit + " holds a digit");
  }

  UnhookWinEvent(hook);
  PostMessageA(game.Run.Window, WM_CLOSE, 0, 0);
  game.CloseBox();  // the farewell
  // The guess, then the secret once the reveal word has shown all of it (the reveal counts no
  // guess: no results are told again).
  Check(liveNames.size() == 2,
        "one guess and the secret told, and nothing else: " + std::to_string(liveNames.size()));
  if (liveNames.size() == 2) CheckEq(liveNames[1], secret, "the secret told once shown");
  UnhookWinEvent(live);
  Stop(game.Run);
}

// The announcements of a whole short game: a rejected guess tells nothing, and the last guess
// allowed, whose box resets the game behind it, is told after that box.
void CheckAnnouncements(const std::string& program) {
  std::printf("== the announcements\n");
  Game game;
  game.Run = Start("\"" + WindowsPath(program) + "\"", "TRUtama");
  if (!game.Run.Window) return;
  EnumChildWindows(game.Run.Window, Collect, reinterpret_cast<LPARAM>(&game));
  HWINEVENTHOOK live = WatchLiveRegions(game.Run.Info.dwProcessId);
  game.CloseBox();  // the greeting
  game.Click("GayaItem2");
  game.Click("Aksi");
  game.CloseBox();
  const std::size_t limit = bempo::kLevels[2].BatasTebakan;
  const std::vector<std::string> guesses = {"1234", "5678", "9013", "2460", "1357", "8642"};
  Check(limit <= guesses.size(), "the hard level's limit is short");
  for (std::size_t i = 0; i < std::min(limit, guesses.size()); ++i) {
    if (i == 1) {
      // Rejected: its error box, and nothing told (the next guess is told once).
      SetWindowTextA(game["Tebakan"], "1123");
      game.Click("T2");
      game.CloseBox();
    }
    GuessHeard(game, guesses[i]);
  }
  Check(liveNames.size() == limit, "each guess told once");
  PostMessageA(game.Run.Window, WM_CLOSE, 0, 0);
  game.CloseBox();  // the farewell
  UnhookWinEvent(live);
  Stop(game.Run);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--reference") return RunReference();
  if (argc != 2) {
    std::printf("usage: reader_check BEMPO.EXE\n");
    return 2;
  }
  CoInitialize(nullptr);
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  CheckReference(self);
  if (!failures) {
    CheckGame(argv[1]);
    CheckAnnouncements(argv[1]);
  } else {
    std::printf("the reading is not trusted: the game is not read\n");
  }
  std::printf("%d failures\n", failures);
  CoUninitialize();
  return failures ? 1 : 0;
}
