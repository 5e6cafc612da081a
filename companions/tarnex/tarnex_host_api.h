// Functions of our configuration utility library for the host program (beyond the
// table the plug-in uses).
#pragma once

#include "contract/binary_interface.h"

extern "C" {

// Fills the table whose size word is 172 and answers 0; answers nonzero (and leaves the
// table alone) for a null table or another size word.
int BRISEL_CDECL get_tarnex_entry_pts_ex(UtilityEntryTable* table);

// Called once per stored entry, in key order; answer 0 to stop.
typedef int(BRISEL_CDECL* TarnexEntryVisitor)(const char* key, void* user);

// Visits the stored entries whose driver is driver (every entry when driver is null).
// Answers the number visited.
int BRISEL_CDECL tarnex_list_entries(const char* driver, TarnexEntryVisitor visit, void* user);

// The handle record of a stored entry (created on first use, inactive until
// set_entry_state activates it), or null when no such entry is stored.
EntryHandle BRISEL_CDECL tarnex_entry_handle(const char* key);

// Copies up to size bytes of a stored value into buffer (which may be null when size is 0)
// and its registry type (1 text, 3 binary, 4 DWORD, ...) into *type when type is not null.
// Answers the stored size in bytes, which may exceed size, or -1 when nothing is stored.
int BRISEL_CDECL tarnex_read_value(const char* key, const char* value, int* type, void* buffer,
                                   int size);

// The registry path under HKEY_LOCAL_MACHINE of the key that stores key, NUL-terminated in
// buffer. Answers 1, or 0 (buffer empty when size allows) for an invalid key or a buffer too
// small.
int BRISEL_CDECL tarnex_entry_path(const char* key, char* buffer, int size);

enum TarnexReservationKind : int32_t {
  kTarnexZernName = 0,
  kTarnexVisaName = 1,
  kTarnexLogicalUnit = 2,
};

// Called once per reservation: the ZERN names, then the VISA names, then the logical units,
// each in ascending order. name is the name (the decimal text for a logical unit); lu is the
// logical unit (0 for a name). Answer 0 to stop.
typedef int(BRISEL_CDECL* TarnexReservationVisitor)(int kind, const char* name, int lu, void* user);

// Visits the reservation record. Answers the number visited.
int BRISEL_CDECL tarnex_list_reservations(TarnexReservationVisitor visit, void* user);

typedef int(BRISEL_CDECL* TarnexListEntriesFn)(const char*, TarnexEntryVisitor, void*);
typedef EntryHandle(BRISEL_CDECL* TarnexEntryHandleFn)(const char*);
typedef int(BRISEL_CDECL* TarnexReadValueFn)(const char*, const char*, int*, void*, int);
typedef int(BRISEL_CDECL* TarnexEntryPathFn)(const char*, char*, int);
typedef int(BRISEL_CDECL* TarnexListReservationsFn)(TarnexReservationVisitor, void*);

}  // extern "C"
