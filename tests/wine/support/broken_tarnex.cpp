// Stand-ins for a configuration utility library that cannot be bound. Built twice: once
// with an entry function that refuses (answers 1), once without the entry function. Built
// a third time as a library the module binds but a host cannot reach as a store: it lacks
// the host's own functions (tarnex_list_entries, ...), and every slot of its table answers 0.
#include "contract/binary_interface.h"

#if defined(BRISEL_TARNEX_HOSTLESS)
namespace {
int BRISEL_CDECL answer_zero() {
  return 0;
}
}  // namespace

extern "C" __declspec(dllexport) int BRISEL_CDECL
    get_tarnex_entry_pts_ex(UtilityEntryTable* table) {
  for (void*& slot : table->slots) slot = reinterpret_cast<void*>(&answer_zero);
  return 0;
}
#elif defined(BRISEL_TARNEX_REFUSES)
extern "C" __declspec(dllexport) int BRISEL_CDECL get_tarnex_entry_pts_ex(UtilityEntryTable*) {
  return 1;
}
#else
extern "C" __declspec(dllexport) int BRISEL_CDECL get_tarnex_entry_pts(UtilityEntryTable*) {
  return 0;
}
#endif
