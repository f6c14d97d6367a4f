// The program's start: the digits' typeface, the common controls, the window and its loop.
#include "win32/Application.h"

#include <commctrl.h>

#include <string>

#include "win32/MainWindow.h"
#include "window/Shell.h"

namespace bempo::win32 {

int RunApplication(HINSTANCE instance) {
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
