#include "entries/remembered_entries.h"

#include "boards/board_inventory.h"
#include "contract/module_context.h"

namespace brisel {

namespace {

bool same_key(const std::string& left, const char* right) {
  const EntryKeyLess less;
  return right != nullptr && !less(left, right) && !less(right, left);
}

// A board counts as configured while an accepted entry holds it or a rejected one names it.
void refresh_board_mark(ModuleContext& context, int32_t board_number) {
  if (board_number == kNoBoardNamed) return;
  int row = 0;
  if (find_board_row(context, board_number, &row) == 0) return;
  bool taken = false;
  for (const auto& held : context.accepted_entries) taken = taken || held.second == board_number;
  for (const auto& named : context.rejected_entries) taken = taken || named.second == board_number;
  context.boards.table.rows[row].configured = taken ? 1 : 0;
}

// Forgets the key as rejected; answers the board it named.
int32_t forget_rejection(ModuleContext& context, const char* key) {
  const auto found = context.rejected_entries.find(key);
  if (found == context.rejected_entries.end()) return kNoBoardNamed;
  const int32_t board_named = found->second;
  context.rejected_entries.erase(found);
  return board_named;
}

}  // namespace

void remember_entry(ModuleContext& context, const char* key, int32_t board_number) {
  if (key == nullptr) return;
  const int32_t board_named = forget_rejection(context, key);
  context.accepted_entries[key] = board_number;
  refresh_board_mark(context, board_named);
}

bool entry_remembered(const ModuleContext& context, const char* key) {
  return key != nullptr && context.accepted_entries.count(key) != 0;
}

std::string board_holder(const ModuleContext& context, int32_t board_number, const char* key) {
  for (const auto& [held_by, board] : context.accepted_entries) {
    if (board == board_number && !same_key(held_by, key)) return held_by;
  }
  return std::string();
}

void remember_rejected_entry(ModuleContext& context, const char* key, int32_t board_named) {
  if (key == nullptr) return;
  const int32_t board_before = forget_rejection(context, key);
  context.rejected_entries[key] = board_named;
  refresh_board_mark(context, board_before);
  refresh_board_mark(context, board_named);
}

bool entry_rejected(const ModuleContext& context, const char* key) {
  return key != nullptr && context.rejected_entries.count(key) != 0;
}

void forget_entry(ModuleContext& context, const char* key) {
  if (key == nullptr) return;
  const int32_t board_named = forget_rejection(context, key);
  refresh_board_mark(context, board_named);
  const auto found = context.accepted_entries.find(key);
  if (found == context.accepted_entries.end()) return;
  const int32_t board_number = found->second;
  context.accepted_entries.erase(found);
  refresh_board_mark(context, board_number);
}

}  // namespace brisel
