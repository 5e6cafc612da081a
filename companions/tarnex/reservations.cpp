/*
 * Keeps the names and numbers in use in three sets behind one lock. Each operation checks its name
 * first, then holds the lock for a single look-up or change. The listing functions return copies,
 * so callers walk them without the lock.
 */
#include "reservations.h"

#include <set>

#include "srw_lock.h"
#include "store_paths.h"

namespace tarnex {

namespace {

enum : int { kMaxReservedNameLength = 255, kMaxZernNameLength = 31 };

struct Record {
  SrwLock lock;
  std::set<std::string> zern_names;
  std::set<std::string> visa_names;
  std::set<int> lus;
};

// Made while the library loads, so no first use on another thread can race its construction.
Record g_record;

Record& record() {
  return g_record;
}

// Returns a reference into the shared record, so the caller must hold the lock for as long as it
// uses it.
std::set<std::string>& names_of(NameKind kind) {
  return kind == NameKind::zern ? record().zern_names : record().visa_names;
}

bool usable(const char* name) {
  // Null and over-long names give -1 and an empty one gives 0, so one comparison rejects all
  // three.
  return bounded_length(name, kMaxReservedNameLength) > 0;
}

bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

bool name_available(NameKind kind, const char* name) {
  if (!usable(name)) return false;
  LockGuard lock(record().lock);
  return names_of(kind).count(name) == 0;
}

bool reserve(NameKind kind, const char* name) {
  if (!usable(name)) return false;
  LockGuard lock(record().lock);
  // Reservations are not counted: inserting a held name changes nothing, and one release frees it.
  names_of(kind).insert(name);
  return true;
}

bool release(NameKind kind, const char* name) {
  if (!usable(name)) return false;
  LockGuard lock(record().lock);
  return names_of(kind).erase(name) != 0;
}

bool lu_available(int lu) {
  LockGuard lock(record().lock);
  return record().lus.count(lu) == 0;
}

void reserve_lu_number(int lu) {
  LockGuard lock(record().lock);
  record().lus.insert(lu);
}

bool release_lu_number(int lu) {
  LockGuard lock(record().lock);
  return record().lus.erase(lu) != 0;
}

std::vector<std::string> reserved_names(NameKind kind) {
  LockGuard lock(record().lock);
  const std::set<std::string>& names = names_of(kind);
  return std::vector<std::string>(names.begin(), names.end());
}

std::vector<int> reserved_lus() {
  LockGuard lock(record().lock);
  return std::vector<int>(record().lus.begin(), record().lus.end());
}

bool well_formed_name(const char* name) {
  int length = bounded_length(name, kMaxZernNameLength);
  // The length test comes first because it rules out null before name[0] is read. "A1" passes;
  // "1A" and "A_1" do not.
  if (length <= 0 || !is_letter(name[0])) return false;
  for (int i = 1; i < length; ++i) {
    if (!is_letter(name[i]) && !is_digit(name[i])) return false;
  }
  return true;
}

}  // namespace tarnex
