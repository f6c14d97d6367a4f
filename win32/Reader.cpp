// What a screen reader is told: the accessible names, answered through WM_GETOBJECT, and the
// announcements, told as a live region's changes.
#include "win32/Reader.h"

#include <oleacc.h>

namespace bempo::win32 {

namespace {

// What Windows 8 and later define, and mingw-w64's headers lack.
constexpr DWORD kLiveRegionChanged = 0x8019;  // EVENT_OBJECT_LIVEREGIONCHANGED
constexpr GUID kLiveSettingProperty{
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG kPolite = 1;
constexpr GUID kAccPropServicesClass{
    0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr GUID kAccPropServicesInterface{
    0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};

using AllocString = BSTR(WINAPI*)(const OLECHAR*);

// The system's object for a control, told under a name of the game's; every other question
// goes to the system's object as it is.
class NamedObject final : public IAccessible {
 public:
  NamedObject(IAccessible* system, std::shared_ptr<std::wstring> name, AllocString allocString)
      : system_(system), name_(std::move(name)), allocString_(allocString) {}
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

  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return system_->get_accName(child, name);
    if (!name) return E_POINTER;
    *name = name_->empty() ? nullptr : allocString_(name_->c_str());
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
  AllocString allocString_;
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

// A function of a library loaded at run time, as its declared type.
template <typename Function>
Function Find(HMODULE library, const char* name) {
  return library
             ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)))
             : nullptr;
}

}  // namespace

// What a named control keeps: its procedure before ours, its name, and where the libraries are.
struct ReaderNames::Named {
  WNDPROC Previous = nullptr;
  std::string Told;  // as the record holds it, to compare without converting
  std::shared_ptr<std::wstring> Name;
  ReaderNames* Owner = nullptr;
};

// The libraries a reader's questions take, loaded when the first one comes.
struct ReaderNames::Libraries {
  HMODULE Oleacc = LoadLibraryA("oleacc.dll");
  HMODULE Ole32 = LoadLibraryA("ole32.dll");
  HMODULE Oleaut32 = LoadLibraryA("oleaut32.dll");
  decltype(&CreateStdAccessibleObject) CreateStdObject =
      Find<decltype(&CreateStdAccessibleObject)>(Oleacc, "CreateStdAccessibleObject");
  decltype(&LresultFromObject) ResultFromObject =
      Find<decltype(&LresultFromObject)>(Oleacc, "LresultFromObject");
  AllocString AllocateString = Find<AllocString>(Oleaut32, "SysAllocString");
  decltype(&CoCreateInstance) CreateInstance =
      Find<decltype(&CoCreateInstance)>(Ole32, "CoCreateInstance");
  decltype(&CoUninitialize) Uninitialize = Find<decltype(&CoUninitialize)>(Ole32, "CoUninitialize");
  // The objects handed to a reader in another process are marshalled through COM.
  bool Com = [this] {
    const auto initialize = Find<decltype(&CoInitializeEx)>(Ole32, "CoInitializeEx");
    return initialize && SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED));
  }();
  IAccPropServices* Properties = nullptr;

  bool CanAnswer() const { return CreateStdObject && ResultFromObject && AllocateString; }

  Libraries() = default;
  Libraries(const Libraries&) = delete;
  Libraries& operator=(const Libraries&) = delete;
  ~Libraries() {
    if (Properties) Properties->Release();
    if (Com && Uninitialize) Uninitialize();
  }
};

ReaderNames::ReaderNames() = default;

ReaderNames::~ReaderNames() = default;

void ReaderNames::Name(HWND control, const std::string& name) {
  auto [place, added] = names_.try_emplace(control, nullptr);
  if (added) {
    place->second = std::make_unique<Named>(
        Named{nullptr, name, std::make_shared<std::wstring>(Wide(name)), this});
    // The control keeps its character set: its procedure is taken and called as ANSI. Its own
    // data is the record of what it keeps: read on every message, it is read without a trip to
    // Wine's server, as a window property would need.
    SetWindowLongPtrA(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(place->second.get()));
    place->second->Previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Procedure)));
    return;
  }
  Named& named = *place->second;
  if (named.Told == name) return;
  named.Told = name;
  *named.Name = Wide(name);
}

void ReaderNames::MakeAnnouncer(HWND parent, HINSTANCE instance) {
  // Last among the window's children, a group of its own, and no tab stop: the keys never
  // reach it.
  announcer_ = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOPREFIX, 0,
                               0, 0, 0, parent, nullptr, instance, nullptr);
  if (announcer_) Name(announcer_, "");
}

void ReaderNames::Announce(const std::string& text) {
  if (!announcer_) return;
  Name(announcer_, text);
  NotifyWinEvent(kLiveRegionChanged, announcer_, OBJID_CLIENT, CHILDID_SELF);
}

void ReaderNames::ReaderAsked() {
  if (libraries_) return;
  libraries_ = std::make_unique<Libraries>();
  MarkLiveRegion();
}

// Narrator speaks a live region's change only where the region says it is one: the label's live
// setting, told through the annotations of Active Accessibility.
void ReaderNames::MarkLiveRegion() {
  if (!announcer_ || !libraries_->Com || !libraries_->CreateInstance) return;
  void* services = nullptr;
  if (FAILED(libraries_->CreateInstance(kAccPropServicesClass, nullptr, CLSCTX_INPROC_SERVER,
                                        kAccPropServicesInterface, &services))) {
    return;
  }
  libraries_->Properties = static_cast<IAccPropServices*>(services);
  VARIANT polite{};
  polite.vt = VT_I4;
  polite.lVal = kPolite;
  libraries_->Properties->SetHwndProp(announcer_, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                      kLiveSettingProperty, polite);
}

LRESULT CALLBACK ReaderNames::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* named = reinterpret_cast<Named*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!named) return DefWindowProcA(window, message, wParam, lParam);
  const WNDPROC previous = named->Previous;
  if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT) {
    ReaderNames& owner = *named->Owner;
    owner.ReaderAsked();
    const Libraries& libraries = *owner.libraries_;
    IAccessible* system = nullptr;
    if (libraries.CanAnswer() &&
        SUCCEEDED(libraries.CreateStdObject(window, OBJID_CLIENT, IID_IAccessible,
                                            reinterpret_cast<void**>(&system)))) {
      auto* object = new NamedObject(system, named->Name, libraries.AllocateString);
      const LRESULT result = libraries.ResultFromObject(IID_IAccessible, wParam, object);
      object->Release();
      return result;
    }
  }
  if (message == WM_NCDESTROY) {
    ReaderNames& owner = *named->Owner;
    if (window == owner.announcer_) {
      if (owner.libraries_ && owner.libraries_->Properties) {
        owner.libraries_->Properties->ClearHwndProps(window, static_cast<DWORD>(OBJID_CLIENT),
                                                     CHILDID_SELF, &kLiveSettingProperty, 1);
      }
      owner.announcer_ = nullptr;
    }
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    owner.names_.erase(window);  // named is gone from here on
  }
  return CallWindowProcA(previous, window, message, wParam, lParam);
}

}  // namespace bempo::win32
