// Stand-ins for a configuration utility library that cannot be bound. Built twice: once
// with an entry function that refuses (answers 1), once without the entry function.
#include "contract/binary_interface.h"

#if defined(BRISEL_TARNEX_REFUSES)
extern "C" __declspec(dllexport) int BRISEL_CDECL get_tarnex_entry_pts_ex(UtilityEntryTable*) {
  return 1;
}
#else
extern "C" __declspec(dllexport) int BRISEL_CDECL get_tarnex_entry_pts(UtilityEntryTable*) {
  return 0;
}
#endif
