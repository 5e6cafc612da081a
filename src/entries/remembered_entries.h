// The entries the module accepted or created this session, and the board marks they hold:
// a board counts as configured for as long as one of them holds it.
#pragma once

#include <cstdint>

namespace brisel {

struct ModuleContext;

// Remembers the key as holding the board. A null key is never remembered.
void remember_entry(ModuleContext& context, const char* key, int32_t board_number);

bool entry_remembered(const ModuleContext& context, const char* key);

// Forgets the key. When it was remembered and no other remembered entry holds its board,
// that board's configured mark is cleared. A key never remembered clears no mark.
void forget_entry(ModuleContext& context, const char* key);

}  // namespace brisel
