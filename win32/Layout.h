// The layout's controls as a table: the type of each row of kLayout, which the build writes
// from resources/layout/RUtama.ui into win32/LayoutTable.h.
#pragma once

#include <string_view>

namespace bempo::win32 {

enum class Kind { Static, Panel, GroupBox, Radio, Button, Edit, List };

struct LayoutControl {
  std::string_view Name;
  std::string_view Parent;  // "" for the client area
  Kind Type;
  int Id;
  int X, Y, Width, Height;  // at 96 dpi, where the window font is 13 pixels high
  std::string_view Text;
  bool CentreH, CentreV;
  bool Visible, Enabled;
  bool TabStop;
  bool Checked;
  int MaxLength;  // 0: no limit
  std::string_view ToolTip;
  bool Item;  // one item of its parent's list of choices
};

}  // namespace bempo::win32
