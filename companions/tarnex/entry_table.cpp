// get_tarnex_entry_pts_ex: fills the caller's UtilityEntryTable.
#include "tarnex_host_api.h"
#include "tarnex_slots.h"

namespace tarnex {

// Takes no arguments yet can stand in any slot: under cdecl the caller removes whatever arguments
// it pushed.
int BRISEL_CDECL unused_slot(void) {
  return 0;
}

}  // namespace tarnex

extern "C" int BRISEL_CDECL get_tarnex_entry_pts_ex(UtilityEntryTable* table) {
  if (table == nullptr || table->size != kUtilityEntryTableSize) return 1;
  for (void*& slot : table->slots) slot = reinterpret_cast<void*>(&tarnex::unused_slot);
    // Each listed slot gets the function of its name; one of another signature does not compile.
#define TARNEX_PUT_SLOT(call, constant, offset, Function) \
  put_utility_slot<offset>(*table, &tarnex::call);
  BRISEL_UTILITY_SLOTS(TARNEX_PUT_SLOT)
#undef TARNEX_PUT_SLOT
  return 0;
}
