#include "platform/win32/arrow_accessible_win32.h"

namespace brisel {

namespace {

bool is_self(const VARIANT& child) {
  return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

HRESULT text_answer(const ComLibraries& com, const wchar_t* text, BSTR* answer) {
  if (answer == nullptr) return E_POINTER;
  *answer = nullptr;
  if (text == nullptr) return E_FAIL;  // detached
  if (text[0] == L'\0') return S_FALSE;
  *answer = com.sys_alloc_string(text);
  return *answer != nullptr ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

ArrowAccessible* ArrowAccessible::create(const ComLibraries& com, HWND arrows, const wchar_t* name,
                                         const wchar_t* value) {
  IAccessible* standard = nullptr;
  if (FAILED(com.create_std_accessible_object(arrows, OBJID_CLIENT, IID_IAccessible,
                                              reinterpret_cast<void**>(&standard))) ||
      standard == nullptr) {
    return nullptr;
  }
  return new ArrowAccessible(com, standard, name, value);
}

ArrowAccessible::~ArrowAccessible() {
  if (standard_ != nullptr) standard_->Release();
}

void ArrowAccessible::detach() {
  com_.co_disconnect_object(static_cast<IAccessible*>(this), 0);
  name_ = nullptr;
  value_ = nullptr;
  if (standard_ != nullptr) standard_->Release();
  standard_ = nullptr;
}

HRESULT ArrowAccessible::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
      IsEqualIID(riid, IID_IAccessible)) {
    *object = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG ArrowAccessible::AddRef() {
  return static_cast<ULONG>(InterlockedIncrement(&references_));
}

ULONG ArrowAccessible::Release() {
  const LONG left = InterlockedDecrement(&references_);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

// Everything but the name and the value is the standard object's answer.
#define BRISEL_FORWARD(call) return standard_ != nullptr ? standard_->call : E_FAIL

HRESULT ArrowAccessible::GetTypeInfoCount(UINT* count) {
  BRISEL_FORWARD(GetTypeInfoCount(count));
}
HRESULT ArrowAccessible::GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) {
  BRISEL_FORWARD(GetTypeInfo(index, locale, info));
}
HRESULT ArrowAccessible::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale,
                                       DISPID* ids) {
  BRISEL_FORWARD(GetIDsOfNames(riid, names, count, locale, ids));
}
HRESULT ArrowAccessible::Invoke(DISPID member, REFIID riid, LCID locale, WORD flags,
                                DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                UINT* argument_error) {
  BRISEL_FORWARD(
      Invoke(member, riid, locale, flags, parameters, result, exception, argument_error));
}
HRESULT ArrowAccessible::get_accParent(IDispatch** parent) {
  BRISEL_FORWARD(get_accParent(parent));
}
HRESULT ArrowAccessible::get_accChildCount(LONG* count) {
  BRISEL_FORWARD(get_accChildCount(count));
}
HRESULT ArrowAccessible::get_accChild(VARIANT child, IDispatch** object) {
  BRISEL_FORWARD(get_accChild(child, object));
}

HRESULT ArrowAccessible::get_accName(VARIANT child, BSTR* name) {
  if (!is_self(child)) BRISEL_FORWARD(get_accName(child, name));
  return text_answer(com_, name_, name);
}

HRESULT ArrowAccessible::get_accValue(VARIANT child, BSTR* value) {
  if (!is_self(child)) BRISEL_FORWARD(get_accValue(child, value));
  return text_answer(com_, value_, value);
}

HRESULT ArrowAccessible::get_accDescription(VARIANT child, BSTR* description) {
  BRISEL_FORWARD(get_accDescription(child, description));
}
HRESULT ArrowAccessible::get_accRole(VARIANT child, VARIANT* role) {
  BRISEL_FORWARD(get_accRole(child, role));
}
HRESULT ArrowAccessible::get_accState(VARIANT child, VARIANT* state) {
  BRISEL_FORWARD(get_accState(child, state));
}
HRESULT ArrowAccessible::get_accHelp(VARIANT child, BSTR* help) {
  BRISEL_FORWARD(get_accHelp(child, help));
}
HRESULT ArrowAccessible::get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) {
  BRISEL_FORWARD(get_accHelpTopic(file, child, topic));
}
HRESULT ArrowAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
  BRISEL_FORWARD(get_accKeyboardShortcut(child, shortcut));
}
HRESULT ArrowAccessible::get_accFocus(VARIANT* child) {
  BRISEL_FORWARD(get_accFocus(child));
}
HRESULT ArrowAccessible::get_accSelection(VARIANT* children) {
  BRISEL_FORWARD(get_accSelection(children));
}
HRESULT ArrowAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  BRISEL_FORWARD(get_accDefaultAction(child, action));
}
HRESULT ArrowAccessible::accSelect(LONG flags, VARIANT child) {
  BRISEL_FORWARD(accSelect(flags, child));
}
HRESULT ArrowAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                     VARIANT child) {
  BRISEL_FORWARD(accLocation(left, top, width, height, child));
}
HRESULT ArrowAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
  BRISEL_FORWARD(accNavigate(direction, start, end));
}
HRESULT ArrowAccessible::accHitTest(LONG left, LONG top, VARIANT* child) {
  BRISEL_FORWARD(accHitTest(left, top, child));
}
HRESULT ArrowAccessible::accDoDefaultAction(VARIANT child) {
  BRISEL_FORWARD(accDoDefaultAction(child));
}
HRESULT ArrowAccessible::put_accName(VARIANT child, BSTR name) {
  BRISEL_FORWARD(put_accName(child, name));
}
HRESULT ArrowAccessible::put_accValue(VARIANT child, BSTR value) {
  BRISEL_FORWARD(put_accValue(child, value));
}

#undef BRISEL_FORWARD

}  // namespace brisel
