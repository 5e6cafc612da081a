/*
 * Plays the part of Windows for dialog code under test, keeping controls in memory and calling the
 * attached client directly. Module code changes controls through the DialogView overrides, which
 * mostly ignore a missing id, while a test acts through methods such as type() and click(), which
 * first check that the control takes input. Both sides share controls_, and commands and scrolls
 * are logged in messages before the client sees them. The runner creates a view, attaches the
 * client, initialises, shows, plays one script and closes what is still open. Everything runs
 * synchronously, so a handler can change or end the dialog before the call that triggered it
 * returns.
 */
#include "fake_dialog_view.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <stdexcept>

namespace brisel::fakes {

namespace {

// Three-way result. Where one text is a prefix of the other the shorter sorts first: "ab" against
// "ABC" is equal for two characters, then gives -1.
int compare_ignoring_case(const std::string& left, const std::string& right) {
  size_t length = std::min(left.size(), right.size());
  for (size_t index = 0; index < length; ++index) {
    // tolower is undefined for negative values, which a plain char above 127 can be, hence the
    // cast.
    int a = std::tolower(static_cast<unsigned char>(left[index]));
    int b = std::tolower(static_cast<unsigned char>(right[index]));
    if (a != b) return a < b ? -1 : 1;
  }
  if (left.size() == right.size()) return 0;
  return left.size() < right.size() ? -1 : 1;
}

// An empty prefix matches every text, so list_select_string() with "" picks the first item.
bool begins_with_ignoring_case(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() &&
         compare_ignoring_case(text.substr(0, prefix.size()), prefix) == 0;
}

}  // namespace

FakeDialogView::FakeDialogView(const FakeDialogTemplate& dialog_template, WindowHandle window)
    : caption_(dialog_template.caption),
      default_button_(dialog_template.default_button),
      window_(window),
      controls_(dialog_template.controls) {}

bool FakeDialogView::has_control(int id) const {
  return std::any_of(controls_.begin(), controls_.end(),
                     [id](const FakeControl& control) { return control.id == id; });
}

// Throws for a missing id, so callers that must tolerate one ask has_control() first. Statics
// sharing id -1 all resolve to the first. References stay valid because controls_ never grows
// after construction.
FakeControl& FakeDialogView::control(int id) {
  for (FakeControl& control : controls_) {
    if (control.id == id) return control;
  }
  throw std::logic_error("no control " + std::to_string(id) + " in " + caption_);
}

// Neither the typing limit nor the enabled state applies here. The client is called before this
// returns, so a handler that sets the same edit's text again recurses.
void FakeDialogView::set_text(int id, const char* text) {
  if (!has_control(id)) return;
  FakeControl& target = control(id);
  target.text = text;
  // An edit control reports every change of its text, also one made by the program.
  if (target.kind == ControlKind::kEdit && client_ != nullptr) {
    messages.emplace_back(id, kEnChange);
    client_->on_command(id, kEnChange);
  }
}

std::string FakeDialogView::text(int id) {
  return has_control(id) ? control(id).text : "";
}

int FakeDialogView::line_length(int id) {
  return has_control(id) ? static_cast<int>(control(id).text.size()) : 0;
}

void FakeDialogView::limit_text(int id, int limit) {
  if (has_control(id)) control(id).limit = limit;
}

void FakeDialogView::set_check(int id, int state) {
  if (has_control(id) && control(id).kind == ControlKind::kCheckBox) control(id).check = state;
}

int FakeDialogView::check(int id) {
  return has_control(id) && control(id).kind == ControlKind::kCheckBox ? control(id).check : 0;
}

void FakeDialogView::enable(int id, bool enabled) {
  if (has_control(id)) control(id).enabled = enabled;
}

void FakeDialogView::show(int id, int command) {
  if (has_control(id)) control(id).visible = command != kSwHide;
}

// The id is remembered even when no such control exists.
void FakeDialogView::focus(int id) {
  focused_ = id;
  if (has_control(id) && control(id).kind == ControlKind::kEdit) control(id).text_selected = true;
}

void FakeDialogView::pair_arrows(int arrows, int field, const char* name) {
  if (has_control(arrows) && has_control(field)) arrow_pairs[arrows] = ArrowPair{field, name};
}

void FakeDialogView::set_scroll_range(int id, int minimum, int maximum, bool) {
  if (!has_control(id)) return;
  FakeControl& bar = control(id);
  bar.range_min = minimum;
  bar.range_max = maximum;
  // std::clamp needs its upper bound not below the lower. A reversed range of 5 to 2 therefore
  // collapses to 5.
  bar.position = std::clamp(bar.position, minimum, std::max(minimum, maximum));
}

void FakeDialogView::set_scroll_position(int id, int position, bool) {
  if (!has_control(id)) return;
  FakeControl& bar = control(id);
  // Until a range is set it is 0 to 0, so a position of 7 set earlier ends up as 0. Set the range
  // first.
  bar.position = std::clamp(position, bar.range_min, std::max(bar.range_min, bar.range_max));
}

int FakeDialogView::scroll_position(int id) {
  return has_control(id) ? control(id).position : 0;
}

int FakeDialogView::list_add_string(int id, const char* text) {
  if (!has_control(id)) return kLbErr;
  FakeControl& list = control(id);
  if (list.kind != ControlKind::kListBox) return kLbErr;
  size_t index = list.items.size();
  if (list.sorted) {
    index = 0;
    // Stepping past equal items puts a new one after them: "ALPHA" added to "Alpha", "beta" lands
    // at index 1.
    while (index < list.items.size() && compare_ignoring_case(list.items[index], text) <= 0) {
      ++index;
    }
  }
  list.items.insert(list.items.begin() + static_cast<std::ptrdiff_t>(index), text);
  // Keeps the same item selected: with index 1 selected, an insertion at 1 moves the selection to
  // 2. Without the kLbErr test, -1 cast to size_t would pass the comparison and be incremented.
  if (list.selection != kLbErr && static_cast<size_t>(list.selection) >= index) ++list.selection;
  return static_cast<int>(index);
}

int FakeDialogView::list_selection(int id) {
  return has_control(id) ? control(id).selection : kLbErr;
}

void FakeDialogView::list_set_selection(int id, int index) {
  if (!has_control(id)) return;
  FakeControl& list = control(id);
  bool valid = index >= 0 && static_cast<size_t>(index) < list.items.size();
  list.selection = valid ? index : kLbErr;
}

std::string FakeDialogView::list_text(int id, int index) {
  if (!has_control(id)) return "";
  FakeControl& list = control(id);
  if (index < 0 || static_cast<size_t>(index) >= list.items.size()) return "";
  return list.items[static_cast<size_t>(index)];
}

// The first match in list order wins. With no match the current selection stays as it was.
int FakeDialogView::list_select_string(int id, const char* prefix) {
  if (!has_control(id)) return kLbErr;
  FakeControl& list = control(id);
  for (size_t index = 0; index < list.items.size(); ++index) {
    if (begins_with_ignoring_case(list.items[index], prefix)) {
      list.selection = static_cast<int>(index);
      return list.selection;
    }
  }
  return kLbErr;
}

// Answers at once with box_answer, which a test sets beforehand.
int FakeDialogView::message_box(const char* text, const char* caption, unsigned style) {
  boxes.push_back(Box{text, caption, style, shown_});
  return box_answer;
}

// The first result stands; later calls change nothing.
void FakeDialogView::end_dialog(int result) {
  if (ended_) return;
  ended_ = true;
  result_ = result;
}

bool FakeDialogView::takes_input(int id) const {
  if (ended_) return false;
  for (const FakeControl& control : controls_) {
    if (control.id == id) return control.visible && control.enabled;
  }
  return false;
}

bool FakeDialogView::command(int id, int notification) {
  messages.emplace_back(id, notification);
  return client_ != nullptr && client_->on_command(id, notification);
}

bool FakeDialogView::type(int id, const std::string& text) {
  if (!takes_input(id)) return false;
  FakeControl& edit = control(id);
  if (edit.kind != ControlKind::kEdit || edit.read_only) return false;
  focused_ = id;
  // A negative limit counts as 0, since its cast to size_t would be huge and cut nothing. With
  // limit 4, "gpib7" becomes "gpib". The whole text gives one EN_CHANGE, not one per character.
  edit.text = text.substr(0, static_cast<size_t>(std::max(edit.limit, 0)));
  edit.text_selected = false;
  command(id, kEnChange);
  return true;
}

bool FakeDialogView::click(int id) {
  if (!takes_input(id)) return false;
  FakeControl& button = control(id);
  if (button.kind == ControlKind::kCheckBox) {
    // Toggled before the command goes out, so the handler reads the new state through check().
    button.check = button.check != 0 ? 0 : 1;
  } else if (button.kind != ControlKind::kButton) {
    return false;
  }
  focused_ = id;
  command(id, kBnClicked);
  return true;
}

// The bar's position does not move here; that is left to the client, through
// set_scroll_position().
bool FakeDialogView::scroll(int bar, int code) {
  if (!takes_input(bar) || control(bar).kind != ControlKind::kScrollBar) return false;
  messages.emplace_back(bar, code);
  if (client_ != nullptr) client_->on_vscroll(code, bar);
  return true;
}

bool FakeDialogView::arrow(int bar, int code) {
  if (!scroll(bar, code)) return false;
  // scroll() checks the bar again, so no end code is sent if the first handler closed the dialog
  // or disabled the bar. The click still counts as taken.
  scroll(bar, kSbEndScroll);
  return true;
}

bool FakeDialogView::select(int list, int index) {
  if (!takes_input(list)) return false;
  FakeControl& box = control(list);
  if (box.kind != ControlKind::kListBox || index < 0 ||
      static_cast<size_t>(index) >= box.items.size()) {
    return false;
  }
  focused_ = list;
  // The selection is stored before the notification so that the handler sees it. Selecting the
  // current item again notifies too.
  box.selection = index;
  command(list, kLbnSelChange);
  return true;
}

bool FakeDialogView::double_click(int list, int index) {
  if (!select(list, index)) return false;
  command(list, kLbnDblClk);
  return true;
}

// Only the first static with exactly this text is considered; if it cannot notify, later ones with
// the same text are not tried.
FakeControl* FakeDialogView::notifying_label(const std::string& text) {
  if (ended_) return nullptr;
  for (FakeControl& label : controls_) {
    if (label.kind == ControlKind::kStatic && label.text == text) {
      // Without SS_NOTIFY a click goes through the static to the dialog, which ignores it.
      return label.notify && label.visible && label.enabled ? &label : nullptr;
    }
  }
  return nullptr;
}

bool FakeDialogView::click_label(const std::string& text) {
  FakeControl* label = notifying_label(text);
  if (label == nullptr) return false;
  command(label->id, kStnClicked);
  return true;
}

bool FakeDialogView::double_click_label(const std::string& text) {
  FakeControl* label = notifying_label(text);
  if (label == nullptr) return false;
  const int id = label->id;
  command(id, kStnClicked);
  // The first click's handler may have ended the dialog, and then no double-click follows.
  if (!ended_) command(id, kStnDblClk);
  return true;
}

void FakeDialogView::show_dialog() {
  if (shown_ || ended_) return;
  shown_ = true;
  if (client_ != nullptr) client_->on_shown();
}

bool FakeDialogView::press_enter() {
  // A default button missing from the template does not block Enter: its command is still sent.
  // Testing has_control() first keeps control() from throwing.
  if (ended_ || (has_control(default_button_) && !control(default_button_).enabled)) {
    return false;
  }
  command(default_button_, kBnClicked);
  return true;
}

// Sends the command whether or not a cancel button exists. Closing is up to the client, which has
// to call end_dialog().
bool FakeDialogView::press_escape() {
  if (ended_) return false;
  command(kIdCancel, kBnClicked);
  return true;
}

FakeDialogRunner::FakeDialogRunner() : templates(module_dialog_templates()) {}

int FakeDialogRunner::run_modal(int template_id, WindowHandle parent, const DialogColours& colours,
                                DialogClient& dialog) {
  // Recorded before the template lookup, so a failed run also appears in runs, with kDialogFailed
  // and a null view.
  runs.push_back(Run{template_id, parent, colours, 0, kDialogFailed, false, nullptr});
  const size_t slot = runs.size() - 1;  // a nested run may move the vector
  auto found = templates.find(template_id);
  if (found == templates.end() || failing_templates.count(template_id) != 0) {
    return kDialogFailed;
  }
  // A distinct window value per run, never null.
  WindowHandle window =
      reinterpret_cast<WindowHandle>(static_cast<uintptr_t>(0x1000 + 0x10 * runs.size()));
  runs[slot].view = std::make_unique<FakeDialogView>(found->second, window);
  // This reference survives growth of runs, because the vector moves only the owning pointer and
  // not the view.
  FakeDialogView& open = *runs[slot].view;
  open.attach(dialog);

  // The client may open a nested run here, so the answer waits in a local and is stored by index
  // afterwards.
  int init_answer = dialog.on_init_dialog(open);
  runs[slot].init_answer = init_answer;
  open.show_dialog();
  if (!open.ended() && !scripts.empty()) {
    // Taken off the queue before it plays, so a nested run started by the script gets the next
    // one. A run that fails or ends during initialisation consumes none.
    Script script = std::move(scripts.front());
    scripts.pop_front();
    script(open);
  }
  if (!open.ended()) {
    runs[slot].closed_by_runner = true;
    open.press_escape();
  }
  // A client that ignores Escape leaves the dialog open, and the run then reports kDialogFailed.
  runs[slot].result = open.ended() ? open.result() : kDialogFailed;
  return runs[slot].result;
}

// Ids come in the order the runs started, an outer run before those nested in it, failed ones
// included.
std::vector<int> FakeDialogRunner::template_ids() const {
  std::vector<int> ids;
  for (const Run& run : runs) ids.push_back(run.template_id);
  return ids;
}

}  // namespace brisel::fakes
