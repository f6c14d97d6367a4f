// What a screen reader is told beyond what Windows tells of a control by itself: the accessible
// names that the record view writes (window/RecordView.h, "AccessibleName" rows).
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>

namespace bempo::win32 {

// Gives controls names of their own for Microsoft Active Accessibility, which NVDA and Narrator
// read (and UI Automation bridges): a named control answers WM_GETOBJECT with the system's own
// object for it (CreateStdAccessibleObject) under that name, so its role, state, value, items
// and events stay the system's. An empty name is no name.
class ReaderNames {
 public:
  ReaderNames();
  ~ReaderNames();
  ReaderNames(const ReaderNames&) = delete;
  ReaderNames& operator=(const ReaderNames&) = delete;

  // The control's name from now on (Latin-1, as the record holds it).
  void Name(HWND control, const std::string& name);

 private:
  struct Named;
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  std::map<HWND, std::shared_ptr<std::wstring>> names_;
  bool com_ = false;
};

}  // namespace bempo::win32
