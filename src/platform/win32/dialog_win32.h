// The Windows side of the dialog seam: dialogs from the module's own templates, run with
// DialogBoxParamA, and the view over a dialog window.
#pragma once

#include <windows.h>

#include "platform/dialog_view.h"
#include "platform/win32/arrow_pairs_win32.h"

namespace brisel {

class Win32DialogView final : public DialogView {
 public:
  explicit Win32DialogView(HWND window) : window_(window), arrow_pairs_(window) {}

  WindowHandle window() override { return window_; }
  void set_text(int id, const char* text) override;
  std::string text(int id) override;
  int line_length(int id) override;
  void limit_text(int id, int limit) override;
  void set_check(int id, int state) override;
  int check(int id) override;
  void enable(int id, bool enabled) override;
  void show(int id, int command) override;
  void focus(int id) override;
  void set_scroll_range(int id, int minimum, int maximum, bool redraw) override;
  void set_scroll_position(int id, int position, bool redraw) override;
  int scroll_position(int id) override;
  void pair_arrows(int arrows, int field, const char* name) override;
  int list_add_string(int id, const char* text) override;
  int list_selection(int id) override;
  void list_set_selection(int id, int index) override;
  std::string list_text(int id, int index) override;
  int list_select_string(int id, const char* prefix) override;
  int message_box(const char* text, const char* caption, unsigned style) override;
  void end_dialog(int result) override;

  ArrowPairs& arrow_pairs() { return arrow_pairs_; }

 private:
  // Null when the dialog has no control with this id, which callers test before using the handle.
  HWND item(int id) const { return GetDlgItem(window_, id); }
  LRESULT send(int id, UINT message, WPARAM wparam, LPARAM lparam) const {
    return SendDlgItemMessageA(window_, id, message, wparam, lparam);
  }

  HWND window_;
  ArrowPairs arrow_pairs_;
};

// Holds no state of its own; what a running dialog needs lives in a session on run_modal's stack.
class Win32DialogRunner final : public DialogRunner {
 public:
  // Blocks until the dialog ends. The colours and the client are held by reference meanwhile, so
  // both must outlive the call. A -1 from DialogBoxParamA comes back unchanged as kDialogFailed.
  int run_modal(int template_id, WindowHandle parent, const DialogColours& colours,
                DialogClient& dialog) override;
};

}  // namespace brisel
