// A small top-level window of the host, the owner of the plug-in's dialogs.
#pragma once

#include <windows.h>

namespace tessera_host {

HWND create_host_window();
void destroy_host_window(HWND window);

}  // namespace tessera_host
