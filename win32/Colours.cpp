// The game's colours as Windows shows them: colour words and the record view's colour texts to
// COLORREF, and the colours each control is drawn in.
#include "win32/Colours.h"

#include "win32/Controls.h"
#include "win32/LayoutTable.h"
#include "win32/MainWindow.h"
#include "window/Look.h"
#include "window/RecordView.h"

namespace bempo::win32 {

COLORREF ColourOf(std::uint32_t colour) {
  if (const auto system = look::SystemColourIndex(colour)) {
    return GetSysColor(static_cast<int>(*system));
  }
  return colour & 0x00FFFFFFu;
}

// A colour as the record view writes it: "#rrggbb" or the name of a system colour.
COLORREF ColourOfText(const std::string& text) { return ColourOf(ColourWord(text)); }

HBRUSH MainWindow::BrushOf(COLORREF colour) {
  auto [place, added] = brushes_.try_emplace(colour, nullptr);
  if (added) place->second = CreateSolidBrush(colour);
  return place->second;
}

LRESULT MainWindow::ColourControl(UINT message, HDC dc, HWND control) {
  const auto index = LayoutIndexOfId(GetDlgCtrlID(control));
  const look::ControlLook* look = index ? LookOf(kLayout[*index].Name) : nullptr;
  std::optional<COLORREF> text = index ? textColours_[*index] : std::nullopt;
  if (!text && look && look->TextColour) text = ColourOf(*look->TextColour);
  // The edit and the list on the window colour, the rest on the button face.
  const bool field = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
  const COLORREF background = look && look->Background
                                  ? ColourOf(*look->Background)
                                  : GetSysColor(field ? COLOR_WINDOW : COLOR_BTNFACE);
  SetTextColor(dc, text.value_or(GetSysColor(COLOR_WINDOWTEXT)));
  SetBkColor(dc, background);
  return reinterpret_cast<LRESULT>(BrushOf(background));
}

}  // namespace bempo::win32
