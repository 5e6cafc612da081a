// A typed view of the utility library's table: one call per slot the module uses, each
// landing on its slot's byte offset.
#pragma once

#include "contract/binary_interface.h"

namespace brisel {

// A forward declaration is enough because utility() takes the context by reference, which spares
// users of this header the whole context definition.
struct ModuleContext;

class UtilityView {
 public:
  // Keeps a reference, not a copy: a view made before the table is filled sees the later contents,
  // and a temporary table would leave it dangling.
  explicit UtilityView(const UtilityEntryTable& table) : table_(table) {}

  int create_interface_entry(char key[kNewEntryKeySize]) const;
  int lu_is_available(int lu) const;
  int reserve_lu(int lu) const;
  int release_lu(int lu) const;
  int name_is_available(const char* name) const;
  int reserve_name(const char* name) const;
  int release_name(const char* name) const;
  int visa_name_is_available(const char* name) const;
  int reserve_visa_name(const char* name) const;
  int release_visa_name(const char* name) const;
  EntryHandle set_entry_state(const char* key, const char* driver, int state) const;
  int purge_entry(const char* key) const;
  int remove_entry(const char* key) const;
  int get_entry_int(const char* key, const char* value, int dflt) const;
  int get_entry_string(const char* key, const char* value, const char* dflt, char* buffer,
                       int size) const;
  int set_entry_string(const char* key, const char* value, const char* text) const;
  int visa_config_available(EntryHandle handle) const;
  int sync_visa_entry(int zero, const char* key) const;
  int edit_visa_config(WindowHandle owner, EntryHandle handle) const;
  int name_is_valid(const char* name) const;
  int set_entry_value(const char* key, const char* value, int type, const void* data,
                      int size) const;

 private:
  // Function must match the real signature and calling convention of the slot at that offset. The
  // cast turns type checking off, so a mismatched pair still compiles and goes wrong only at the
  // call.
  template <typename Function>
  Function slot(int byte_offset) const {
    // Offsets count bytes while the array is indexed by element, hence the conversion.
    return reinterpret_cast<Function>(table_.slots[utility_slot_index(byte_offset)]);
  }

  const UtilityEntryTable& table_;
};

UtilityView utility(const ModuleContext& context);

}  // namespace brisel
