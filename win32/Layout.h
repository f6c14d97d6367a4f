#pragma once

#include <string_view>

// The window's controls as the layout draws them; the table itself (kLayout) is written by the
// build from resources/layout/RUtama.ui into win32/LayoutTable.h.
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

// The menu's command IDs, by the name of the item in window/MenuModel.h.
struct MenuCommand {
  std::string_view Name;
  int Id;
};

inline constexpr MenuCommand kMenuCommands[] = {
    {"aa", 201},  {"mp", 202}, {"Aturan", 203},  {"InfoProgram", 204}, {"InfoPemrogram", 205},
    {"rhs", 206}, {"ut", 207}, {"Selesai", 208},
};

}  // namespace bempo::win32
