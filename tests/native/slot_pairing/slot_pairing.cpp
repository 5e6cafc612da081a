// Compiled, not run: by tests/native/CMakeLists.txt's slot_pairing tests, once as it is (it
// must compile) and once with WRONG_PAIRING (it must not): a function put into a slot of
// another signature, and a slot read at an offset the list does not name.
#include "contract/binary_interface.h"

namespace {

int BRISEL_CDECL takes_a_unit(int lu) {
  return lu;
}
int BRISEL_CDECL takes_a_name(const char* name) {
  return name == nullptr ? 0 : 1;
}

}  // namespace

void fill(UtilityEntryTable& table) {
  put_utility_slot<kReserveLuOffset>(table, &takes_a_unit);
  put_utility_slot<kReserveNameOffset>(table, &takes_a_name);
#if defined(WRONG_PAIRING)
  put_utility_slot<kReserveNameOffset>(table, &takes_a_unit);
#endif
}

int call(const UtilityEntryTable& table) {
#if defined(WRONG_PAIRING_OFFSET)
  return utility_slot<68>(table)(1);  // between remove_entry and purge_entry: no slot
#else
  return utility_slot<kReserveLuOffset>(table)(1);
#endif
}
