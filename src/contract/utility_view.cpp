/*
 * Turns each method into one indirect call through the utility library's table: the method names a
 * byte offset and a function type, and slot() fetches the pointer there and casts it. Arguments
 * and results pass through unchanged, so the meaning of an answer is the library's and callers
 * test it themselves. The view holds no state beyond a reference to the table, which must be bound
 * before a method is called.
 */
#include "contract/utility_view.h"

#include "contract/module_context.h"

namespace brisel {

// The view refers to the table inside the context, so it is cheap to make for a single call but
// must not outlive that context.
UtilityView utility(const ModuleContext& context) {
  return UtilityView(context.utility_table);
}

// The array parameter is really a pointer: the bracketed size tells the caller how large a buffer
// to supply, and the compiler does not enforce it.
int UtilityView::create_interface_entry(char key[kNewEntryKeySize]) const {
  return slot<CreateInterfaceEntryFn>(kCreateInterfaceEntryOffset)(key);
}
int UtilityView::lu_is_available(int lu) const {
  return slot<LuFn>(kLuIsAvailableOffset)(lu);
}
int UtilityView::reserve_lu(int lu) const {
  return slot<LuFn>(kReserveLuOffset)(lu);
}
int UtilityView::release_lu(int lu) const {
  return slot<LuFn>(kReleaseLuOffset)(lu);
}
int UtilityView::name_is_available(const char* name) const {
  return slot<NameFn>(kNameIsAvailableOffset)(name);
}
int UtilityView::reserve_name(const char* name) const {
  return slot<NameFn>(kReserveNameOffset)(name);
}
int UtilityView::release_name(const char* name) const {
  return slot<NameFn>(kReleaseNameOffset)(name);
}
int UtilityView::visa_name_is_available(const char* name) const {
  return slot<NameFn>(kVisaNameIsAvailableOffset)(name);
}
int UtilityView::reserve_visa_name(const char* name) const {
  return slot<NameFn>(kReserveVisaNameOffset)(name);
}
int UtilityView::release_visa_name(const char* name) const {
  return slot<NameFn>(kReleaseVisaNameOffset)(name);
}
// Answers with a handle where the other calls give an int.
EntryHandle UtilityView::set_entry_state(const char* key, const char* driver, int state) const {
  return slot<SetEntryStateFn>(kSetEntryStateOffset)(key, driver, state);
}
int UtilityView::purge_entry(const char* key) const {
  return slot<KeyFn>(kPurgeEntryOffset)(key);
}
int UtilityView::remove_entry(const char* key) const {
  return slot<KeyFn>(kRemoveEntryOffset)(key);
}
int UtilityView::get_entry_int(const char* key, const char* value, int dflt) const {
  return slot<GetEntryIntFn>(kGetEntryIntOffset)(key, value, dflt);
}
// The caller owns the buffer, and size goes to the library as given.
int UtilityView::get_entry_string(const char* key, const char* value, const char* dflt,
                                  char* buffer, int size) const {
  return slot<GetEntryStringFn>(kGetEntryStringOffset)(key, value, dflt, buffer, size);
}
int UtilityView::set_entry_string(const char* key, const char* value, const char* text) const {
  return slot<SetEntryStringFn>(kSetEntryStringOffset)(key, value, text);
}
int UtilityView::visa_config_available(EntryHandle handle) const {
  return slot<VisaConfigAvailableFn>(kVisaConfigAvailableOffset)(handle);
}
// The first argument is forwarded as it comes; nothing here forces it to be 0.
int UtilityView::sync_visa_entry(int zero, const char* key) const {
  return slot<SyncVisaEntryFn>(kSyncVisaEntryOffset)(zero, key);
}
int UtilityView::edit_visa_config(WindowHandle owner, EntryHandle handle) const {
  return slot<EditVisaConfigFn>(kEditVisaConfigOffset)(owner, handle);
}
int UtilityView::name_is_valid(const char* name) const {
  return slot<NameFn>(kNameIsValidOffset)(name);
}
int UtilityView::set_entry_value(const char* key, const char* value, int type, const void* data,
                                 int size) const {
  return slot<SetEntryValueFn>(kSetEntryValueOffset)(key, value, type, data, size);
}

}  // namespace brisel
