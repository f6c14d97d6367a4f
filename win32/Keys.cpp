// The keys: every key the window gets is offered to the menu's shortcuts first, then to the
// dialog keys (Tab, arrows).
#include "win32/Keys.h"

#include "win32/MainWindow.h"
#include "window/MenuModel.h"

namespace bempo::win32 {

std::uint16_t ShortcutValue(const MSG& message) {
  // A shortcut value is the virtual-key code with the modifiers held.
  std::uint16_t shortcut = static_cast<std::uint16_t>(message.wParam & 0xFF);
  if (GetKeyState(VK_SHIFT) < 0) shortcut |= kShift;
  if (GetKeyState(VK_CONTROL) < 0) shortcut |= kCtrl;
  if (GetKeyState(VK_MENU) < 0 || (message.lParam & (1 << 29))) shortcut |= kAlt;
  return shortcut;
}

bool MainWindow::PreTranslate(MSG& message) {
  if (!window_ || (message.hwnd != window_ && !IsChild(window_, message.hwnd))) return false;
  if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
    const std::uint16_t shortcut = ShortcutValue(message);
    if (session_.KeyOffered(shortcut)) return true;
    // Wine's edit selects all on Ctrl+Shift+A as on Ctrl+A; the desktop edition only on Ctrl+A,
    // which the menu takes, and Ctrl+Shift+A does nothing there.
    if ((shortcut & 0xFF) == 'A' && (shortcut & kCtrl) && (shortcut & kShift)) {
      return true;
    }
  }
  return IsDialogMessageA(window_, &message);
}

}  // namespace bempo::win32
