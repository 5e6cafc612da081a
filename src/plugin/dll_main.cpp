// The DLL's entry: the module context over the Windows seams, and the application
// object's start-up and shut-down on attach and detach.
#include <windows.h>

#include <new>

#include "contract/module_context.h"
#include "platform/win32/dialog_win32.h"
#include "platform/win32/win32_platform.h"
#include "plugin/module_instance.h"
#include "plugin/plugin_app.h"

namespace {

brisel::Win32Registry g_registry;
brisel::Win32Profile g_profile;
brisel::Win32Libraries g_libraries;
brisel::Win32User g_user;
brisel::Win32Memory g_memory;
brisel::Win32DialogRunner g_dialogs;

brisel::ModuleContext g_context(brisel::Platform{g_registry, g_profile, g_libraries, g_user,
                                                 g_memory, g_dialogs});

// Constructed while the module loads, destroyed when it is unloaded.
brisel::CPluginApp g_app(g_context);

}  // namespace

namespace brisel {
ModuleContext& module_context() {
  return g_context;
}
}  // namespace brisel

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  // A refused attach is followed by a detach notification; shut-down has run by then.
  static bool attached = false;
  switch (reason) {
    case DLL_PROCESS_ATTACH: {
      g_context.module_state.instance = instance;
      DisableThreadLibraryCalls(instance);
      brisel::ModuleStateGuard guard(g_context.module_state);
      attached = brisel::attach_application(g_app);
      return attached ? TRUE : FALSE;
    }
    case DLL_PROCESS_DETACH:
      if (attached) {
        attached = false;
        brisel::ModuleStateGuard guard(g_context.module_state);
        // A non-null reserved argument: the process is ending, not a FreeLibrary.
        brisel::detach_application(
            g_app, reserved != nullptr ? brisel::Detach::process_exit : brisel::Detach::unload);
      }
      break;
    default:
      break;
  }
  return TRUE;
}
