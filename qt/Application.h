#pragma once

namespace bempo {

// Runs the game: the application object, the main window, the event loop. Always 0.
int RunApplication(int argc, char** argv);

}  // namespace bempo
