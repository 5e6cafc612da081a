// The functions behind the UtilityEntryTable slots, named and typed as in BRISEL_UTILITY_SLOTS
// (entry_table.cpp puts each into its slot by that list).
#pragma once

#include "contract/binary_interface.h"

namespace tarnex {

// Entry store.
int BRISEL_CDECL create_interface_entry(char key[kNewEntryKeySize]);
int BRISEL_CDECL get_entry_string(const char* key, const char* value, const char* dflt,
                                  char* buffer, int size);
int BRISEL_CDECL set_entry_string(const char* key, const char* value, const char* text);
int BRISEL_CDECL set_entry_value(const char* key, const char* value, int type, const void* data,
                                 int size);
int BRISEL_CDECL get_entry_int(const char* key, const char* value, int dflt);
int BRISEL_CDECL purge_entry(const char* key);
int BRISEL_CDECL remove_entry(const char* key);
// The table holds plain pointers, so the compiler cannot check this signature against
// SetEntryStateFn; the slot at byte offset 60 is pointer index (60 - 4) / 4 = 14.
EntryHandle BRISEL_CDECL set_entry_state(const char* key, const char* driver, int state);

// Reservation record.
int BRISEL_CDECL lu_is_available(int lu);
int BRISEL_CDECL reserve_lu(int lu);
int BRISEL_CDECL release_lu(int lu);
int BRISEL_CDECL name_is_available(const char* name);
int BRISEL_CDECL reserve_name(const char* name);
int BRISEL_CDECL release_name(const char* name);
int BRISEL_CDECL visa_name_is_available(const char* name);
int BRISEL_CDECL reserve_visa_name(const char* name);
int BRISEL_CDECL release_visa_name(const char* name);
int BRISEL_CDECL name_is_valid(const char* name);

// VISA side of an entry.
int BRISEL_CDECL visa_config_available(EntryHandle handle);
// Answers 1 for every call; neither argument is used.
int BRISEL_CDECL sync_visa_entry(int zero, const char* key);
// Shows the stored VISA name and type in a message box and answers 1; nothing is written back.
// Answers 0 without a box when visa_config_available answers 0 for the handle. An owner that is
// not a window is replaced by null, and the box is then task modal.
int BRISEL_CDECL edit_visa_config(WindowHandle owner, EntryHandle handle);

// Every slot the plug-in does not call.
int BRISEL_CDECL unused_slot(void);

}  // namespace tarnex
