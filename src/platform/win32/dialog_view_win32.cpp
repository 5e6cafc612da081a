#include <string>

#include "platform/win32/dialog_win32.h"

namespace brisel {

void Win32DialogView::set_text(int id, const char* text) {
  SetDlgItemTextA(window_, id, text);
  arrow_pairs_.field_changed(id);
}

std::string Win32DialogView::text(int id) {
  HWND control = item(id);
  if (control == nullptr) return std::string();
  int length = GetWindowTextLengthA(control);
  if (length <= 0) return std::string();
  // The extra character is room for the NUL that GetWindowTextA writes: "GPIB0" has length 5,
  // takes a buffer of 6, and is cut back to the 5 characters copied.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  int copied = GetWindowTextA(control, &text[0], length + 1);
  text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  return text;
}

int Win32DialogView::line_length(int id) {
  return static_cast<int>(send(id, EM_LINELENGTH, static_cast<WPARAM>(-1), 0));
}

void Win32DialogView::limit_text(int id, int limit) {
  // The limit holds for what the user types or pastes; set_text can still store a longer text.
  send(id, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
}

void Win32DialogView::set_check(int id, int state) {
  CheckDlgButton(window_, id, static_cast<UINT>(state));
}

int Win32DialogView::check(int id) {
  return static_cast<int>(IsDlgButtonChecked(window_, id));
}

void Win32DialogView::enable(int id, bool enabled) {
  if (HWND control = item(id)) EnableWindow(control, enabled ? TRUE : FALSE);
}

void Win32DialogView::show(int id, int command) {
  if (HWND control = item(id)) ShowWindow(control, command);
}

void Win32DialogView::focus(int id) {
  // The dialog manager's own way, so that the default button follows the focus.
  if (HWND control = item(id)) {
    // TRUE says that wparam is the handle of the control to focus; with FALSE it would be read as
    // a direction, next or previous.
    SendMessageA(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
  }
}

void Win32DialogView::set_scroll_range(int id, int minimum, int maximum, bool redraw) {
  if (HWND bar = item(id)) SetScrollRange(bar, SB_CTL, minimum, maximum, redraw ? TRUE : FALSE);
}

void Win32DialogView::set_scroll_position(int id, int position, bool redraw) {
  if (HWND bar = item(id)) SetScrollPos(bar, SB_CTL, position, redraw ? TRUE : FALSE);
}

int Win32DialogView::scroll_position(int id) {
  HWND bar = item(id);
  return bar == nullptr ? 0 : GetScrollPos(bar, SB_CTL);
}

void Win32DialogView::pair_arrows(int arrows, int field, const char* name) {
  arrow_pairs_.add(arrows, field, name);
}

int Win32DialogView::list_add_string(int id, const char* text) {
  // In a sorted list box the answered index is where the text was placed, which need not be the
  // end.
  return static_cast<int>(send(id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

int Win32DialogView::list_selection(int id) {
  return static_cast<int>(send(id, LB_GETCURSEL, 0, 0));
}

void Win32DialogView::list_set_selection(int id, int index) {
  // Index -1 removes the selection. The message sends no LBN_SELCHANGE, so the client's on_command
  // isn't called for it.
  send(id, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::string Win32DialogView::list_text(int id, int index) {
  LRESULT length = send(id, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  // An index outside the list answers LB_ERR, so passing on the -1 of list_selection gives an
  // empty text.
  if (length == LB_ERR || length <= 0) return std::string();
  std::string text(static_cast<size_t>(length) + 1, '\0');
  LRESULT copied =
      send(id, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]));
  text.resize(copied == LB_ERR ? 0 : static_cast<size_t>(copied));
  return text;
}

int Win32DialogView::list_select_string(int id, const char* prefix) {
  // Starting at -1 searches the whole list from the top.
  return static_cast<int>(
      send(id, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(prefix)));
}

int Win32DialogView::message_box(const char* text, const char* caption, unsigned style) {
  return MessageBoxA(window_, text, caption, style);
}

void Win32DialogView::end_dialog(int result) {
  EndDialog(window_, result);
}

}  // namespace brisel
