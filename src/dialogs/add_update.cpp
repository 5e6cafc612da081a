#include "dialogs/add_update.h"

#include <string>

#include "boards/board_inventory.h"
#include "boards/ni_enumeration.h"
#include "contract/module_context.h"
#include "dialogs/board_select_dialog.h"
#include "dialogs/config_dialog.h"

namespace brisel {

void dialog_add_interface_entry(ModuleContext& context, WindowHandle parent, int flags) {
  CBoardSelectDialog select(context, parent);
  CConfigDialog config(context, parent);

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
  int32_t mode = MODE_NEW;
  if (unconfigured == 1) {
    char name[kBoardNameBufferSize] = {};
    single_unconfigured_board_name(context, name, sizeof name);
    board_name = name;
  } else {
    if (select.DoModal() != kIdOk) return;
    board_name = select.m_selection;
    // The dialog gets the new-entry mode only: a host bit 1 would also make it an update
    // of an entry that does not exist.
    mode = (flags | MODE_NEW) & ~MODE_UPDATE;
  }
  if (board_name.empty()) return;  // no board to configure

  config.m_boardName = board_name;
  config.m_mode = mode;
  config.m_handle = nullptr;
  config.DoModal();
}

void dialog_update_interface_entry(ModuleContext& context, WindowHandle parent, int flags,
                                   EntryHandle handle) {
  CConfigDialog config(context, parent);
  config.m_handle = handle;
  // A host bit 2 would have the opening fill in defaults over the entry's own values.
  config.m_mode = (flags | MODE_UPDATE) & ~MODE_NEW;
  config.DoModal();
}

}  // namespace brisel
