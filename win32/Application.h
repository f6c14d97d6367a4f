// The program's start: the digits' typeface, the common controls, the window and its loop.
#pragma once

#include <windows.h>

namespace bempo::win32 {

// Runs the game in the window for this program file until it has closed; the exit code.
int RunApplication(HINSTANCE instance);

}  // namespace bempo::win32
