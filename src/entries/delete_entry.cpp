// Deleting an entry: its names and logical unit are freed when the host asks, the entry
// leaves the store, and its board can be offered again.
#include "boards/board_inventory.h"
#include "contract/module_context.h"
#include "contract/utility_view.h"
#include "entries/entry_operations.h"
#include "entries/entry_store.h"
#include "entries/remembered_entries.h"

namespace brisel {

namespace {

enum : int { kBoardNumberTextSize = 10 };

}  // namespace

int delete_interface_entry(ModuleContext& context, const char* key, int release) {
  // The board number comes from the stored text, read before anything is removed.
  char text[kBoardNumberTextSize];
  read_entry_text(context, key, "BoardNumber", text, sizeof text);
  int32_t board_number = 0;
  const bool has_board_number = parse_decimal_text(text, &board_number);

  if (release != 0) release_entry_names(context, key);
  const UtilityView store = utility(context);
  store.purge_entry(key);
  store.remove_entry(key);

  detected_board_count(context);
  // The board is freed only when this entry held it and no other accepted entry does; an
  // entry that was rejected, or never seen, holds no board.
  forget_entry(context, key);

  // The answer still follows the stored board number: 1 when it names a board of the table.
  if (!has_board_number) return 0;
  int row = 0;
  return find_board_row(context, board_number, &row) != 0 ? 1 : 0;
}

}  // namespace brisel
