/*
 * Moves values between a dialog's controls and its members, one control per call, in the direction
 * the exchange was built with. The text, check box and list steps record their control with
 * prepare(), so a DDV step must directly follow the DDX step of the control it limits or refuses.
 * A refusal ends in DataExchange::fail, which sets a flag that the other steps test first. Nothing
 * here clears that flag, so an exchange object serves one pass.
 */
#include "dialogs/data_exchange.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "contract/message.h"
#include "dialogs/list_box.h"

namespace brisel {

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A decimal integer with optional blanks around it and an optional sign.
bool parse_integer(const std::string& text, int32_t* value) {
  const char* start = text.c_str();
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success; a stale ERANGE would refuse a
  // good number.
  errno = 0;
  long long parsed = std::strtoll(start, &end, 10);
  // end stays at start when no digits were found, as for an empty text or a lone sign.
  if (end == start || errno == ERANGE) return false;
  while (is_blank(*end)) ++end;
  // "12 " passes, while "12a" stops at the a and is refused.
  if (*end != '\0') return false;
  // long long is wider than the member: 2147483648 parses without ERANGE and is refused here.
  if (parsed < INT32_MIN || parsed > INT32_MAX) return false;
  *value = static_cast<int32_t>(parsed);
  return true;
}

void fail_too_long(DataExchange& exchange, int max) {
  exchange.fail(format_text("Please enter no more than %d characters.", max).c_str());
}

void check_max_chars(DataExchange& exchange, std::size_t length, int max) {
  if (exchange.failed()) return;
  if (!exchange.saving()) {
    exchange.view().limit_text(exchange.last_control(), max);
    return;
  }
  // max must not be negative: as size_t, -1 becomes the largest length and nothing would be
  // refused.
  if (exchange.validating() && length > static_cast<std::size_t>(max)) {
    fail_too_long(exchange, max);
  }
}

}  // namespace

void DataExchange::fail(const char* prompt) {
  show_message(view_, Message{kPromptCaption, prompt});
  // Without a prepared control there is nothing to focus, and failed_control() then also answers
  // 0.
  if (last_control_ != 0) view_.focus(last_control_);
  failed_ = true;
}

void DDX_Text(DataExchange& exchange, int id, std::string& value) {
  if (exchange.failed()) return;
  exchange.prepare(id);
  if (exchange.saving()) {
    value = exchange.view().text(id);
  } else {
    exchange.view().set_text(id, value.c_str());
  }
}

void DDX_Text(DataExchange& exchange, int id, char* value, std::size_t size) {
  if (exchange.failed()) return;
  exchange.prepare(id);
  if (!exchange.saving()) {
    exchange.view().set_text(id, value);
    return;
  }
  const std::string text = exchange.view().text(id);
  // With a size of 32, 31 characters fit beside the NUL that the copy includes; 32 characters are
  // refused with a prompt naming 31.
  if (text.size() < size) {
    std::memcpy(value, text.c_str(), text.size() + 1);
  } else if (exchange.validating()) {
    fail_too_long(exchange, static_cast<int>(size) - 1);
  }
}

void DDX_Text(DataExchange& exchange, int id, int32_t& value) {
  if (exchange.failed()) return;
  exchange.prepare(id);
  if (exchange.saving()) {
    // A text that is not an integer leaves the member as it was.
    if (!parse_integer(exchange.view().text(id), &value) && exchange.validating()) {
      exchange.fail("Please enter an integer.");
    }
  } else {
    // The longest value, -2147483648, needs 11 characters and the NUL.
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    exchange.view().set_text(id, text);
  }
}

void DDX_Check(DataExchange& exchange, int id, int32_t& value) {
  if (exchange.failed()) return;
  exchange.prepare(id);
  if (exchange.saving()) {
    value = exchange.view().check(id);
  } else {
    exchange.view().set_check(id, value);
  }
}

void DDX_LBString(DataExchange& exchange, int id, std::string& value) {
  if (exchange.failed()) return;
  exchange.prepare(id);
  DialogView& view = exchange.view();
  if (exchange.saving()) {
    int index = view.list_selection(id);
    value = index == kLbErr ? std::string() : view.list_text(id, index);
  } else {
    view.list_select_string(id, value.c_str());  // no match leaves the list unselected
  }
}

void DDX_Control(DataExchange& exchange, int id, CListBox& control) {
  if (exchange.failed()) return;
  // Attaches in both directions and leaves last_control() at the previous step's control.
  control.attach(exchange.view(), id);
}

void DDV_MaxChars(DataExchange& exchange, const std::string& value, int max) {
  check_max_chars(exchange, value.size(), max);
}

void DDV_MaxChars(DataExchange& exchange, const char* value, int max) {
  check_max_chars(exchange, std::strlen(value), max);
}

void DDV_MinMaxInt(DataExchange& exchange, int32_t value, int32_t minimum, int32_t maximum) {
  if (exchange.failed() || !exchange.validating()) return;
  // Both bounds are accepted: from 0 to 30, 30 passes and 31 is refused.
  if (value < minimum || value > maximum) {
    exchange.fail(format_text("Please enter an integer between %d and %d.",
                              static_cast<int>(minimum), static_cast<int>(maximum))
                      .c_str());
  }
}

}  // namespace brisel
