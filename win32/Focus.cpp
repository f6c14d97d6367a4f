// The focus: where it stood when the window lost it or a box opened, and where it comes back.
#include "win32/LayoutTable.h"
#include "win32/MainWindow.h"

namespace bempo::win32 {

// When the focus is outside the window, the control remembered earlier is kept.
void MainWindow::SaveFocus() {
  HWND focus = GetFocus();
  if (!focus || !IsChild(window_, focus)) return;
  focus_ = focus;
  if (GetWindowLongPtrA(focus, GWL_STYLE) & ES_UPPERCASE) {
    // The start is in the low word and the end in the high word: a selection from 1 to 3 is
    // 0x00030001.
    guessSelection_ = static_cast<DWORD>(SendMessageA(focus, EM_GETSEL, 0, 0));
  }
}

void MainWindow::RestoreFocus() {
  if (ended_ || !window_) return;
  // The remembered control may have been disabled or hidden since, and then could not take the
  // focus.
  HWND focus = focus_ && IsWindow(focus_) && IsWindowEnabled(focus_) && IsWindowVisible(focus_)
                   ? focus_
                   : FirstTabStop();
  if (!focus) return;
  SetFocus(focus);
  if (focus == focus_ && (GetWindowLongPtrA(focus, GWL_STYLE) & ES_UPPERCASE)) {
    SendMessageA(focus, EM_SETSEL, LOWORD(guessSelection_), HIWORD(guessSelection_));
  }
}

HWND MainWindow::FirstTabStop() const {
  for (std::size_t i = 0; i < kLayout.size(); ++i) {
    HWND control = controls_[i];
    if ((GetWindowLongPtrA(control, GWL_STYLE) & WS_TABSTOP) && IsWindowEnabled(control) &&
        IsWindowVisible(control)) {
      return control;
    }
  }
  // With no usable tab stop, the window itself takes the focus.
  return window_;
}

}  // namespace bempo::win32
