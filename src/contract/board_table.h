// The table of NI GPIB boards 0 to 9 and the detection state.
#pragma once

#include <cstdint>

namespace brisel {

enum : int { kBoardCount = 10, kNiVersionTextSize = 20 };

struct BoardSlot {
  int32_t present;
  int32_t configured;
  int32_t boardNumber;
};

struct BoardTable {
  BoardSlot rows[kBoardCount];
};

struct BoardInventory {
  BoardTable table = {};
  bool detection_done = false;
  int32_t detected_count = 0;
  int32_t forced_board_count = 0;
  char ni_version_text[kNiVersionTextSize] = {};
};

}  // namespace brisel
