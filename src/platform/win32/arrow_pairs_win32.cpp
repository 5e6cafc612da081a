#include "platform/win32/arrow_pairs_win32.h"

// The accessibility header's GUIDs (the annotation service and its properties) are defined
// in this file: <initguid.h> comes before <oleacc.h>.
#include <initguid.h>
#include <oleacc.h>
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "platform/win32/arrow_accessible_win32.h"
#include "platform/win32/message_pointer_win32.h"

namespace brisel {

namespace {

const MSAAPROPID kAnnotatedProperties[] = {PROPID_ACC_NAME, PROPID_ACC_VALUE};

// A text of the system code page in a buffer of size characters, cut to fit; the rest of
// the buffer is zero, so that two buffers holding one text are equal byte for byte.
template <std::size_t size>
void set_wide(wchar_t (&wide)[size], const char* text) {
  std::memset(wide, 0, sizeof wide);
  MultiByteToWideChar(CP_ACP, 0, text, -1, wide, static_cast<int>(size) - 1);
}

template <std::size_t size>
void set_wide_from_window(wchar_t (&wide)[size], HWND window) {
  char text[size] = {};
  GetWindowTextA(window, text, static_cast<int>(size));
  set_wide(wide, text);
}

}  // namespace

ArrowPairs::~ArrowPairs() {
  if (!released_) release();
  if (com_initialised_) com_.co_uninitialize();
  com_initialised_ = false;
  com_.unload();
}

void ArrowPairs::add(int arrows_id, int field_id, const char* name) {
  HWND arrows = GetDlgItem(dialog_, arrows_id);
  HWND field = GetDlgItem(dialog_, field_id);
  if (arrows == nullptr || field == nullptr || count_ == pairs_.size() || released_) return;
  if (!accessibility_started_) start_accessibility();

  Pair& pair = pairs_[count_++];
  pair.owner = this;
  pair.arrows = arrows;
  pair.field = field;
  set_wide(pair.name, name);
  set_wide_from_window(pair.value, field);
  if (annotations_ != nullptr) {
    pair.annotated = SUCCEEDED(annotations_->SetHwndPropStr(
        arrows, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME, pair.name));
    if (pair.annotated) annotate_value(pair);
  }
  SetWindowLongPtrA(arrows, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&pair));
  pair.original = message_pointer<WNDPROC>(
      SetWindowLongPtrA(arrows, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&arrows_procedure)));
}

void ArrowPairs::field_changed(int field_id) {
  HWND field = GetDlgItem(dialog_, field_id);
  if (field == nullptr || released_) return;
  for (std::size_t index = 0; index < count_; ++index) {
    Pair& pair = pairs_[index];
    if (pair.field != field) continue;
    wchar_t value[sizeof pair.value / sizeof pair.value[0]] = {};
    set_wide_from_window(value, field);
    if (std::memcmp(value, pair.value, sizeof value) == 0) return;
    std::memcpy(pair.value, value, sizeof value);
    if (pair.annotated) annotate_value(pair);
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, pair.arrows, OBJID_CLIENT, CHILDID_SELF);
    return;
  }
}

void ArrowPairs::start_accessibility() {
  accessibility_started_ = true;
  if (!com_.load()) return;
  // A thread of the host without COM gets it for the dialog's time only; one in the
  // multithreaded apartment keeps it as it is.
  const HRESULT initialised = com_.co_initialize_ex(nullptr, COINIT_APARTMENTTHREADED);
  com_initialised_ = SUCCEEDED(initialised);
  single_threaded_apartment_ = SUCCEEDED(initialised);
  if (FAILED(initialised) && initialised != RPC_E_CHANGED_MODE) return;
  if (FAILED(com_.co_create_instance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IAccPropServices,
                                     reinterpret_cast<void**>(&annotations_)))) {
    annotations_ = nullptr;
  }
}

void ArrowPairs::annotate_value(Pair& pair) {
  if (FAILED(annotations_->SetHwndPropStr(pair.arrows, static_cast<DWORD>(OBJID_CLIENT),
                                          CHILDID_SELF, PROPID_ACC_VALUE, pair.value))) {
    // A name without its value would be half the answer: the arrows answer both themselves.
    annotations_->ClearHwndProps(pair.arrows, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                 kAnnotatedProperties, 2);
    pair.annotated = false;
  }
}

LRESULT ArrowPairs::answer_object(Pair& pair, WPARAM wparam) {
  // Only a client on another thread gets the object, and so only through a proxy of the
  // system's, which release() cuts off; this thread's own callers get the standard object.
  if (pair.annotated || released_ || !single_threaded_apartment_) return 0;
  if ((InSendMessageEx(nullptr) & ISMEX_SEND) == 0) return 0;
  if (pair.object == nullptr) {
    pair.object = ArrowAccessible::create(com_, pair.arrows, pair.name, pair.value);
    if (pair.object == nullptr) return 0;
  }
  const LRESULT answer =
      com_.lresult_from_object(IID_IAccessible, wparam, static_cast<IAccessible*>(pair.object));
  return answer > 0 ? answer : 0;
}

LRESULT CALLBACK ArrowPairs::arrows_procedure(HWND window, UINT message, WPARAM wparam,
                                              LPARAM lparam) {
  auto* pair = message_pointer<Pair*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (pair == nullptr || pair->original == nullptr) {
    return DefWindowProcA(window, message, wparam, lparam);
  }
  switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      const LRESULT result = CallWindowProcA(pair->original, window, message, wparam, lparam);
      pair->owner->redraw_cue(*pair);
      return result;
    }
    case WM_GETOBJECT:
      if (static_cast<DWORD>(lparam) == static_cast<DWORD>(OBJID_CLIENT)) {
        const LRESULT answer = pair->owner->answer_object(*pair, wparam);
        if (answer != 0) return answer;
      }
      break;
    default:
      break;
  }
  return CallWindowProcA(pair->original, window, message, wparam, lparam);
}

// One pixel at 96 DPI (base units 6 by 13), two from 144 DPI on: with the dialog's font.
LONG ArrowPairs::cue_thickness() const {
  RECT units = {0, 0, 4, 8};
  MapDialogRect(dialog_, &units);
  return std::max<LONG>(1, (units.bottom + 6) / 13);
}

// Around the field and its arrows, a gap away from both; the templates leave that room
// beside and between the rows.
RECT ArrowPairs::cue_rect(const Pair& pair) const {
  RECT field = {};
  RECT arrows = {};
  GetWindowRect(pair.field, &field);
  GetWindowRect(pair.arrows, &arrows);
  RECT around = {std::min(field.left, arrows.left), std::min(field.top, arrows.top),
                 std::max(field.right, arrows.right), std::max(field.bottom, arrows.bottom)};
  MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&around), 2);
  const LONG reach = 2 * cue_thickness() + 1;
  around.left -= reach;
  around.top -= reach;
  around.right += reach;
  around.bottom += reach;
  return around;
}

void ArrowPairs::redraw_cue(const Pair& pair) {
  if (released_ || !IsWindow(dialog_)) return;
  // Only the frame's band, which no control covers: the fields and arrows keep their pixels.
  const RECT outer = cue_rect(pair);
  const LONG thickness = cue_thickness();
  const RECT strips[] = {
      {outer.left, outer.top, outer.right, outer.top + thickness},
      {outer.left, outer.bottom - thickness, outer.right, outer.bottom},
      {outer.left, outer.top, outer.left + thickness, outer.bottom},
      {outer.right - thickness, outer.top, outer.right, outer.bottom},
  };
  for (const RECT& strip : strips) InvalidateRect(dialog_, &strip, TRUE);
}

void ArrowPairs::redraw_cues() {
  for (std::size_t index = 0; index < count_; ++index) redraw_cue(pairs_[index]);
}

ArrowPairs::Pair* ArrowPairs::focused_pair() {
  HWND focus = GetFocus();
  for (std::size_t index = 0; index < count_; ++index) {
    if (pairs_[index].arrows == focus) return &pairs_[index];
  }
  return nullptr;
}

bool ArrowPairs::paint(COLORREF colour) {
  if (count_ == 0 || released_) return false;
  PAINTSTRUCT paint = {};
  HDC device = BeginPaint(dialog_, &paint);
  const Pair* pair = focused_pair();
  // The cue follows the dialog's UI state as every control's focus rectangle does: hidden
  // until the keyboard is used, when the system hides them.
  const bool cues_hidden = (SendMessageA(dialog_, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) != 0;
  if (device != nullptr && pair != nullptr && !cues_hidden) {
    RECT frame = cue_rect(*pair);
    const LONG thickness = cue_thickness();
    HBRUSH brush = CreateSolidBrush(colour);
    if (brush != nullptr) {
      for (LONG line = 0; line < thickness; ++line) {
        FrameRect(device, &frame, brush);
        InflateRect(&frame, -1, -1);
      }
      DeleteObject(brush);
    }
  }
  EndPaint(dialog_, &paint);
  return true;
}

void ArrowPairs::release() {
  released_ = true;
  for (std::size_t index = 0; index < count_; ++index) {
    Pair& pair = pairs_[index];
    if (pair.annotated && annotations_ != nullptr) {
      annotations_->ClearHwndProps(pair.arrows, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                   kAnnotatedProperties, 2);
      pair.annotated = false;
    }
    if (pair.object != nullptr) {
      pair.object->detach();
      pair.object->Release();
      pair.object = nullptr;
    }
    if (!IsWindow(pair.arrows)) continue;
    if (GetWindowLongPtrA(pair.arrows, GWLP_WNDPROC) ==
        reinterpret_cast<LONG_PTR>(&arrows_procedure)) {
      SetWindowLongPtrA(pair.arrows, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pair.original));
    }
    // Whatever else now comes before the arrows' procedure, it no longer reaches this pair.
    SetWindowLongPtrA(pair.arrows, GWLP_USERDATA, 0);
  }
  if (annotations_ != nullptr) annotations_->Release();
  annotations_ = nullptr;
}

}  // namespace brisel
