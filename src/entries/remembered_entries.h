// The entries the module accepted or created this session, and the board marks they hold:
// a board counts as configured for as long as one of them holds it. Also the entries
// validation rejected this session, which hold nothing.
#pragma once

#include <cstdint>
#include <string>

namespace brisel {

struct ModuleContext;

// Remembers the key as holding the board; it is no longer a rejected entry. A null key is
// never remembered.
void remember_entry(ModuleContext& context, const char* key, int32_t board_number);

bool entry_remembered(const ModuleContext& context, const char* key);

// The key of a remembered entry other than key that holds the board; empty when none does.
std::string board_holder(const ModuleContext& context, int32_t board_number, const char* key);

// Remembers the key as rejected: it holds no board, no name and no unit.
void remember_rejected_entry(ModuleContext& context, const char* key);

bool entry_rejected(const ModuleContext& context, const char* key);

// Forgets the key, accepted or rejected. When it was remembered as accepted and no other
// remembered entry holds its board, that board's configured mark is cleared. A key never
// remembered clears no mark.
void forget_entry(ModuleContext& context, const char* key);

}  // namespace brisel
