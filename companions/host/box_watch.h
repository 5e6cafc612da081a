// Watches the windows that the plug-in opens on this thread: message boxes are echoed on
// stderr (caption and text) before they come up, and, when asked, answered with OK; dialogs
// are only announced. A box or dialog that cannot be shown (no display) is said so on
// stderr and counted.
#pragma once

#include <cstddef>
#include <string>

namespace tessera_host {

struct ShownBox {
  std::string caption;
  std::string text;
  // It had an owner window: a dialog's refusal of its input. Validation's warnings have none.
  bool owned = false;
  bool shown = true;  // false when the box could not be shown (no display)
};

// last_dialog_result() before any dialog ran.
constexpr int kNoDialogResult = -2;

// Installs the watch on the calling thread, and routes the process's MessageBoxA and
// DialogBoxParamA through it; false when either cannot be done. Call it before the plug-in is
// loaded: its fatal error box appears while the load is in progress.
bool start_box_watch(bool answer_boxes);
void stop_box_watch();

// While a host's own message box is up: the watch neither echoes nor answers it.
class HostBoxScope {
 public:
  HostBoxScope();
  ~HostBoxScope();
  HostBoxScope(const HostBoxScope&) = delete;
  HostBoxScope& operator=(const HostBoxScope&) = delete;
};

// Message boxes seen so far, in the order they appeared.
std::size_t boxes_shown();
const ShownBox& shown_box(std::size_t index);

// Message boxes and dialogs that could not be shown so far.
std::size_t windows_not_shown();
// Dialogs run so far, and the result the last one ended with (IDOK, IDCANCEL; -1 when it
// could not be shown).
std::size_t dialogs_run();
int last_dialog_result();
// Whether the last dialog run since dialogs_run() was `before` ended with Cancel.
bool dialog_cancelled(std::size_t before);

}  // namespace tessera_host
