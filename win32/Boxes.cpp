// The boxes and the prompt: dialog templates made in memory, laid out once their texts are
// measured.
#include "win32/Boxes.h"

#include <algorithm>
#include <string>
#include <vector>

namespace bempo::win32 {

namespace {

// The predefined class atoms of a dialog template; in an item they follow the word 0xFFFF.
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;

// A dialog template in memory. Every text stays empty here: the dialog sets its 8-bit texts
// itself when it opens, and places its parts once it has measured them.
class Template {
 public:
  // Writes the header in the fixed order the dialog manager reads. count_ keeps the index of the
  // item count, not a pointer, because the vector may move as it grows.
  Template() {
    // DS_SETFONT announces the point size and typeface after the title; without it those words
    // would be read as the first item. WS_VISIBLE is not needed, since a modal dialog is shown
    // after WM_INITDIALOG, when its parts are already in place.
    Dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    Dword(0);
    count_ = words_.size();
    words_.insert(words_.end(), {0, 0, 0, 0, 0});  // items, x, y, cx, cy
    words_.insert(words_.end(), {0, 0, 0});        // no menu, the standard class, no title
    words_.push_back(8);                           // points
    for (const wchar_t* c = L"MS Sans Serif"; *c; ++c) words_.push_back(static_cast<WORD>(*c));
    words_.push_back(0);
  }

  void Item(DWORD style, WORD id, WORD atom) {
    // Each item must start on a DWORD boundary, that is at an even word. The header takes 27
    // words, so the first item is padded to 28; its 13 words end at 41, and the next starts at 42.
    if (words_.size() % 2) words_.push_back(0);
    Dword(WS_CHILD | WS_VISIBLE | style);
    Dword(0);
    // Position 0, 0 and size 1, 1 are placeholders until Place runs. The last two zeros are the
    // empty text and the absence of creation data.
    words_.insert(words_.end(), {0, 0, 1, 1, id, 0xFFFF, atom, 0, 0});
    ++words_[count_];
  }

  // The pointer goes into the vector, so take it after the last Item and keep the Template alive
  // while it is used.
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void Dword(DWORD value) {
    words_.push_back(LOWORD(value));
    words_.push_back(HIWORD(value));
  }
  std::vector<WORD> words_;
  std::size_t count_ = 0;
};

struct Metrics {
  int MarginX, MarginY, ButtonWidth, ButtonHeight, EditHeight;
};

// Turns dialog units into pixels for the dialog's own font. RECT serves only as four numbers: left
// and right scale horizontally, top and bottom vertically. With a font averaging 8 by 16 pixels
// each unit is 2 pixels: margins 14, button 100 by 28, edit 24.
Metrics MetricsOf(HWND dialog) {
  RECT units{7, 7, 50, 14};
  MapDialogRect(dialog, &units);
  RECT edit{0, 0, 0, 12};
  MapDialogRect(dialog, &edit);
  return {units.left, units.top, units.right, units.bottom, edit.bottom};
}

// The size the text takes in the dialog's font: lines broken at each '\r', and, with wrap,
// at word boundaries so that no line is wider than half the screen.
SIZE TextSize(HWND dialog, const std::string& text, bool wrap) {
  HDC dc = GetDC(dialog);
  // A fresh device context holds another font, so the dialog's must be selected for the measure to
  // fit what the controls draw. The old one goes back before the release.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)));
  RECT rect{0, 0, GetSystemMetrics(SM_CXSCREEN) / 2, 0};
  // DT_CALCRECT measures without drawing. DT_NOPREFIX matches the SS_NOPREFIX of the text
  // controls, so '&' counts as a character. Without wrap, DT_SINGLELINE keeps everything on one
  // line, even across a '\r'.
  const UINT format =
      DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | (wrap ? DT_WORDBREAK : DT_SINGLELINE);
  // An empty text is measured as a space, so it still takes the height of one line.
  DrawTextA(dc, text.empty() ? " " : text.c_str(), -1, &rect, format);
  SelectObject(dc, old);
  ReleaseDC(dialog, dc);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

void Place(HWND dialog, int id, int x, int y, int width, int height) {
  SetWindowPos(GetDlgItem(dialog, id), nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Sizes the dialog around its client area and puts it in the centre of the screen.
void Frame(HWND dialog, int clientWidth, int clientHeight) {
  RECT rect{0, 0, clientWidth, clientHeight};
  // Left and top come back negative by the border and caption, so the differences below give the
  // whole window. With a 3-pixel border and a 22-pixel caption, a client area of 300 by 120
  // becomes 306 by 148.
  AdjustWindowRectEx(&rect, static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_EXSTYLE)));
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  SetWindowPos(dialog, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// The id ties template, layout and dialog procedure together: all three must get it from here for
// the same box.
int ButtonId(MessageButton button) {
  switch (button) {
    case MessageButton::Yes: return IDYES;
    case MessageButton::OK: return IDOK;
    case MessageButton::Cancel: break;
  }
  return IDCANCEL;
}

void SetButtonText(HWND dialog, MessageButton button) {
  SetDlgItemTextA(dialog, ButtonId(button), std::string(ButtonCaption(button)).c_str());
}

LPCSTR IconOf(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Information: return IDI_INFORMATION;
    case BoxIcon::Error: return IDI_ERROR;
    case BoxIcon::Question: return IDI_QUESTION;
    case BoxIcon::None: break;
  }
  return nullptr;
}

void OpenBox(HWND dialog, const Box& box) {
  SetWindowTextA(dialog, box.Caption.c_str());
  SetDlgItemTextA(dialog, kBoxTextId, box.Text.c_str());
  const int button = ButtonId(box.Button);
  SetButtonText(dialog, box.Button);
  // Enter presses the one button: OK or Yes as the default, a Cancel alone as the focused one.
  SendMessageA(dialog, DM_SETDEFID, static_cast<WPARAM>(button), 0);

  const Metrics m = MetricsOf(dialog);
  int iconWidth = 0, iconHeight = 0;
  // This must hold in the same cases as the test in ShowBoxDialog, which leaves the icon control
  // out of the template for BoxIcon::None.
  if (const LPCSTR icon = IconOf(box.Icon)) {
    iconWidth = GetSystemMetrics(SM_CXICON);
    iconHeight = GetSystemMetrics(SM_CYICON);
    SendDlgItemMessageA(dialog, kBoxIconId, STM_SETICON,
                        reinterpret_cast<WPARAM>(LoadIconA(nullptr, icon)), 0);
    Place(dialog, kBoxIconId, m.MarginX, m.MarginY, iconWidth, iconHeight);
  }
  const SIZE text = TextSize(dialog, box.Text, true);
  const int textLeft = m.MarginX + (iconWidth ? iconWidth + m.MarginX : 0);
  Place(dialog, kBoxTextId, textLeft, m.MarginY, text.cx, text.cy);
  const int areaHeight = std::max<int>(iconHeight, text.cy);
  // Wide enough for the text or the button, whichever needs more. With margins of 14, a 100 by 28
  // button, a 32-pixel icon and a text of 200 by 16, the text starts at 60, the width is 274, the
  // button sits at 87, 60 and the client height is 102.
  const int width = std::max<int>(textLeft + text.cx + m.MarginX, m.ButtonWidth + 2 * m.MarginX);
  const int buttonTop = m.MarginY + areaHeight + m.MarginY;
  Place(dialog, button, (width - m.ButtonWidth) / 2, buttonTop, m.ButtonWidth, m.ButtonHeight);
  Frame(dialog, width, buttonTop + m.ButtonHeight + m.MarginY);
  SetFocus(GetDlgItem(dialog, button));
}

struct OpenedBox {
  const Box* Shown;
  bool Done = false;
};

INT_PTR CALLBACK BoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* opened = reinterpret_cast<OpenedBox*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      OpenBox(dialog, *reinterpret_cast<const OpenedBox*>(lParam)->Shown);
      return FALSE;
    case WM_COMMAND: {
      const MessageButton button = opened->Shown->Button;
      const int id = LOWORD(wParam);
      // Escape comes as Cancel: it closes a box with OK or Cancel, never one with Yes.
      if (id == ButtonId(button) || (id == IDCANCEL && button != MessageButton::Yes)) {
        opened->Done = true;
      }
      return TRUE;
    }
    case WM_CLOSE:
      // The title bar's close counts as Cancel, for every box.
      opened->Done = true;
      return TRUE;
    default: return FALSE;
  }
}

struct Prompt {
  const std::string* Caption;
  const std::string* Text;
  const std::string* Default;
  std::optional<std::string> Answer;
  bool Done = false;
};

void OpenPrompt(HWND dialog, const Prompt& prompt) {
  SetWindowTextA(dialog, prompt.Caption->c_str());
  SetDlgItemTextA(dialog, kBoxTextId, prompt.Text->c_str());
  SetButtonText(dialog, MessageButton::OK);
  SetButtonText(dialog, MessageButton::Cancel);
  HWND edit = GetDlgItem(dialog, kPromptEditId);
  // The limit holds for what the player types; the default set on the next line is not cut by it.
  SendMessageA(edit, EM_LIMITTEXT, kPromptMaxLength, 0);
  SetWindowTextA(edit, prompt.Default->c_str());

  const Metrics m = MetricsOf(dialog);
  const SIZE text = TextSize(dialog, *prompt.Text, false);
  RECT least{0, 0, 180, 0};
  MapDialogRect(dialog, &least);
  // The widest of the prompt, the two buttons with their gap, and 180 units. At 2 pixels a unit
  // and a 200-pixel prompt these are 200, 214 and 360, so inner is 360. OK then starts at 87 and
  // Cancel at 201, leaving 87 pixels on either side of the pair.
  const int inner = std::max<int>({text.cx, 2 * m.ButtonWidth + m.MarginX, least.right});
  Place(dialog, kBoxTextId, m.MarginX, m.MarginY, text.cx, text.cy);
  const int editTop = m.MarginY + text.cy + m.MarginY / 2;
  Place(dialog, kPromptEditId, m.MarginX, editTop, inner, m.EditHeight);
  const int buttonTop = editTop + m.EditHeight + m.MarginY;
  const int buttonsLeft = m.MarginX + (inner - 2 * m.ButtonWidth - m.MarginX) / 2;
  Place(dialog, IDOK, buttonsLeft, buttonTop, m.ButtonWidth, m.ButtonHeight);
  Place(dialog, IDCANCEL, buttonsLeft + m.ButtonWidth + m.MarginX, buttonTop, m.ButtonWidth,
        m.ButtonHeight);
  Frame(dialog, inner + 2 * m.MarginX, buttonTop + m.ButtonHeight + m.MarginY);
  SendMessageA(dialog, DM_SETDEFID, IDOK, 0);
  SetFocus(edit);
  // Selects the whole default, so that typing replaces it.
  SendMessageA(edit, EM_SETSEL, 0, -1);
}

INT_PTR CALLBACK PromptProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* prompt = reinterpret_cast<Prompt*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      OpenPrompt(dialog, *reinterpret_cast<Prompt*>(lParam));
      return FALSE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        HWND edit = GetDlgItem(dialog, kPromptEditId);
        std::string answer(static_cast<std::size_t>(GetWindowTextLengthA(edit)) + 1, '\0');
        answer.resize(static_cast<std::size_t>(
            GetWindowTextA(edit, answer.data(), static_cast<int>(answer.size()))));
        prompt->Answer = answer;
        prompt->Done = true;
      } else if (LOWORD(wParam) == IDCANCEL) {
        prompt->Done = true;
      }
      return TRUE;
    case WM_CLOSE: prompt->Done = true; return TRUE;
    default: return FALSE;
  }
}

// A dialog made modeless and run here as DialogBox runs a modal one: its owner disabled while it
// is open, its keys through IsDialogMessage, a WM_QUIT handed on to the loop outside. Wine's
// DialogBox asks for each message twice (PeekMessage, then GetMessage once the queue is empty),
// and each ask is a round trip to its server, on every tick of the title behind the box. This
// is the loop Windows documents for modeless dialogs; what DialogBox adds beyond it (WM_ENTERIDLE
// to the owner) nothing here uses.
void RunModal(HWND owner, HWND dialog, const bool& done) {
  if (!dialog) return;
  const bool ownerWasEnabled = owner && !EnableWindow(owner, FALSE);
  ShowWindow(dialog, SW_SHOWNORMAL);
  MSG message;
  while (!done && IsWindow(dialog)) {
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got <= 0) {
      if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (!IsDialogMessageA(dialog, &message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  // The owner is enabled again first, so that it takes the activation as the box goes.
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
  DestroyWindow(dialog);
}

}  // namespace

void ShowBoxDialog(HINSTANCE instance, HWND owner, const Box& box) {
  Template dialog;
  if (box.Icon != BoxIcon::None) dialog.Item(SS_ICON, kBoxIconId, kStaticClass);
  dialog.Item(SS_LEFT | SS_NOPREFIX, static_cast<WORD>(kBoxTextId), kStaticClass);
  dialog.Item(BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, static_cast<WORD>(ButtonId(box.Button)),
              kButtonClass);
  OpenedBox opened{&box};
  RunModal(owner,
           CreateDialogIndirectParamA(instance, dialog.Get(), owner, BoxProc,
                                      reinterpret_cast<LPARAM>(&opened)),
           opened.Done);
}

std::optional<std::string> AskTextDialog(HINSTANCE instance, HWND owner, const std::string& caption,
                                         const std::string& prompt,
                                         const std::string& defaultText) {
  Template dialog;
  dialog.Item(SS_LEFTNOWORDWRAP | SS_NOPREFIX, static_cast<WORD>(kBoxTextId), kStaticClass);
  dialog.Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, kPromptEditId, kEditClass);
  dialog.Item(BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, IDOK, kButtonClass);
  dialog.Item(BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, kButtonClass);
  Prompt state{&caption, &prompt, &defaultText, std::nullopt};
  RunModal(owner,
           CreateDialogIndirectParamA(instance, dialog.Get(), owner, PromptProc,
                                      reinterpret_cast<LPARAM>(&state)),
           state.Done);
  return state.Answer;
}

}  // namespace bempo::win32
