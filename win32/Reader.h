// What a screen reader is told beyond what Windows tells of a control by itself: the accessible
// names that the record view writes (window/RecordView.h, "AccessibleName" rows), and the
// announcement after a guess.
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
//
// The libraries that takes (oleacc, COM) are loaded when a reader first asks for an object,
// not at start: a player without a screen reader never needs them.
class ReaderNames {
 public:
  ReaderNames();
  ~ReaderNames();
  ReaderNames(const ReaderNames&) = delete;
  ReaderNames& operator=(const ReaderNames&) = delete;

  // The control's name from now on (Latin-1, as the record holds it).
  void Name(HWND control, const std::string& name);

  // The label announcements are told by, made in parent: it has no size, so it is never seen,
  // and once a reader has asked it is a live region (the live setting Windows readers take from
  // a Win32 program).
  void MakeAnnouncer(HWND parent, HINSTANCE instance);
  // Tells a reader the text now: the label takes it as its name and tells its live region
  // changed (EVENT_OBJECT_LIVEREGIONCHANGED), which NVDA and Narrator speak.
  void Announce(const std::string& text);

  // A reader has asked a window of ours for an object: what it needs is loaded now.
  void ReaderAsked();

 private:
  struct Named;
  struct Libraries;
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void MarkLiveRegion();

  std::map<HWND, std::unique_ptr<Named>> names_;
  std::unique_ptr<Libraries> libraries_;
  HWND announcer_ = nullptr;
};

}  // namespace bempo::win32
