// Functions of our configuration utility library for the host program (beyond the
// table the plug-in uses).
#pragma once

#include "plugin/binary_interface.h"

extern "C" {

// Called once per stored entry, in key order; answer 0 to stop.
typedef int(BRISEL_CDECL* TarnexEntryVisitor)(const char* key, void* user);

// Visits the stored entries whose driver is driver (every entry when driver is null).
// Answers the number visited.
int BRISEL_CDECL tarnex_list_entries(const char* driver, TarnexEntryVisitor visit, void* user);

// The handle record of a stored entry (created on first use, inactive until
// set_entry_state activates it), or null when no such entry is stored.
EntryHandle BRISEL_CDECL tarnex_entry_handle(const char* key);

typedef int(BRISEL_CDECL* TarnexListEntriesFn)(const char*, TarnexEntryVisitor, void*);
typedef EntryHandle(BRISEL_CDECL* TarnexEntryHandleFn)(const char*);

}  // extern "C"
