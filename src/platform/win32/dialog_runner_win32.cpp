// Modal dialogs from the module's own templates: the dialog procedure routes the messages
// the dialog classes handle, places the dialog over its owner, answers the colour messages
// with the module's colours (the system's own under a high-contrast scheme) and paints the
// focus cue of its paired arrows.
#include <windows.h>

#include "contract/module_context.h"
#include "contract/module_state.h"
#include "platform/win32/dialog_win32.h"
#include "platform/win32/message_pointer_win32.h"

namespace brisel {

namespace {

struct DialogSession {
  DialogClient& client;
  const DialogColours& colours;
  HBRUSH background = nullptr;
  Win32DialogView* view = nullptr;
  bool shown = false;
};

// Posted when the dialog first is on screen, so that what it shows over itself comes after.
constexpr UINT kShownMessage = WM_APP + 0x0B32;

// The module this code belongs to, for calls made outside any module call.
HINSTANCE own_module() {
  HMODULE module = nullptr;
  GetModuleHandleExA(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCSTR>(&own_module), &module);
  return module;
}

HINSTANCE resource_instance() {
  ModuleState* state = current_module_state();
  if (state != nullptr && state->instance != nullptr) {
    return static_cast<HINSTANCE>(state->instance);
  }
  return own_module();
}

// Where the user looks: centred on the owner, or on the work area when the owner is
// minimised, hidden or absent; always whole inside the work area of the owner's monitor.
// The templates say 0,0, which is the owner's top-left corner.
void place_over_owner(HWND dialog) {
  RECT own = {};
  if (!GetWindowRect(dialog, &own)) return;
  const LONG width = own.right - own.left;
  const LONG height = own.bottom - own.top;
  HWND owner = GetWindow(dialog, GW_OWNER);
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  // A minimised window's monitor is the one of its restored place.
  if (!GetMonitorInfoA(
          MonitorFromWindow(owner != nullptr ? owner : dialog, MONITOR_DEFAULTTOPRIMARY),
          &monitor)) {
    return;
  }
  const RECT& work = monitor.rcWork;
  RECT around = work;
  if (owner != nullptr && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &around);
  LONG left = around.left + ((around.right - around.left) - width) / 2;
  LONG top = around.top + ((around.bottom - around.top) - height) / 2;
  // Inside the work area; a dialog larger than it keeps its top-left corner (and its caption)
  // on screen.
  if (left + width > work.right) left = work.right - width;
  if (top + height > work.bottom) top = work.bottom - height;
  if (left < work.left) left = work.left;
  if (top < work.top) top = work.top;
  SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A high-contrast scheme is on: the dialogs then keep the system's colours, which the user
// chose to read by.
bool high_contrast() {
  HIGHCONTRASTA scheme = {};
  scheme.cbSize = sizeof scheme;
  return SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof scheme, &scheme, 0) != FALSE &&
         (scheme.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

// FALSE leaves the answer to the default dialog procedure, which gives the system's colours.
INT_PTR colour_answer(DialogSession& session, HDC device) {
  if (!session.colours.set || session.background == nullptr) return FALSE;
  if (high_contrast()) return FALSE;
  SetTextColor(device, static_cast<COLORREF>(session.colours.text));
  SetBkColor(device, static_cast<COLORREF>(session.colours.background));
  return reinterpret_cast<INT_PTR>(session.background);
}

// The focus cue is drawn in the colour of the dialog's own text, against its background.
COLORREF cue_colour(const DialogSession& session) {
  if (session.colours.set && session.background != nullptr && !high_contrast()) {
    return static_cast<COLORREF>(session.colours.text);
  }
  return GetSysColor(COLOR_WINDOWTEXT);
}

INT_PTR CALLBACK dialog_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    auto* session = message_pointer<DialogSession*>(lparam);
    SetWindowLongPtrA(window, DWLP_USER, lparam);
    session->view = new Win32DialogView(window);
    place_over_owner(window);
    return session->client.on_init_dialog(*session->view) != 0 ? TRUE : FALSE;
  }
  auto* session = message_pointer<DialogSession*>(GetWindowLongPtrA(window, DWLP_USER));
  if (session == nullptr || session->view == nullptr) return FALSE;  // before WM_INITDIALOG

  switch (message) {
    case WM_COMMAND: {
      // Ids are 16 bits; the unnamed statics' -1 arrives as 0xFFFF.
      int control = static_cast<short>(LOWORD(wparam));
      int notification = static_cast<short>(HIWORD(wparam));  // LBN_ERRSPACE is -2
      return session->client.on_command(control, notification) ? TRUE : FALSE;
    }
    case WM_VSCROLL: {
      HWND bar = message_pointer<HWND>(lparam);
      if (bar == nullptr) return FALSE;  // the dialog's own scroll bar, not a control
      int code = LOWORD(wparam);
      return session->client.on_vscroll(code, GetDlgCtrlID(bar)) ? TRUE : FALSE;
    }
    // The dialog, its labels, buttons and read-only fields take the module's colours;
    // fields the user types into and lists keep the system's, so they read as editable.
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      return colour_answer(*session, message_pointer<HDC>(static_cast<LONG_PTR>(wparam)));
    case WM_WINDOWPOSCHANGED:
      // A modal dialog is shown only once its modal loop runs, after WM_INITDIALOG.
      if (!session->shown && (message_pointer<WINDOWPOS*>(lparam)->flags & SWP_SHOWWINDOW)) {
        session->shown = true;
        PostMessageA(window, kShownMessage, 0, 0);
      }
      return FALSE;
    case kShownMessage:
      session->client.on_shown();
      return TRUE;
    case WM_PAINT:
      return session->view->arrow_pairs().paint(cue_colour(*session)) ? TRUE : FALSE;
    case WM_UPDATEUISTATE:
      session->view->arrow_pairs().redraw_cues();
      return FALSE;
    case WM_DESTROY:
      // While the controls still exist: nothing handed out for them outlives the dialog.
      session->view->arrow_pairs().release();
      return FALSE;
    case WM_NCDESTROY:
      SetWindowLongPtrA(window, DWLP_USER, 0);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

int Win32DialogRunner::run_modal(int template_id, WindowHandle parent, const DialogColours& colours,
                                 DialogClient& dialog) {
  DialogSession session{dialog, colours};
  if (colours.set) session.background = CreateSolidBrush(static_cast<COLORREF>(colours.background));
  INT_PTR result = DialogBoxParamA(resource_instance(), MAKEINTRESOURCEA(template_id), parent,
                                   &dialog_procedure, reinterpret_cast<LPARAM>(&session));
  delete session.view;
  if (session.background != nullptr) DeleteObject(session.background);
  return static_cast<int>(result);
}

}  // namespace brisel
