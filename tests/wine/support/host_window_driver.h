// A user of tessera-host's main window, which runs in a child process: finds its windows,
// reads its lists (list views read through memory in the child), presses keys and buttons,
// answers the message boxes and the plug-in's dialogs it opens.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace brisel_wine {

// A program running beside the test while the test drives its windows; its output is
// collected meanwhile. Ended by force when still running at destruction.
class RunningProgram {
 public:
  RunningProgram(const std::string& program, const std::vector<std::string>& arguments);
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  bool started() const { return process_ != nullptr; }
  DWORD process_id() const { return process_id_; }
  // Waits for the end; false on timeout. The exit code goes to exit_code.
  bool wait(DWORD timeout_ms, DWORD& exit_code);
  std::string output() const;

 private:
  HANDLE process_ = nullptr;
  DWORD process_id_ = 0;
  HANDLE read_end_ = nullptr;
  std::thread reader_;
  mutable std::mutex mutex_;
  std::string output_;
};

// Polls until the condition holds; false when it did not within timeout_ms.
bool wait_until(const std::function<bool()>& condition, DWORD timeout_ms = 15000);

// The visible top-level window of the process with this caption (exactly, or ending with
// the rest when it starts with "*"), enabled unless any is asked for; null when none is.
HWND top_window_of(DWORD process_id, const std::string& caption, bool enabled_only = true);
// The same, waited for.
HWND wait_for_window(DWORD process_id, const std::string& caption, DWORD timeout_ms = 15000);

// Texts through WM_GETTEXT, which crosses processes.
std::string text_of(HWND window);
std::string item_text(HWND dialog, int id);

// The cells of every row of a list view in another process.
std::vector<std::vector<std::string>> list_view_rows(HWND list);
int list_view_selection(HWND list);

// A key as the user presses it in a control of another process: WM_KEYDOWN and WM_KEYUP,
// posted.
void post_key(HWND control, WPARAM virtual_key);
// The control that has the keyboard focus on the thread of this window (another process's
// too); null when none has.
HWND focus_of(HWND window);
// A key pressed where the focus is on the window's thread; false, and nothing pressed, when
// no window there has the focus.
bool press_key_at_focus(HWND window, WPARAM virtual_key);
// Alt and a letter: the mnemonic of a button or label.
void press_alt(HWND control, char letter);
// A double click on a list view's row.
void double_click_row(HWND list, int row);
// A click on a button of a dialog or message box: what the button sends its parent.
void click_button(HWND dialog, int id);
// A click on a button as the mouse makes it; false, and nothing pressed, when the button
// is missing, hidden or disabled.
bool press_button(HWND button);
// Replaces an edit control's text (WM_SETTEXT, which notifies EN_CHANGE).
void set_item_text(HWND dialog, int id, const std::string& text);

}  // namespace brisel_wine
