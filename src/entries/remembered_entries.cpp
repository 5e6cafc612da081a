#include "entries/remembered_entries.h"

#include "boards/board_inventory.h"
#include "contract/module_context.h"

namespace brisel {

void remember_entry(ModuleContext& context, const char* key, int32_t board_number) {
  if (key == nullptr) return;
  context.rejected_entries.erase(key);
  context.accepted_entries[key] = board_number;
}

bool entry_remembered(const ModuleContext& context, const char* key) {
  return key != nullptr && context.accepted_entries.count(key) != 0;
}

std::string board_holder(const ModuleContext& context, int32_t board_number, const char* key) {
  const EntryKeyLess less;
  for (const auto& [held_by, board] : context.accepted_entries) {
    if (board != board_number) continue;
    const bool same_key = key != nullptr && !less(held_by, key) && !less(key, held_by);
    if (!same_key) return held_by;
  }
  return std::string();
}

void remember_rejected_entry(ModuleContext& context, const char* key) {
  if (key == nullptr) return;
  context.rejected_entries.insert(key);
}

bool entry_rejected(const ModuleContext& context, const char* key) {
  return key != nullptr && context.rejected_entries.count(key) != 0;
}

void forget_entry(ModuleContext& context, const char* key) {
  if (key == nullptr) return;
  context.rejected_entries.erase(key);
  const auto found = context.accepted_entries.find(key);
  if (found == context.accepted_entries.end()) return;
  const int32_t board_number = found->second;
  context.accepted_entries.erase(found);

  for (const auto& other : context.accepted_entries) {
    if (other.second == board_number) return;  // still held by another entry
  }
  int row = 0;
  if (find_board_row(context, board_number, &row) != 0) {
    context.boards.table.rows[row].configured = 0;
  }
}

}  // namespace brisel
