// Deleting an entry: its names and logical unit are freed when the host asks, the entry
// leaves the store, and its board can be offered again.
#include "boards/board_inventory.h"
#include "contract/module_context.h"
#include "contract/utility_view.h"
#include "entries/entry_operations.h"
#include "entries/entry_store.h"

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
  // Without a readable board number the entry names no board: freeing board 0 for it
  // would offer a board that another entry may still use.
  if (!has_board_number) return 0;
  int row = 0;
  if (find_board_row(context, board_number, &row) == 0) return 0;
  context.boards.table.rows[row].configured = 0;
  return 1;
}

}  // namespace brisel
