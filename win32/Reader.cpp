// What a screen reader is told: the accessible names, answered through WM_GETOBJECT.
#include "win32/Reader.h"

#include <oleacc.h>

namespace bempo::win32 {

namespace {

// The window property under which Name stores a control's Named record and Procedure finds it
// again.
constexpr char kNamedProperty[] = "Bempo.ReaderName";

// The system's object for a control, told under a name of the game's; every other question
// goes to the system's object as it is.
class NamedObject final : public IAccessible {
 public:
  // Takes over the caller's reference to system without adding one; the destructor gives it back.
  // The name is shared with ReaderNames, so a later change shows in objects a reader already
  // holds.
  NamedObject(IAccessible* system, std::shared_ptr<std::wstring> name)
      : system_(system), name_(std::move(name)) {}
  // A copy would release the same system reference twice.
  NamedObject(const NamedObject&) = delete;
  NamedObject& operator=(const NamedObject&) = delete;

  // Other interfaces are refused rather than passed on to system_, whose own pointers would lead a
  // reader past this object and its name.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (!object) return E_POINTER;
    if (id == IID_IUnknown || id == IID_IDispatch || id == IID_IAccessible) {
      *object = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    return static_cast<ULONG>(InterlockedIncrement(&refs_));
  }
  // The count is kept in a local, since refs_ is gone once the object has deleted itself.
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG refs = InterlockedDecrement(&refs_);
    if (refs == 0) delete this;
    return static_cast<ULONG>(refs);
  }

  // Only the control itself bears the game's name; a child ID, such as a row of a list, is asked
  // of the system's object. An empty name gives a null string and S_FALSE, which means no name.
  // The caller frees the string.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return system_->get_accName(child, name);
    if (!name) return E_POINTER;
    *name = name_->empty() ? nullptr : SysAllocString(name_->c_str());
    return *name ? S_OK : S_FALSE;
  }

  // The methods from here on pass arguments and results through untouched, so failures and null
  // pointers are treated as the system's object treats them.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return system_->GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return system_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return system_->GetIDsOfNames(id, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                   DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                   UINT* argument) override {
    return system_->Invoke(member, id, locale, flags, parameters, result, exception, argument);
  }
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return system_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    return system_->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return system_->get_accChild(child, object);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return system_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    return system_->get_accDescription(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return system_->get_accRole(child, role);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return system_->get_accState(child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override {
    return system_->get_accHelp(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    return system_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override {
    return system_->get_accKeyboardShortcut(child, keys);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    return system_->get_accFocus(child);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return system_->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return system_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
    return system_->accSelect(flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override {
    return system_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    return system_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
    return system_->accHitTest(x, y, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return system_->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return system_->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return system_->put_accValue(child, value);
  }

 private:
  // Private, so that the object can't live on the stack or be deleted directly: its life ends
  // through Release.
  ~NamedObject() { system_->Release(); }

  IAccessible* system_;
  std::shared_ptr<std::wstring> name_;
  // Starts at one for the creator, who must call Release once after handing the object on.
  LONG refs_ = 1;
};

// The name in the characters the controls' texts are read in: the ANSI code page.
std::wstring Wide(const std::string& text) {
  // One wide character per byte is the most the conversion needs; the second resize cuts the
  // string to the count really written. Empty text converts to 0 characters and stays empty.
  std::wstring wide(text.size(), L'\0');
  wide.resize(static_cast<std::size_t>(
      MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                          static_cast<int>(wide.size()))));
  return wide;
}

}  // namespace

// What a named control keeps: its procedure before ours, and its name.
struct ReaderNames::Named {
  // Needed for every message, since Procedure hands on whatever it doesn't answer itself.
  WNDPROC Previous;
  std::shared_ptr<std::wstring> Name;
};

ReaderNames::ReaderNames() {
  // The objects handed to a reader in another process are marshalled through COM.
  com_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

// Balances only a successful CoInitializeEx, and must run on the thread that made the object,
// because COM counts these calls per thread.
ReaderNames::~ReaderNames() {
  if (com_) CoUninitialize();
}

// The first call for a control converts the name and puts Procedure in front of the control's own;
// later calls change the string alone, so a control is never hooked twice.
void ReaderNames::Name(HWND control, const std::string& name) {
  auto [place, added] = names_.try_emplace(control, nullptr);
  if (added) {
    place->second = std::make_shared<std::wstring>(Wide(name));
    // The control keeps its character set: its procedure is taken and called as ANSI.
    auto* named = new Named{nullptr, place->second};
    // The property is set before the procedure is swapped: Procedure looks it up on each message,
    // and without it would fall back to DefWindowProcA instead of the control's own behaviour.
    SetPropA(control, kNamedProperty, named);
    named->Previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Procedure)));
    return;
  }
  std::wstring wide = Wide(name);
  // Writes into the shared string instead of replacing the pointer, because the Named record and
  // the objects already handed out point to that same string.
  if (*place->second != wide) *place->second = std::move(wide);
}

// Answers a reader's request for the client object and frees the record when the window goes;
// everything else reaches the control's former procedure.
LRESULT CALLBACK ReaderNames::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* named = static_cast<Named*>(GetPropA(window, kNamedProperty));
  if (!named) return DefWindowProcA(window, message, wParam, lParam);
  // Copied out first, because the WM_NCDESTROY branch deletes the record before the final call
  // uses this.
  const WNDPROC previous = named->Previous;
  // The object ID is a signed 32-bit number, so only the low half of a 64-bit lParam counts:
  // OBJID_CLIENT is -4, and 0xFFFFFFFC without sign extension would not match uncut.
  if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT) {
    IAccessible* system = nullptr;
    // If the system can't make its object, the message goes on below and the control answers under
    // its usual name.
    if (SUCCEEDED(CreateStdAccessibleObject(window, OBJID_CLIENT, IID_IAccessible,
                                            reinterpret_cast<void**>(&system)))) {
      auto* object = new NamedObject(system, named->Name);
      const LRESULT result = LresultFromObject(IID_IAccessible, wParam, object);
      // LresultFromObject takes the references it needs, so the creator's own is dropped here; had
      // it failed, this would free the object and, with it, the system's.
      object->Release();
      return result;
    }
  }
  // The last message a window receives, hence the place to undo the hook: the old procedure goes
  // back, the property is removed and the record freed. The shared name lives on while the map or
  // a reader's object holds it.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    RemovePropA(window, kNamedProperty);
    delete named;
  }
  // Called through CallWindowProcA because the value SetWindowLongPtrA returned may be a handle
  // that only this function understands, not a plain address.
  return CallWindowProcA(previous, window, message, wParam, lParam);
}

}  // namespace bempo::win32
