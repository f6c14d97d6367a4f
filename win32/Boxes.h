// The boxes and the prompt: the game's modal boxes as real dialogs of class "#32770".
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "window/FrontEnd.h"

// The game's modal boxes as real dialogs of class "#32770", made from templates in memory and
// owned (so disabled while open) by the main window. The window tests find their parts by ID.
namespace bempo::win32 {

inline constexpr int kBoxTextId = 65535;  // the text, as in the system's own message boxes
inline constexpr int kBoxIconId = 20;
inline constexpr int kPromptEditId = 1000;

// Returns when the player has closed the box: by its button, by Enter, by Escape unless the
// button is Yes, or through the title bar.
void ShowBoxDialog(HINSTANCE instance, HWND owner, const Box& box);

// The text of the edit box on OK; nothing on Cancel, Escape or a close.
std::optional<std::string> AskTextDialog(HINSTANCE instance, HWND owner, const std::string& caption,
                                         const std::string& prompt, const std::string& defaultText);

}  // namespace bempo::win32
