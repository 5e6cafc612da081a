// Dialog seam: the controls of one open dialog by id, and running a dialog modally.
// Dialog logic reads and writes controls only through DialogView, so the same dialog
// classes run on real windows and on an in-memory view.
#pragma once

#include <cstdint>
#include <string>

#include "contract/binary_interface.h"

namespace brisel {

// The colours a dialog is drawn in; unset, the system's.
struct DialogColours {
  bool set = false;
  uint32_t background = 0;  // 0x00BBGGRR, as a Windows COLORREF
  uint32_t text = 0;
};

// Dialog results and command codes, with the values of the Windows API.
enum : int {
  kIdOk = 1,
  kIdCancel = 2,
  kDialogFailed = -1,  // the dialog could not be created
};

enum : int {
  kBnClicked = 0,
  kStnClicked = 0,  // a static with SS_NOTIFY was clicked
  kStnDblClk = 1,   // ... double-clicked: the second click of the pair
  kEnChange = 0x0300,
  kLbnSelChange = 1,
  kLbnDblClk = 2,
  kLbnErrSpace = -2,
};

// The id of every unnamed static of a template.
enum : int { kIdStatic = -1 };

// Scroll codes of WM_VSCROLL.
enum : int {
  kSbLineUp = 0,
  kSbLineDown = 1,
  kSbPageUp = 2,
  kSbPageDown = 3,
  kSbThumbPosition = 4,
  kSbThumbTrack = 5,
  kSbTop = 6,
  kSbBottom = 7,
  kSbEndScroll = 8,
};

// ShowWindow commands.
enum : int { kSwHide = 0, kSwShowNormal = 1, kSwShow = 5 };

// List box answers.
enum : int { kLbErr = -1, kLbErrSpace = -2 };

class DialogView {
 public:
  virtual ~DialogView() = default;

  virtual WindowHandle window() = 0;

  virtual void set_text(int id, const char* text) = 0;
  virtual std::string text(int id) = 0;
  // EM_LINELENGTH with character index -1: the length of the edit control's text.
  virtual int line_length(int id) = 0;
  virtual void limit_text(int id, int limit) = 0;

  virtual void set_check(int id, int state) = 0;
  virtual int check(int id) = 0;

  virtual void enable(int id, bool enabled) = 0;
  virtual void show(int id, int command) = 0;
  // Moves the focus as the dialog manager does: the default button follows it, and an edit
  // control's whole text is selected.
  virtual void focus(int id) = 0;

  // Scroll bar controls (SB_CTL).
  virtual void set_scroll_range(int id, int minimum, int maximum, bool redraw) = 0;
  virtual void set_scroll_position(int id, int position, bool redraw) = 0;
  virtual int scroll_position(int id) = 0;

  // List boxes: LB_ADDSTRING answers the index or kLbErr / kLbErrSpace; LB_GETCURSEL
  // answers kLbErr without a selection; LB_SELECTSTRING selects the first item that
  // begins with the text and answers its index or kLbErr.
  virtual int list_add_string(int id, const char* text) = 0;
  virtual int list_selection(int id) = 0;
  virtual void list_set_selection(int id, int index) = 0;
  virtual std::string list_text(int id, int index) = 0;
  virtual int list_select_string(int id, const char* prefix) = 0;

  // Arrows that step the value shown in a field beside them (and have no text of their own):
  // they are named name and valued by the field's text for a screen reader, which hears of
  // every change of that text; while they have the focus, the field and the arrows show it.
  virtual void pair_arrows(int arrows, int field, const char* name) = 0;

  // A message box owned by the dialog.
  virtual int message_box(const char* text, const char* caption, unsigned style) = 0;

  // Ends the modal loop; run_modal answers the code.
  virtual void end_dialog(int result) = 0;
};

// What a running dialog answers to the messages routed to it. The view stays valid from
// on_init_dialog until run_modal returns.
class DialogClient {
 public:
  virtual ~DialogClient() = default;
  // Answers nonzero to let the focus go to the first tab stop.
  virtual int on_init_dialog(DialogView& view) = 0;
  // Once, when the dialog first is on screen: what it shows over itself (a message box
  // owned by it) then has a window to belong to.
  virtual void on_shown() = 0;
  // True when a handler took the command. Control ids are the template's, kIdStatic
  // included.
  virtual bool on_command(int control, int notification) = 0;
  virtual bool on_vscroll(int code, int bar) = 0;
};

class DialogRunner {
 public:
  virtual ~DialogRunner() = default;
  // Runs the dialog of the module's template template_id, owned by parent, modally;
  // answers the code given to end_dialog, or kDialogFailed.
  virtual int run_modal(int template_id, WindowHandle parent, const DialogColours& colours,
                        DialogClient& dialog) = 0;
};

}  // namespace brisel
