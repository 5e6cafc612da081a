// A window message carries a pointer or handle in its integer parameter (lParam, wParam, a
// window's user word or procedure); message_pointer turns it back, the one place the Windows
// convention needs that cast.
#pragma once

#include <windows.h>

namespace brisel {

template <typename Pointer>
Pointer message_pointer(LONG_PTR value) {
  return reinterpret_cast<Pointer>(value);  // NOLINT(performance-no-int-to-ptr): as above
}

}  // namespace brisel
