// The companions reach the module only through contract/binary_interface.h, as the host
// does, except this file: a loaded plug-in always has a board (it refuses to load without
// one), so the no-boards message is shown here by the module's own message function,
// linked into tessera-shots over the module's Windows seams.
#include "host/module_message_scene.h"

#include "boards/board_inventory.h"
#include "contract/module_context.h"
#include "platform/win32/dialog_win32.h"
#include "platform/win32/win32_platform.h"

namespace tessera_host {

void show_module_no_boards_message() {
  brisel::Win32Registry registry;
  brisel::Win32Profile profile;
  brisel::Win32Libraries libraries;
  brisel::Win32User user;
  brisel::Win32Memory memory;
  brisel::Win32DialogRunner dialogs;
  static brisel::ModuleContext context(
      brisel::Platform{registry, profile, libraries, user, memory, dialogs});
  brisel::show_no_boards_message(context);
}

}  // namespace tessera_host
