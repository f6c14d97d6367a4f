// The keys: a key message as the shortcut value the menu model knows.
#pragma once

#include <windows.h>

#include <cstdint>

namespace bempo::win32 {

// The shortcut value (window/MenuModel.h) of a WM_KEYDOWN or WM_SYSKEYDOWN: the virtual-key
// code with the modifiers held as the message arrived.
std::uint16_t ShortcutValue(const MSG& message);

}  // namespace bempo::win32
