// Dialog data exchange and validation. Each step works on one control; once a validation
// has failed, the later steps do nothing, so their members keep their values. An exchange
// that takes values without validating shows no prompt: a control without a valid value
// leaves its member as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/dialog_view.h"

namespace brisel {

class CListBox;

// Caption of the framework's own prompts: the application's name.
inline constexpr char kPromptCaption[] = "brisel32.dll";

class DataExchange {
 public:
  DataExchange(DialogView& view, bool save_and_validate, bool validate = true)
      : view_(view), save_and_validate_(save_and_validate), validate_(validate) {}

  bool saving() const { return save_and_validate_; }
  // Taking values, with the validations and their prompts.
  bool validating() const { return save_and_validate_ && validate_; }
  bool failed() const { return failed_; }
  // The control whose validation stopped the exchange; 0 while none did.
  int failed_control() const { return failed_ ? last_control_ : 0; }
  DialogView& view() { return view_; }

  // The control the next validation refers to.
  void prepare(int id) { last_control_ = id; }
  int last_control() const { return last_control_; }

  // Shows the prompt owned by the dialog, puts the focus on the last control and stops
  // the exchange.
  void fail(const char* prompt);

 private:
  DialogView& view_;
  bool save_and_validate_;
  bool validate_;
  bool failed_ = false;
  int last_control_ = 0;
};

// A text control: the member takes the control's whole text, or the control shows the
// member.
void DDX_Text(DataExchange& exchange, int id, std::string& value);
// A text control and a fixed buffer of size bytes: a text that does not fit with its NUL is
// never cut short; it leaves the buffer as it was and, when validating, is refused with the
// prompt of DDV_MaxChars for size - 1 characters.
void DDX_Text(DataExchange& exchange, int id, char* value, std::size_t size);
template <std::size_t Size>
void DDX_Text(DataExchange& exchange, int id, char (&value)[Size]) {
  DDX_Text(exchange, id, value, Size);
}
// An integer control in decimal; a text that is not an integer is refused.
void DDX_Text(DataExchange& exchange, int id, int32_t& value);
// A check box: 0 unchecked, 1 checked.
void DDX_Check(DataExchange& exchange, int id, int32_t& value);
// The selected list item's text (empty without a selection); loading selects the first
// item that begins with the member.
void DDX_LBString(DataExchange& exchange, int id, std::string& value);
void DDX_Control(DataExchange& exchange, int id, CListBox& control);

// At most max characters in the last text control; when loading it limits the control.
// The validations below check only when validating.
void DDV_MaxChars(DataExchange& exchange, const std::string& value, int max);
void DDV_MaxChars(DataExchange& exchange, const char* value, int max);
// The value from minimum to maximum, checked when taking values.
void DDV_MinMaxInt(DataExchange& exchange, int32_t value, int32_t minimum, int32_t maximum);

}  // namespace brisel
