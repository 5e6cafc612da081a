// Watches the windows that the plug-in opens on this thread: message boxes are echoed to the
// terminal (caption and text) and, when asked, answered with OK; dialogs are only announced.
#pragma once

#include <cstddef>
#include <string>

namespace tessera_host {

struct ShownBox {
  std::string caption;
  std::string text;
  // It had an owner window: a dialog's refusal of its input. Validation's warnings have none.
  bool owned = false;
};

// Installs the watch on the calling thread. Call it before the plug-in is loaded: its
// fatal error box appears while the load is in progress.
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

}  // namespace tessera_host
