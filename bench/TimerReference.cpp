// For bench/windows.sh: the least a window with the game's title animation does when idle. One
// top-level window whose 500 ms timer moves its title on by one character, as the game's does;
// nothing else. With --menu it has a menu bar of one menu, as the game's window has: Wine's
// DefWindowProc repaints the whole non-client area on WM_SETTEXT, the menu bar with it, so that
// side shows what the title costs a window with a menu. Built with mingw-w64 by the script, run
// under Wine.
#include <windows.h>

#include <string>

namespace {

constexpr UINT_PTR kTimer = 1;
constexpr UINT kTickMs = 500;
const std::wstring kTitle = L"Bempo - the number-guessing game ";

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  static std::size_t shown = 0;
  switch (message) {
    case WM_TIMER:
      shown = shown % kTitle.size() + 1;
      SetWindowTextW(window, kTitle.substr(0, shown).c_str());
      return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int show) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"BempoTimerReference";
  if (!RegisterClassW(&windowClass)) return 1;
  HWND window =
      CreateWindowW(windowClass.lpszClassName, kTitle.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                    CW_USEDEFAULT, 400, 300, nullptr, nullptr, instance, nullptr);
  if (window == nullptr || !SetTimer(window, kTimer, kTickMs, nullptr)) return 1;
  if (std::wstring(arguments) == L"--menu") {
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 100, L"&Item");
    HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(menu), L"&Menu");
    SetMenu(window, bar);
  }
  ShowWindow(window, show);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
