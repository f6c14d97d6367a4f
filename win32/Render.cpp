// Painting the record: the fields ShownFields gives, written to the controls of the layout and
// to the menu, each control touched only where it differs.
#include <algorithm>
#include <cstdlib>
#include <map>

#include "win32/Colours.h"
#include "win32/Controls.h"
#include "win32/LayoutTable.h"
#include "win32/MainWindow.h"
#include "win32/Menu.h"
#include "window/RecordView.h"

namespace bempo::win32 {

namespace {

// Every tick paints the whole record: a control is touched only where it differs, since under
// Wine each change is a round trip to its server.
void SetText(HWND window, const std::string& text) {
  if (WindowText(window) != text) SetWindowTextA(window, text.c_str());
}

// Disabling the control that has the focus takes the focus away: *focus keeps where it was,
// asked only when something is to be disabled (under Wine that question is a round trip to the
// server).
void SetEnabled(HWND window, bool enabled, std::optional<HWND>* focus) {
  if (bool(IsWindowEnabled(window)) == enabled) return;
  if (!enabled && !*focus) *focus = GetFocus();
  EnableWindow(window, enabled);
}

}  // namespace

void MainWindow::Paint(const TRUtamaState& state) {
  if (!window_) return;
  // Every field as the window shows it, gathered per control.
  std::map<std::string_view, Wanted> wanted;
  for (const LayoutControl& c : kLayout) {
    if (c.Type == Kind::List) wanted[c.Name];
  }
  std::vector<ShownField> announcements;
  for (const ShownField& field : ShownFields(state)) {
    if (field.Property == "Announcement") {
      announcements.push_back(field);
      continue;
    }
    Wanted& w = wanted[field.Control];
    if (field.Property == "Caption" || field.Property == "Text") w.Text = field.Value;
    if (field.Property == "Visible") w.Visible = field.Value == "1";
    if (field.Property == "Enabled") w.Enabled = field.Value == "1";
    if (field.Property == "ItemIndex") w.Index = std::atoi(field.Value.c_str());
    if (field.Property == "Items") w.Items.push_back(field.Value);
    if (field.Property == "Font.Color") w.Colour = field.Value;
    if (field.Property == "Color") w.Background = field.Value;
    if (field.Property == "AccessibleName") w.Name = field.Value;
  }
  std::optional<HWND> focus;  // before anything was disabled
  for (const auto& [name, w] : wanted) {
    // Every tick paints the whole record, and each question to a control takes its time under
    // Wine: a control whose fields are as last painted is left alone, but for what the player
    // sets (the guess box's text, the level), which the game may have written back.
    const auto index = LayoutIndex(name);
    const bool typed = index && kLayout[*index].Type == Kind::Edit;
    if (const auto last = painted_.find(name); last != painted_.end() && last->second == w) {
      if (w.Text && typed) PaintGuess(controls_[*index], *w.Text);
      if (w.Index) PaintChoice(name, *w.Index);
      continue;
    }
    painted_.insert_or_assign(name, w);
    if (const auto menuItem = MenuIndex(name)) {
      PaintMenuItem(GetMenu(window_), *menuItem, w.Text, w.Enabled);
      continue;
    }
    HWND control = index ? controls_[*index] : window_;
    if (!index && name != "RUtama") continue;
    if (w.Background && ColourOfText(*w.Background) != background_) {
      background_ = ColourOfText(*w.Background);
      InvalidateRect(window_, nullptr, TRUE);
    }
    if (w.Visible && bool(IsWindowVisible(control)) != *w.Visible) {
      ShowWindow(control, *w.Visible ? SW_SHOWNA : SW_HIDE);
    }
    // The name before the text: a reader told of the new text asks the name anew.
    if (w.Name && index) readerNames_.Name(control, *w.Name);
    if (w.Text && typed) {
      PaintGuess(control, *w.Text);
    } else if (w.Text) {
      SetText(control, w.Visible.value_or(true) ? *w.Text : std::string());
    }
    if (w.Enabled) {
      SetEnabled(control, *w.Enabled, &focus);
      for (std::size_t i = 0; index && i < kLayout.size(); ++i) {
        if (kLayout[i].Parent == name && kLayout[i].Item) {
          SetEnabled(controls_[i], *w.Enabled, &focus);
        }
      }
    }
    if (w.Index) PaintChoice(name, *w.Index);
    if (index && kLayout[*index].Type == Kind::List) PaintLines(*index, w.Items);
    if (index && w.Colour && textColours_[*index] != ColourOfText(*w.Colour)) {
      textColours_[*index] = ColourOfText(*w.Colour);
      InvalidateRect(control, nullptr, TRUE);
    }
  }
  // A control that loses its focus by being disabled hands it on in tab order.
  if (focus && *focus && IsChild(window_, *focus) && !IsWindowEnabled(*focus)) {
    HWND next = GetNextDlgTabItem(window_, *focus, FALSE);
    SetFocus(next && next != *focus ? next : window_);
  }
  NoteAnnouncements(announcements);
}

// The guess box as the player left it, read again only once it has changed.
void MainWindow::PaintGuess(HWND box, const std::string& text) {
  if (GuessText() == text) return;
  SetWindowTextA(box, text.c_str());
  guessText_.reset();
}

void MainWindow::PaintChoice(std::string_view group, int index) {
  // The levels as the player left them, asked again only after a click on one.
  const int checked = index >= 0 && index <= 2 ? index : -1;
  if (index == paintedChoice_ && checkedLevel_ == checked) return;
  paintedChoice_ = index;
  checkedLevel_ = checked;
  int item = 0;
  for (std::size_t i = 0; i < kLayout.size(); ++i) {
    if (kLayout[i].Parent != group || !kLayout[i].Item) continue;
    const bool checked = item == index;
    if ((SendMessageA(controls_[i], BM_GETCHECK, 0, 0) == BST_CHECKED) != checked) {
      SendMessageA(controls_[i], BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    // Tab enters the group at its checked item, or at its first while none is.
    const bool stop = checked || (item == 0 && (index < 0 || index > 2));
    const LONG_PTR style = GetWindowLongPtrA(controls_[i], GWL_STYLE);
    const LONG_PTR wanted = stop ? style | WS_TABSTOP : style & ~WS_TABSTOP;
    if (wanted != style) SetWindowLongPtrA(controls_[i], GWL_STYLE, wanted);
    ++item;
  }
}

void MainWindow::PaintLines(std::size_t index, const std::vector<std::string>& lines) {
  // Only the game writes a list, so it holds what was last written here; it is not read back
  // on every tick, since under Wine each message to a list box is a round trip to the server.
  // New lines are appended, so the list keeps its scroll position and selection.
  HWND list = controls_[index];
  std::vector<std::string>& shown = lines_[index];
  if (shown.size() > lines.size() || !std::equal(shown.begin(), shown.end(), lines.begin())) {
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    shown.clear();
  }
  for (std::size_t row = shown.size(); row < lines.size(); ++row) {
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lines[row].c_str()));
    shown.push_back(lines[row]);
  }
}

}  // namespace bempo::win32
