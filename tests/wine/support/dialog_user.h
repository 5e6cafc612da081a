// A scripted user of the module's modal dialogs. Each step waits until a dialog of the
// module with the given caption is open and ready for input (visible, enabled), then acts on
// it: reads controls, types, clicks, scrolls. A timer on the calling thread runs the script
// from inside the modal loops of the module's call. A step whose dialog does not come in
// time, or a dialog of the module that no step expects, ends the script: every dialog of the
// module is then closed, so the call returns and the test fails instead of hanging.
//
// Message boxes are left to the MessageBoxAnswerer, which answers them from their own loop.
// While several users live on a thread, only the newest one acts.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace brisel_wine {

inline constexpr char kConfigDialogCaption[] = "GPIB Using NI-488.2 -- Configuration";
inline constexpr char kBoardSelectCaption[] = "Select GPIB Board to Configure";

class DialogUser {
 public:
  using Action = std::function<void(HWND dialog)>;

  // step_timeout_ms: how long a step waits for its dialog; a dialog that no step expects is
  // closed after stray_timeout_ms.
  explicit DialogUser(DWORD step_timeout_ms = 15000, DWORD stray_timeout_ms = 1500);
  ~DialogUser();
  DialogUser(const DialogUser&) = delete;
  DialogUser& operator=(const DialogUser&) = delete;

  // Adds a step: wait for the module's dialog with this caption, then act on it. The action
  // may leave the dialog open (the next step finds it again) or close it.
  DialogUser& then(const std::string& caption, Action action);

  bool ok() const { return timer_ != 0; }
  // Every step ran and nothing went wrong.
  bool finished() const { return next_ == steps_.size() && problems_.empty(); }
  std::size_t steps_done() const { return next_; }
  // What went wrong, one line each, for a failure message.
  std::string report() const;

 private:
  struct Step {
    std::string caption;
    Action action;
  };

  static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD);
  void on_tick();
  void abort(const std::string& why);

  std::vector<Step> steps_;
  std::size_t next_ = 0;
  std::vector<std::string> problems_;
  DWORD step_timeout_ms_;
  DWORD stray_timeout_ms_;
  DWORD waiting_since_ = 0;
  bool acting_ = false;
  bool aborted_ = false;
  UINT_PTR timer_ = 0;
  DialogUser* outer_ = nullptr;
};

// The module's dialogs of this thread (class #32770 on the module's instance), visible ones
// only; by caption when one is given.
std::vector<HWND> module_dialogs(const std::string& caption = std::string());

// --- What a user does in an open dialog ---------------------------------------------

std::string window_text_of(HWND window);
std::string class_of(HWND window);
std::string control_text(HWND dialog, int id);
bool control_visible(HWND dialog, int id);
bool control_enabled(HWND dialog, int id);
int check_state(HWND dialog, int id);

// Replaces the text of an edit control (WM_SETTEXT, which notifies EN_CHANGE).
void type_text(HWND dialog, int id, const std::string& text);
// Presses a button (BM_CLICK). False, and nothing pressed, when the button is missing,
// hidden or disabled: a user could not press it either.
bool click(HWND dialog, int id);
// An arrow of a scroll bar control: SB_LINEUP or SB_LINEDOWN, as the bar sends it.
void scroll(HWND dialog, int bar_id, int code);
int scroll_position(HWND dialog, int bar_id);

// Makes the dialog the active window of this thread again, as a user's click on its caption
// does, so that its focus returns to the control that had it: the tests run side by side,
// and another program's window coming up takes the activation away.
void activate(HWND dialog);
// The id of the control that has the focus in the dialog once it is active; 0 when none of
// its controls has it.
int focused_id(HWND dialog);
// The selection of an edit control: first and one past the last character.
std::pair<int, int> edit_selection(HWND dialog, int id);

// A key pressed and released on the control with the focus of the active dialog, handed on
// as the dialog's modal loop hands it on: to the dialog manager (Tab, Enter, Escape, arrows),
// then to the control.
void press_key(HWND dialog, UINT key);
// A key as the system delivers it, without first making any window active: to the window
// that has the focus, through the dialog manager of its top-level window. False, and the key
// reaches nothing, when no window of this thread has the focus.
bool press_key_where_focused(UINT key);
// Characters typed on the control with the focus, the same way.
void type_keys(HWND dialog, const std::string& text);
// Presses Tab until the focus is back where it was (at most `most` times): the ids of the
// controls it visited, the first again last.
std::vector<int> tab_order(HWND dialog, std::size_t most = 32);

// A click of the left mouse button (or a double-click) at the middle of a control, sent to
// the window a click there reaches: a static without SS_NOTIFY lets it through to the
// dialog, as a disabled or hidden control does.
void mouse_click(HWND dialog, HWND control, bool double_click = false);
// The dialog's control that shows this text, or null.
HWND control_with_text(HWND dialog, const std::string& text);
// A double-click at the middle of a list item.
void double_click_list_item(HWND dialog, int id, int index);

std::vector<std::string> list_items(HWND dialog, int id);
int list_selection(HWND dialog, int id);
// Selects an item as a click does: the selection moves and the dialog hears LBN_SELCHANGE.
void select_list_item(HWND dialog, int id, int index);

// The pixels of a control's client area as it paints itself now (WM_PRINTCLIENT), row by
// row: two states of a control that look alike give equal pixels.
std::vector<DWORD> painted_pixels(HWND control);

struct ChildControl {
  int id;
  std::string class_name;
  std::string text;
  LONG style;
};
// The dialog's child windows in creation (template) order.
std::vector<ChildControl> child_controls(HWND dialog);

// The host's main window: the owner that the host hands to the module's dialogs.
class HostWindow {
 public:
  HostWindow();
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;
  HWND get() const { return window_; }

 private:
  HWND window_ = nullptr;
};

}  // namespace brisel_wine
