// Deleting an entry: its names and logical unit are freed when the host asks, the entry
// leaves the store, and its board can be offered again.
#include "boards/board_inventory.h"
#include "contract/module_context.h"
#include "contract/utility_view.h"
#include "entries/entry_operations.h"
#include "entries/entry_store.h"
#include "entries/remembered_entries.h"

namespace brisel {

int delete_interface_entry(ModuleContext& context, const char* key, int release) {
  // The board number comes from the stored text, read before anything is removed.
  int32_t board_number = 0;
  const bool has_board_number =
      read_board_number(context, key, &board_number) == BoardNumberReading::kNumber;

  // An entry validation rejected holds nothing: what it stores may be another entry's.
  if (release != 0 && !entry_rejected(context, key)) release_entry_names(context, key);
  const UtilityView store = utility(context);
  store.purge_entry(key);
  store.remove_entry(key);

  detected_board_count(context);
  // The board is freed only when this entry held it and no other accepted entry does; an
  // entry that was rejected, or never seen, holds no board. The key may name a new entry
  // later, so it is forgotten either way.
  forget_entry(context, key);

  // The answer still follows the stored board number: 1 when it names a board of the table.
  if (!has_board_number) return 0;
  int row = 0;
  return find_board_row(context, board_number, &row) != 0 ? 1 : 0;
}

}  // namespace brisel
