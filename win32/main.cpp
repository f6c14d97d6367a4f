// The program's entry point.
#include <windows.h>

#include "win32/Application.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  return bempo::win32::RunApplication(instance);
}
