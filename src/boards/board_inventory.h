// Which NI GPIB boards are present and which have an interface entry; the board messages.
#pragma once

#include <cstdint>

namespace brisel {

struct ModuleContext;

enum : int { kBoardNameBufferSize = 256 };

// Called with each unconfigured board's name and the caller's user pointer; its answer is
// ignored.
typedef int (*BoardNameCallback)(ModuleContext& context, const char* name, void* user);

int32_t detect_boards(ModuleContext& context);
int32_t detected_board_count(ModuleContext& context);
int32_t unconfigured_board_count(ModuleContext& context);
void single_unconfigured_board_name(ModuleContext& context, char* name, int size);
int32_t enumerate_unconfigured_boards(ModuleContext& context, BoardNameCallback callback,
                                      void* user);
void show_no_boards_message(ModuleContext& context);
void show_boards_configured_message(ModuleContext& context);
int find_board_row(ModuleContext& context, int32_t board_number, int* row);

}  // namespace brisel
