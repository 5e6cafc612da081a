// The host window's menu and its keys: each menu item names its key, and the key runs the
// same command as the item and the button.
#pragma once

#include <windows.h>

namespace tessera_host {

HMENU create_window_menu();
HACCEL create_window_accelerators();

}  // namespace tessera_host
