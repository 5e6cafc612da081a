/*
 * Plays queued steps into modal dialogs by polling from a thread timer, and holds the window
 * helpers that the steps call. The timer has no window, so its ticks come only while some loop on
 * the thread dispatches messages, in practice the modal loop of the dialog itself. A tick finds
 * the dialog, marks the step as running and calls its action, which works through sent messages
 * and so sees their effects on return. Ticks that arrive during an action only watch for a hang.
 * After the last step the ticks look for dialogs left open.
 */
#include "dialog_user.h"

#include <sstream>

namespace brisel_wine {
namespace {

constexpr UINT kTickMs = 20;
constexpr char kDialogClass[] = "#32770";

// A timer callback gets no user pointer, so it finds its object here. The live users of a thread
// form a stack linked through outer_.
thread_local DialogUser* t_user = nullptr;

HMODULE plugin_module() {
  return GetModuleHandleA("brisel32.dll");
}

struct DialogSearch {
  HMODULE module;
  const std::string* caption;
  std::vector<HWND> found;
};

BOOL CALLBACK collect_dialog(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<DialogSearch*>(data);
  // The instance check passes over #32770 windows that another module created, which have the same
  // class.
  if (IsWindowVisible(window) && class_of(window) == kDialogClass &&
      reinterpret_cast<HMODULE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)) == search->module &&
      (search->caption->empty() || window_text_of(window) == *search->caption)) {
    search->found.push_back(window);
  }
  return TRUE;
}

void close_module_dialogs() {
  // The list is complete before the first dialog is closed. EndDialog only marks a dialog as
  // ended; it is destroyed once control is back in its modal loop.
  for (HWND dialog : module_dialogs()) EndDialog(dialog, IDCANCEL);
}

std::string open_dialogs_text() {
  std::string text;
  for (HWND dialog : module_dialogs()) {
    text += (text.empty() ? "" : ", ") + ("\"" + window_text_of(dialog) + "\"");
    if (!IsWindowEnabled(dialog)) text += " (disabled)";
  }
  return text.empty() ? "none" : text;
}

}  // namespace

DialogUser::DialogUser(DWORD step_timeout_ms, DWORD stray_timeout_ms)
    : step_timeout_ms_(step_timeout_ms), stray_timeout_ms_(stray_timeout_ms) {
  outer_ = t_user;
  t_user = this;
  waiting_since_ = GetTickCount();
  // Without a window the id argument is ignored and the system picks one; 0 means failure, which
  // ok() reports. The user must be made on the thread that runs the dialogs.
  timer_ = SetTimer(nullptr, 0, kTickMs, tick);
}

// Users must be destroyed on their own thread and in reverse order of creation, or t_user would be
// set back to the wrong one.
DialogUser::~DialogUser() {
  if (timer_ != 0) KillTimer(nullptr, timer_);
  t_user = outer_;
}

DialogUser& DialogUser::then(const std::string& caption, Action action) {
  steps_.push_back({caption, std::move(action)});
  return *this;
}

std::string DialogUser::report() const {
  std::ostringstream out;
  out << "steps done: " << next_ << " of " << steps_.size();
  for (const std::string& problem : problems_) out << "\n  " << problem;
  return out.str();
}

void CALLBACK DialogUser::tick(HWND, UINT, UINT_PTR timer, DWORD) {
  // Only the newest user acts; an older one waits until it is gone.
  if (t_user != nullptr && t_user->timer_ == timer) t_user->on_tick();
}

// Final: no step runs after this, and the recorded problem keeps finished() false.
void DialogUser::abort(const std::string& why) {
  problems_.push_back(why);
  aborted_ = true;
  close_module_dialogs();
}

void DialogUser::on_tick() {
  // Unsigned subtraction survives the wrap of the tick count: from 0xFFFFFFF0 to 0x10 gives 32 ms.
  DWORD waited = GetTickCount() - waiting_since_;
  // An action that opens a modal loop lets ticks re-enter here. The flag keeps the next step from
  // starting inside the unfinished one.
  if (acting_) {
    // An action stuck in a nested loop (a box nobody answers): close everything.
    if (waited > step_timeout_ms_ && !aborted_) {
      // next_ was already advanced when the action began, so it is the running step's number
      // counted from 1. The message for a missing dialog has to add 1 itself.
      abort("step " + std::to_string(next_) + " did not return; open: " + open_dialogs_text());
      // A message box need not be on the module's instance, so module_dialogs() can miss it; the
      // active window finds it.
      HWND box = GetActiveWindow();
      if (box != nullptr && class_of(box) == kDialogClass) EndDialog(box, IDCANCEL);
    }
    return;
  }
  if (aborted_) {
    // Repeated on every tick, because the interrupted call may open further dialogs after the
    // first is cancelled.
    close_module_dialogs();
    return;
  }
  if (next_ < steps_.size()) {
    const Step& step = steps_[next_];
    for (HWND dialog : module_dialogs(step.caption)) {
      // The clock keeps running while the dialog is disabled, so a box left open over it still
      // ends the script.
      if (!IsWindowEnabled(dialog)) continue;  // a box of its own is open over it
      ++next_;
      acting_ = true;
      // Times the action itself; the reset after it gives the next step its full wait.
      waiting_since_ = GetTickCount();
      step.action(dialog);
      acting_ = false;
      waiting_since_ = GetTickCount();
      // One step per tick: the action may have closed dialogs, so the handles in this list can be
      // stale.
      return;
    }
    if (waited > step_timeout_ms_) {
      abort("step " + std::to_string(next_ + 1) + ": no dialog \"" + step.caption + "\" within " +
            std::to_string(step_timeout_ms_) + " ms; open: " + open_dialogs_text());
    }
    return;
  }
  // The script is done: a dialog still open and ready for input is one nobody expects.
  std::vector<HWND> open = module_dialogs();
  bool stray = false;
  for (HWND dialog : open) stray = stray || IsWindowEnabled(dialog);
  if (!stray) {
    // Restarted while no dialog is ready for input, so the stray timeout counts from about when
    // one appears, not from the last step.
    waiting_since_ = GetTickCount();
  } else if (waited > stray_timeout_ms_) {
    abort("a dialog that no step expects: " + open_dialogs_text());
  }
}

std::vector<HWND> module_dialogs(const std::string& caption) {
  DialogSearch search{plugin_module(), &caption, {}};
  // With a null module the search would match dialogs whose instance is null.
  if (search.module == nullptr) return {};
  EnumThreadWindows(GetCurrentThreadId(), collect_dialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string window_text_of(HWND window) {
  int length = GetWindowTextLengthA(window);
  // One extra character for the terminator: "GPIB" has length 4, needs a buffer of 5 and is cut
  // back to the 4 copied.
  std::string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
  int copied = GetWindowTextA(window, &text[0], length + 1);
  text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return text;
}

std::string class_of(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

std::string control_text(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  return control == nullptr ? std::string("(no control)") : window_text_of(control);
}

bool control_visible(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  // Reads the control's own style bit; IsWindowVisible would also be false whenever a parent is
  // hidden.
  return control != nullptr && (GetWindowLongA(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

bool control_enabled(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  return control != nullptr && IsWindowEnabled(control);
}

int check_state(HWND dialog, int id) {
  return static_cast<int>(IsDlgButtonChecked(dialog, id));
}

void type_text(HWND dialog, int id, const std::string& text) {
  SendDlgItemMessageA(dialog, id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

bool click(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  if (button == nullptr || !IsWindowVisible(button) || !IsWindowEnabled(button)) return false;
  // Returns only when the button's handler does. If that opens another modal dialog, this user's
  // later steps are held back meanwhile; a second DialogUser made inside the action can drive it.
  SendMessageA(button, BM_CLICK, 0, 0);
  return true;
}

void scroll(HWND dialog, int bar_id, int code) {
  // Only notifies the dialog. The bar moves if the dialog's handler sets a new position.
  SendMessageA(dialog, WM_VSCROLL, MAKEWPARAM(code, 0),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, bar_id)));
}

int scroll_position(HWND dialog, int bar_id) {
  HWND bar = GetDlgItem(dialog, bar_id);
  return bar == nullptr ? -1 : GetScrollPos(bar, SB_CTL);
}

void activate(HWND dialog) {
  if (GetActiveWindow() != dialog && IsWindowEnabled(dialog)) SetActiveWindow(dialog);
}

int focused_id(HWND dialog) {
  activate(dialog);
  HWND focus = GetFocus();
  if (focus == nullptr || !IsChild(dialog, focus)) return 0;
  // Ids are 16 bits wide in templates; the cast turns 65535 back into the -1 of a static.
  return static_cast<short>(GetDlgCtrlID(focus));
}

std::pair<int, int> edit_selection(HWND dialog, int id) {
  DWORD start = 0;
  DWORD end = 0;
  // The two 32-bit outputs are used because the packed return value has only 16 bits for each end.
  SendDlgItemMessageA(dialog, id, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                      reinterpret_cast<LPARAM>(&end));
  return {static_cast<int>(start), static_cast<int>(end)};
}

namespace {

// One message of the keyboard through the dialog's modal loop.
void hand_on(HWND dialog, UINT message, WPARAM key, LPARAM flags) {
  // Looked up for each message, since a key-down can move the focus before its key-up.
  HWND focus = GetFocus();
  MSG msg = {};
  msg.hwnd = focus != nullptr ? focus : dialog;
  msg.message = message;
  msg.wParam = key;
  msg.lParam = flags;
  msg.time = GetTickCount();
  GetCursorPos(&msg.pt);
  if (!IsDialogMessageA(dialog, &msg)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

constexpr LPARAM kKeyDown = 1;         // repeat count 1
constexpr LPARAM kKeyUp = 0xC0000001;  // released, previously down

}  // namespace

void press_key(HWND dialog, UINT key) {
  activate(dialog);
  hand_on(dialog, WM_KEYDOWN, key, kKeyDown);
  // Enter or Escape may have destroyed the dialog on key-down.
  if (IsWindow(dialog)) hand_on(dialog, WM_KEYUP, key, kKeyUp);
}

bool press_key_where_focused(UINT key) {
  HWND focus = GetFocus();
  if (focus == nullptr) return false;
  HWND root = GetAncestor(focus, GA_ROOT);
  hand_on(root, WM_KEYDOWN, key, kKeyDown);
  if (IsWindow(root)) hand_on(root, WM_KEYUP, key, kKeyUp);
  return true;
}

void type_keys(HWND dialog, const std::string& text) {
  activate(dialog);
  // WM_CHAR goes in directly; one made by TranslateMessage is only posted and arrives later. The
  // cast keeps byte 0xE9 from being sign-extended to 0xFFFFFFE9.
  for (char c : text) hand_on(dialog, WM_CHAR, static_cast<unsigned char>(c), kKeyDown);
}

std::vector<int> tab_order(HWND dialog, std::size_t most) {
  std::vector<int> visited;
  const int start = focused_id(dialog);
  for (std::size_t step = 0; step < most; ++step) {
    press_key(dialog, VK_TAB);
    visited.push_back(focused_id(dialog));
    // Starting on 10 among 10, 11 and 12 gives 11, 12, 10. A result of full length that does not
    // end in the start id means the focus never came back.
    if (visited.back() == start) break;
  }
  return visited;
}

void mouse_click(HWND dialog, HWND control, bool double_click) {
  RECT rect = {};
  GetWindowRect(control, &rect);
  const POINT screen = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  POINT in_dialog = screen;
  ScreenToClient(dialog, &in_dialog);
  // Yields the dialog itself where no visible, enabled child lies under the point, and null
  // outside the dialog.
  HWND target = ChildWindowFromPointEx(dialog, in_dialog, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED);
  if (target == nullptr) target = dialog;
  if (target != dialog &&
      SendMessageA(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) == HTTRANSPARENT) {
    target = dialog;
  }
  POINT client = screen;
  ScreenToClient(target, &client);
  const LPARAM at = MAKELPARAM(client.x, client.y);
  // The second press of a double-click is a double-click message only for the classes that
  // ask for it.
  const bool double_clicks = (GetClassLongA(target, GCL_STYLE) & CS_DBLCLKS) != 0;
  SendMessageA(target, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(target, WM_LBUTTONUP, 0, at);
  // The first click may have destroyed the target.
  if (double_click && IsWindow(target)) {
    SendMessageA(target, double_clicks ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, at);
    if (IsWindow(target)) SendMessageA(target, WM_LBUTTONUP, 0, at);
  }
}

HWND control_with_text(HWND dialog, const std::string& text) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (window_text_of(child) == text) return child;
  }
  return nullptr;
}

void double_click_list_item(HWND dialog, int id, int index) {
  HWND list = GetDlgItem(dialog, id);
  RECT item = {};
  // The rectangle is in the list's client coordinates, so the item should be scrolled into view.
  SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
  SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(list, WM_LBUTTONUP, 0, at);
  SendMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  if (IsWindow(list)) SendMessageA(list, WM_LBUTTONUP, 0, at);
}

std::vector<std::string> list_items(HWND dialog, int id) {
  std::vector<std::string> items;
  LRESULT count = SendDlgItemMessageA(dialog, id, LB_GETCOUNT, 0, 0);
  for (LRESULT index = 0; index < count; ++index) {
    // An error result is negative and is treated as length 0.
    LRESULT length = SendDlgItemMessageA(dialog, id, LB_GETTEXTLEN, index, 0);
    std::string item(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    SendDlgItemMessageA(dialog, id, LB_GETTEXT, index, reinterpret_cast<LPARAM>(&item[0]));
    item.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    items.push_back(item);
  }
  return items;
}

int list_selection(HWND dialog, int id) {
  return static_cast<int>(SendDlgItemMessageA(dialog, id, LB_GETCURSEL, 0, 0));
}

void select_list_item(HWND dialog, int id, int index) {
  HWND list = GetDlgItem(dialog, id);
  SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  // LB_SETCURSEL sends no notification of its own, so the dialog is told by hand.
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

std::vector<DWORD> painted_pixels(HWND control) {
  RECT client = {};
  GetClientRect(control, &client);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = client.right;
  // A negative height makes the bitmap top-down, so the first pixel is the top left one. At 32
  // bits a row has no padding: 200 by 50 gives exactly 10000 values.
  info.bmiHeader.biHeight = -client.bottom;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC screen = GetDC(control);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  SendMessageA(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory),
               PRF_CLIENT | PRF_ERASEBKGND);
  // GDI may batch drawing, so it must be flushed before the bits are read directly.
  GdiFlush();
  const auto* pixels = static_cast<const DWORD*>(bits);
  std::vector<DWORD> copy(pixels, pixels + client.right * client.bottom);
  // The pixels are copied by now, as deleting the bitmap frees them. It must first be deselected
  // from the memory context.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(control, screen);
  return copy;
}

std::vector<ChildControl> child_controls(HWND dialog) {
  std::vector<ChildControl> controls;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    controls.push_back({static_cast<int>(static_cast<short>(GetDlgCtrlID(child))), class_of(child),
                        window_text_of(child), GetWindowLongA(child, GWL_STYLE)});
  }
  return controls;
}

HostWindow::HostWindow() {
  // STATIC is a system class, so nothing has to be registered. Without WS_VISIBLE the window stays
  // hidden but can still own dialogs.
  window_ =
      CreateWindowExA(0, "STATIC", "Tessera", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                      400, 300, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

HostWindow::~HostWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
}

}  // namespace brisel_wine
