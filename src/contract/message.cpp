#include "contract/message.h"

#include <cstdarg>
#include <cstdio>

namespace brisel {

// NOLINTNEXTLINE(cert-dcl50-cpp): printf's form, so the compiler checks every call's arguments
std::string format_text(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  // The analyser does not see va_start take effect on this target's va_list (a known false
  // report of its va_list model); the list is started on the line above.
  // NOLINTNEXTLINE(clang-analyzer-valist.Uninitialized)
  const int length = std::vsnprintf(nullptr, 0, format, arguments);
  va_end(arguments);
  std::string text;
  if (length > 0) {
    // The string's own terminator takes the NUL vsnprintf writes after the text.
    text.resize(static_cast<std::size_t>(length));
    va_start(arguments, format);
    if (std::vsnprintf(&text[0], text.size() + 1, format, arguments) != length) text.clear();
    va_end(arguments);
  }
  return text;
}

void show_message(User& user, const Message& message, unsigned style) {
  user.message_box(nullptr, message.text.c_str(), message.caption.c_str(), style);
}

void show_message(DialogView& dialog, const Message& message) {
  dialog.message_box(message.text.c_str(), message.caption.c_str(), kBoxOwnedWarning);
}

}  // namespace brisel
