#include "window/Shell.h"

#include "core/Messages.h"
#include "window/Handlers.h"

namespace bempo {

namespace {

// Lower case as the Latin-1 character set has it: A-Z and the accented capitals.
char ToLowerLatin1(char c) {
  const auto byte = static_cast<unsigned char>(c);
  const bool asciiCapital = byte >= 'A' && byte <= 'Z';
  const bool latinCapital = byte >= 0xC0 && byte <= 0xDE && byte != 0xD7;
  return asciiCapital || latinCapital ? static_cast<char>(byte + 0x20) : c;
}

}  // namespace

void Bempo(TRUtamaState&, WindowServices& window) {
  window.ShowMessageBox(std::string(text::kStartupNotice), MessageKind::Information,
                        MessageButton::Yes);
}

void Keluar(TRUtamaState&, WindowServices& window, CloseAction&) {
  window.ShowMessageBox(std::string(text::kFarewell), MessageKind::Information, MessageButton::OK);
}

void SelesaiClick(TRUtamaState& state, WindowServices& window) {
  // The click action of the menu item ut; ut is never disabled, so the thanks always show.
  utClick(state, window);
  window.CloseMainWindow();
}

std::string ApplicationTitle(const std::string& programPath) {
  // Both separators count: '\\' of the game's first home and '/' of this one.
  const std::size_t lastSeparator = programPath.find_last_of("\\/");
  std::string title =
      lastSeparator == std::string::npos ? programPath : programPath.substr(lastSeparator + 1);
  title = title.substr(0, title.find('.'));
  for (std::size_t i = 1; i < title.size(); ++i) title[i] = ToLowerLatin1(title[i]);
  return title;
}

}  // namespace bempo
