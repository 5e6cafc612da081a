// The entries the module accepted or created this session, and the board marks they hold:
// a board counts as configured for as long as one of them holds it. Also the entries
// validation rejected this session, which hold nothing; the board a rejected entry names
// still counts as configured, so that no second entry is made for it.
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

// Remembers the key as rejected: it holds no board, no name and no unit, and the board it
// names (kNoBoardNamed for none) counts as configured.
void remember_rejected_entry(ModuleContext& context, const char* key, int32_t board_named);

bool entry_rejected(const ModuleContext& context, const char* key);

// Forgets the key, accepted or rejected. Its board's configured mark is cleared when no other
// remembered entry holds or names that board. A key never remembered clears no mark.
void forget_entry(ModuleContext& context, const char* key);

}  // namespace brisel
