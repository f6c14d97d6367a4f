#pragma once

#include <string>

#include "core/TRUtamaState.h"
#include "core/WindowServices.h"

namespace bempo {

// What the close of the main window does afterwards; every value but None ends the program.
enum class CloseAction { None, Hide, Minimize, Free };

// First activation of the main window: the start-up notice.
void Bempo(TRUtamaState& state, WindowServices& window);
// Closing of the main window: the farewell notice. The action is left as it came in.
void Keluar(TRUtamaState& state, WindowServices& window, CloseAction& action);
// The exit command: the thanks text, then the close.
void SelesaiClick(TRUtamaState& state, WindowServices& window);

// The program file's name after its last separator, cut at its first full stop,
// every character after the first in lower case.
std::string ApplicationTitle(const std::string& programPath);

}  // namespace bempo
