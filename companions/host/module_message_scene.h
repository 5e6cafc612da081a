// The one message of the module that a loaded plug-in cannot show: no board found.
#pragma once

namespace tessera_host {

// Shows the module's no-boards message box through its own code and Windows seams, as a
// plug-in without a board would show it; returns once the box is closed.
void show_module_no_boards_message();

}  // namespace tessera_host
