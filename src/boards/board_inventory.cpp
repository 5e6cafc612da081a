// PARTIAL: detect_boards and the messages come with board detection.
#include "boards/board_inventory.h"

#include "plugin/module_context.h"

namespace brisel {

int32_t detect_boards(ModuleContext&) { return 0; }

int32_t detected_board_count(ModuleContext& context) {
  BoardInventory& boards = context.boards;
  if (!boards.detection_done) {
    boards.detected_count = detect_boards(context);
    boards.detection_done = true;
  }
  return boards.detected_count;
}

int32_t unconfigured_board_count(ModuleContext& context) {
  int32_t count = 0;
  for (const BoardSlot& slot : context.boards.table.rows) {
    if (slot.present != 0 && slot.configured == 0) ++count;
  }
  return count;
}

int find_board_row(ModuleContext& context, int32_t board_number, int* row) {
  for (int index = 0; index < kBoardCount; ++index) {
    const BoardSlot& slot = context.boards.table.rows[index];
    if (slot.present != 0 && slot.boardNumber == board_number) {
      *row = index;
      return 1;
    }
  }
  return 0;
}

void single_unconfigured_board_name(ModuleContext&, char* name, int) { name[0] = 0; }
int32_t enumerate_unconfigured_boards(ModuleContext&, BoardNameCallback) { return 0; }
void show_no_boards_message(ModuleContext&) {}
void show_boards_configured_message(ModuleContext&) {}

}  // namespace brisel
