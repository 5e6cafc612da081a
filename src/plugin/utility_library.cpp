#include "plugin/utility_library.h"

#include "plugin/module_context.h"
#include "settings/install_settings.h"

namespace brisel {

bool load_utility_library(ModuleContext& context) {
  Libraries& libraries = context.platform.libraries;
  char path[kUtilityPathSize];
  if (!path_under_base_directory(context, "\\plinth\\tarnex32.dll", path, sizeof path)) {
    return false;
  }
  char full_path[kOpenFilePathSize] = {};
  if (!libraries.file_exists(path, full_path, sizeof full_path)) return false;
  Libraries::Handle library = libraries.load(full_path);
  if (library == nullptr) return false;

  auto get_entry_points = reinterpret_cast<GetTarnexEntryPtsExFn>(
      libraries.find_symbol(library, "get_tarnex_entry_pts_ex"));
  context.utility_table = {};
  context.utility_table.size = kUtilityEntryTableSize;
  if (get_entry_points == nullptr || get_entry_points(&context.utility_table) != 0) {
    libraries.release(library);
    context.utility_table = {};
    return false;
  }
  context.utility_library = library;
  return true;
}

void release_utility_library(ModuleContext& context) {
  if (context.utility_library == nullptr) return;
  context.platform.libraries.release(context.utility_library);
  context.utility_library = nullptr;
}

UtilityView utility(const ModuleContext& context) {
  return UtilityView(context.utility_table);
}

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
