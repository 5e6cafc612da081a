#include "contract/message.h"

#include <cstdarg>
#include <cstdio>

namespace brisel {

// NOLINTNEXTLINE(cert-dcl50-cpp): printf's form, so the compiler checks every call's arguments
std::string format_text(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  va_list measuring;
  va_copy(measuring, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  std::string text;
  if (length > 0) {
    // The string's own terminator takes the NUL vsnprintf writes after the text.
    text.resize(static_cast<std::size_t>(length));
    if (std::vsnprintf(&text[0], text.size() + 1, format, arguments) != length) text.clear();
  }
  va_end(arguments);
  return text;
}

void show_message(User& user, const Message& message, unsigned style) {
  user.message_box(nullptr, message.text.c_str(), message.caption.c_str(), style);
}

void show_message(DialogView& dialog, const Message& message) {
  dialog.message_box(message.text.c_str(), message.caption.c_str(), kBoxOwnedWarning);
}

}  // namespace brisel
