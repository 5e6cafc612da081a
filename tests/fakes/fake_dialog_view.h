// An in-memory dialog: the controls of the module's dialog templates by id, driven by a
// test as a user would (typing, clicking, spin arrows, list selection, Enter and Escape),
// and a runner that plays one script per modal run.
//
// Use:
//   fake.dialogs.scripts.push_back([](fakes::FakeDialogView& dialog) {
//     dialog.type(131, "gpib7");
//     dialog.click(137);
//   });
//   ... run module code that calls DoModal ...
//   const fakes::FakeDialogRunner::Run& run = fake.dialogs.runs.back();
//
// Like the real controls: setting an edit control's text sends EN_CHANGE; a disabled or
// hidden control takes no input; a scroll bar keeps its position within its range (empty
// until set); a sorted list inserts case-insensitively; LB_SETCURSEL sends nothing; a
// static reaches the dialog with its clicks only with SS_NOTIFY; focusing an edit control
// selects its text, typing replaces it. The runner shows the dialog after WM_INITDIALOG and
// before the script. A run whose script leaves the dialog open (or that has no script) is
// closed with Escape.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "contract/module_context.h"
#include "platform/dialog_view.h"

namespace brisel::fakes {

enum class ControlKind { kStatic, kEdit, kButton, kCheckBox, kScrollBar, kListBox, kGroupBox };

struct FakeControl {
  int id = 0;
  ControlKind kind = ControlKind::kStatic;
  std::string text;
  bool visible = true;
  bool enabled = true;
  bool read_only = false;
  bool sorted = false;
  bool notify = false;         // a static with SS_NOTIFY
  bool text_selected = false;  // an edit control's whole text is selected
  int check = 0;
  int limit = 32767;  // characters the user can type
  int range_min = 0;
  int range_max = 0;
  int position = 0;
  std::vector<std::string> items;
  int selection = kLbErr;
};

struct FakeDialogTemplate {
  std::string caption;
  int default_button = kIdOk;
  std::vector<FakeControl> controls;  // in template order; -1 for unnamed statics
};

// The dialogs of a resource script, its ids resolved through the header's #defines; throws
// std::invalid_argument on what the script or the fake cannot express (resource_script.h).
std::map<int, FakeDialogTemplate> dialog_templates(const std::string& script,
                                                   const std::string& ids_header);
// The module's own templates, from the resource script the DLL is built from.
std::map<int, FakeDialogTemplate> module_dialog_templates();

class FakeDialogView final : public DialogView {
 public:
  struct Box {
    std::string text;
    std::string caption;
    unsigned style;
    bool over_shown_dialog;  // the dialog was on screen when the box came
  };

  FakeDialogView(const FakeDialogTemplate& dialog_template, WindowHandle window);

  // --- The seam -------------------------------------------------------------------------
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

  // --- The user -------------------------------------------------------------------------
  // Each answers false when the control takes no input (missing, hidden, disabled, or a
  // read-only edit for typing). type() replaces the text, cut to the control's limit.
  bool type(int id, const std::string& text);
  bool click(int id);  // a check box toggles first
  // One arrow click: the code, then SB_ENDSCROLL as the mouse button is released.
  bool arrow(int bar, int code);
  bool scroll(int bar, int code);  // one WM_VSCROLL
  bool select(int list, int index);
  // The item is selected by the first click, then the list reports the double-click.
  bool double_click(int list, int index);
  // A click (or a double-click) on the static showing this text.
  bool click_label(const std::string& text);
  bool double_click_label(const std::string& text);
  bool press_enter();   // the default button, when it is enabled
  bool press_escape();  // IDCANCEL

  // --- What a test looks at -------------------------------------------------------------
  const std::string& caption() const { return caption_; }
  FakeControl& control(int id);
  bool has_control(int id) const;
  bool visible(int id) { return control(id).visible; }
  bool enabled(int id) { return control(id).enabled; }
  int limit(int id) { return control(id).limit; }
  std::vector<std::string> items(int id) { return control(id).items; }
  int focused() const { return focused_; }
  bool shown() const { return shown_; }
  bool ended() const { return ended_; }
  int result() const { return result_; }
  std::vector<Box> boxes;
  int box_answer = kIdOk;
  // The arrows the dialog paired with a field: the field's id and the arrows' accessible
  // name, by the arrows' id. Their accessible value is the field's text at any time.
  struct ArrowPair {
    int field;
    std::string name;
  };
  std::map<int, ArrowPair> arrow_pairs;
  // Every WM_COMMAND and WM_VSCROLL the dialog got, as (control, code).
  std::vector<std::pair<int, int>> messages;

  void attach(DialogClient& client) { client_ = &client; }
  // The dialog comes on screen (the runner's part).
  void show_dialog();

 private:
  bool takes_input(int id) const;
  bool command(int id, int notification);
  FakeControl* notifying_label(const std::string& text);

  std::string caption_;
  int default_button_;
  WindowHandle window_;
  std::vector<FakeControl> controls_;
  DialogClient* client_ = nullptr;
  int focused_ = 0;
  bool ended_ = false;
  bool shown_ = false;
  int result_ = 0;
};

class FakeDialogRunner final : public DialogRunner {
 public:
  using Script = std::function<void(FakeDialogView&)>;

  struct Run {
    int template_id;
    WindowHandle parent;
    DialogColours colours;
    int init_answer;
    int result;
    bool closed_by_runner;  // the script left it open, or there was none
    std::unique_ptr<FakeDialogView> view;
  };

  FakeDialogRunner();

  // One script per run, in order.
  std::deque<Script> scripts;
  std::vector<Run> runs;
  std::map<int, FakeDialogTemplate> templates;
  // Template ids whose run fails to create the dialog (answers kDialogFailed).
  std::set<int> failing_templates;

  int run_modal(int template_id, WindowHandle parent, const DialogColours& colours,
                DialogClient& dialog) override;

  std::vector<int> template_ids() const;
};

}  // namespace brisel::fakes
