// The reservation slots: thin answers over the in-memory reservation record.
#include "reservations.h"
#include "tarnex_slots.h"

namespace tarnex {

int BRISEL_CDECL lu_is_available(int lu) {
  return lu_available(lu) ? 1 : 0;
}
int BRISEL_CDECL reserve_lu(int lu) {
  // A number already held is simply kept, so this slot has no failure to report.
  reserve_lu_number(lu);
  return 1;
}
int BRISEL_CDECL release_lu(int lu) {
  return release_lu_number(lu) ? 1 : 0;
}

int BRISEL_CDECL name_is_available(const char* name) {
  return name_available(NameKind::zern, name) ? 1 : 0;
}
// Answers 1 for a name that was already reserved too; only name_is_available tells a caller that
// it is taken.
int BRISEL_CDECL reserve_name(const char* name) {
  return reserve(NameKind::zern, name) ? 1 : 0;
}
// Answers 0 when the name was not reserved, so a second release of it gives 0.
int BRISEL_CDECL release_name(const char* name) {
  return release(NameKind::zern, name) ? 1 : 0;
}

int BRISEL_CDECL visa_name_is_available(const char* name) {
  return name_available(NameKind::visa, name) ? 1 : 0;
}
int BRISEL_CDECL reserve_visa_name(const char* name) {
  return reserve(NameKind::visa, name) ? 1 : 0;
}
int BRISEL_CDECL release_visa_name(const char* name) {
  return release(NameKind::visa, name) ? 1 : 0;
}

// Judges the form alone and does not consult the record.
int BRISEL_CDECL name_is_valid(const char* name) {
  return well_formed_name(name) ? 1 : 0;
}

}  // namespace tarnex
