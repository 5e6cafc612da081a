// Automatic configuration: every present board without an entry gets one with default
// values and a line in the host's list, without any dialog or message.
#include "boards/board_inventory.h"
#include "boards/ni_enumeration.h"
#include "contract/module_context.h"
#include "entries/entry_operations.h"
#include "entries/entry_store.h"
#include "entries/interface_record.h"

namespace brisel {

int auto_configure_interfaces(ModuleContext& context) {
  detected_board_count(context);
  if (ni_version_ok(context) == 0) return 0;

  // One board at a time: each board's defaults are chosen after the previous board's
  // entry was written and its values reserved.
  for (const BoardSlot& slot : context.boards.table.rows) {
    if (slot.present == 0 || slot.configured == 1) continue;
    InterfaceRecord record = {};
    record.boardNumber = slot.boardNumber;
    fill_default_record(context, record);

    EntryHandle handle = nullptr;
    if (create_entry_for_record(context, record, &handle) == 0) continue;

    const InterfaceRow row = format_interface_row(record.visaName, record.name);
    HostCallbacks* callbacks = context.callbacks;
    if (callbacks != nullptr && callbacks->add_interface_line != nullptr) {
      callbacks->add_interface_line(row.text, handle);
    }
  }
  return 0;
}

}  // namespace brisel
