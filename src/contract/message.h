// A message box as a value: whoever knows the message forms its caption and text, and
// show_message shows it. The texts take the length they need, so none is ever cut.
#pragma once

#include <string>

#include "platform/dialog_view.h"
#include "platform/user.h"

namespace brisel {

struct Message {
  std::string caption;
  std::string text;
};

// The text printf forms from format and the arguments, whole.
std::string format_text(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// A task-modal box without an owner window, in the style given (kBoxTaskModal...).
void show_message(User& user, const Message& message, unsigned style);
// A warning box owned by the dialog: a refusal or a prompt about the dialog's input.
void show_message(DialogView& dialog, const Message& message);

}  // namespace brisel
