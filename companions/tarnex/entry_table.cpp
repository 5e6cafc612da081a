// get_tarnex_entry_pts_ex: fills the caller's UtilityEntryTable.
#include "tarnex_host_api.h"
#include "tarnex_slots.h"

namespace tarnex {

namespace {

// Pairs a slot's offset constant with the function that fills it; get_tarnex_entry_pts_ex turns
// the offset into an array index.
struct SlotFunction {
  int offset;
  void* function;
};

template <typename Function>
void* as_slot(Function* function) {
  // The cast drops the signature, so nothing here checks that a function fits its slot: a changed
  // parameter list still compiles and breaks the caller.
  return reinterpret_cast<void*>(function);
}

const SlotFunction kSlots[] = {
    {kCreateInterfaceEntryOffset, as_slot(&create_interface_entry)},
    {kLuIsAvailableOffset, as_slot(&lu_is_available)},
    {kReserveLuOffset, as_slot(&reserve_lu)},
    {kReleaseLuOffset, as_slot(&release_lu)},
    {kNameIsAvailableOffset, as_slot(&name_is_available)},
    {kReserveNameOffset, as_slot(&reserve_name)},
    {kReleaseNameOffset, as_slot(&release_name)},
    {kVisaNameIsAvailableOffset, as_slot(&visa_name_is_available)},
    {kReserveVisaNameOffset, as_slot(&reserve_visa_name)},
    {kReleaseVisaNameOffset, as_slot(&release_visa_name)},
    {kSetEntryStateOffset, as_slot(&set_entry_state)},
    {kRemoveEntryOffset, as_slot(&remove_entry)},
    {kPurgeEntryOffset, as_slot(&purge_entry)},
    {kGetEntryIntOffset, as_slot(&get_entry_int)},
    {kGetEntryStringOffset, as_slot(&get_entry_string)},
    {kSetEntryStringOffset, as_slot(&set_entry_string)},
    {kVisaConfigAvailableOffset, as_slot(&visa_config_available)},
    {kSyncVisaEntryOffset, as_slot(&sync_visa_entry)},
    {kEditVisaConfigOffset, as_slot(&edit_visa_config)},
    {kNameIsValidOffset, as_slot(&name_is_valid)},
    {kSetEntryValueOffset, as_slot(&set_entry_value)},
};

}  // namespace

// Takes no arguments yet can stand in any slot: under cdecl the caller removes whatever arguments
// it pushed.
int BRISEL_CDECL unused_slot(void) {
  return 0;
}

}  // namespace tarnex

// Returns 0 on success and 1 on refusal, the reverse of the slots that answer 1 for success. A
// table of another size is left untouched.
extern "C" int BRISEL_CDECL get_tarnex_entry_pts_ex(UtilityEntryTable* table) {
  if (table == nullptr || table->size != kUtilityEntryTableSize) return 1;
  // Every slot gets the stub first, so the ones kSlots does not name still hold a callable
  // function.
  for (void*& slot : table->slots) slot = tarnex::as_slot(&tarnex::unused_slot);
  for (const tarnex::SlotFunction& entry : tarnex::kSlots) {
    table->slots[utility_slot_index(entry.offset)] = entry.function;
  }
  return 0;
}
