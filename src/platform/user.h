// User seam: message boxes, the warning beep and ending the process.
#pragma once

#include "contract/binary_interface.h"

namespace brisel {

// Message box styles the module uses.
enum : unsigned {
  kBoxTaskModal = 0x2000,         // help texts and the board messages
  kBoxTaskModalWarning = 0x2030,  // validation warnings, the fatal error
  kBoxTaskModalStop = 0x2010,     // the NI version message
  kBoxOwnedWarning = 48,          // refused input, owned by the dialog
  kBeepWarning = 48,
};

class User {
 public:
  virtual ~User() = default;
  virtual int message_box(WindowHandle owner, const char* text, const char* caption,
                          unsigned style) = 0;
  virtual void beep(unsigned type) = 0;
  // Ends the whole process; the Windows implementation does not return.
  virtual void exit_process(int code) = 0;
};

}  // namespace brisel
