#include "dialogs/add_update.h"

#include <string>

#include "boards/board_inventory.h"
#include "boards/ni_enumeration.h"
#include "contract/entry_naming.h"
#include "contract/module_context.h"
#include "dialogs/board_select_dialog.h"
#include "dialogs/config_dialog.h"

namespace brisel {

// The host's flags mean nothing here: each operation builds the configuration dialog for its
// own use, so no host bit can make an add an update of an entry that does not exist, or an
// update an opening with defaults.
void dialog_add_interface_entry(ModuleContext& context, WindowHandle parent, int /*flags*/) {
  CBoardSelectDialog select(context, parent);

  if (ni_version_ok(context) == 0) {
    show_ni_version_message(context);
    return;
  }
  if (detected_board_count(context) == 0) {
    show_no_boards_message(context);
    return;
  }
  const int32_t unconfigured = unconfigured_board_count(context);
  if (unconfigured == 0) {
    show_boards_configured_message(context);
    return;
  }

  std::string board_name;
  if (unconfigured == 1) {
    char name[kBoardNameBufferSize] = {};
    single_unconfigured_board_name(context, name, sizeof name);
    board_name = name;
  } else {
    if (select.DoModal() != kIdOk) return;
    board_name = select.m_selection;
  }
  if (board_name.empty()) return;  // no board to configure

  CConfigDialog config(context, parent, CConfigDialog::NewEntry{board_number_of(board_name)});
  config.DoModal();
}

void dialog_update_interface_entry(ModuleContext& context, WindowHandle parent, int /*flags*/,
                                   EntryHandle handle) {
  CConfigDialog config(context, parent, CConfigDialog::ExistingEntry{handle});
  config.DoModal();
}

}  // namespace brisel
