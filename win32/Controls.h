// Building and placing the window's controls from the layout: their classes and styles, the
// tooltips, the fonts with their stand-ins, and every size scaled with the screen's resolution.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "window/Look.h"

namespace bempo::win32 {

inline constexpr char kPanelClass[] = "TPanel";
inline constexpr DWORD kWindowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

// A control's place in kLayout, by its name or by its control ID.
std::optional<std::size_t> LayoutIndex(std::string_view name);
std::optional<std::size_t> LayoutIndexOfId(int id);

// The look of the control with that name; nullptr for one that has none of its own.
const look::ControlLook* LookOf(std::string_view name);

// A window's text as it shows it.
std::string WindowText(HWND window);

// Windows 10's per-monitor resolution where there is one; the screen's resolution elsewhere.
UINT DpiOf(HWND window);

}  // namespace bempo::win32
