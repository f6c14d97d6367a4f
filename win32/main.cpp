#include <windows.h>

#include "win32/MainWindow.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  return bempo::win32::RunProgram(instance);
}
