// The host program's functions: listing entries, their handles and values, and the
// reservation record.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "entry_handles.h"
#include "entry_values.h"
#include "registry_io.h"
#include "reservations.h"
#include "store_paths.h"
#include "tarnex_host_api.h"

namespace tarnex {

namespace {

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Key order: case-insensitive, with runs of digits compared as numbers, so intf2 comes
// before intf10 and entries come in the order they were created.
bool key_before(const std::string& a, const std::string& b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (is_digit(a[i]) && is_digit(b[j])) {
      std::size_t i_end = i;
      std::size_t j_end = j;
      while (i_end < a.size() && is_digit(a[i_end])) ++i_end;
      while (j_end < b.size() && is_digit(b[j_end])) ++j_end;
      std::string x = a.substr(i, i_end - i);
      std::string y = b.substr(j, j_end - j);
      // Leading zeros go but one digit stays: "007" becomes "7", and for "000" the search finds
      // nothing, so size - 1 = 2 characters are erased, leaving "0".
      x.erase(0, std::min(x.find_first_not_of('0'), x.size() - 1));
      y.erase(0, std::min(y.find_first_not_of('0'), y.size() - 1));
      // Without leading zeros the longer run is the larger number, and runs of equal length
      // compare as text. No conversion takes place, so a run of any length cannot overflow.
      if (x.size() != y.size()) return x.size() < y.size();
      if (x != y) return x < y;
      i = i_end;
      j = j_end;
      continue;
    }
    if (lower(a[i]) != lower(b[j])) return lower(a[i]) < lower(b[j]);
    ++i;
    ++j;
  }
  if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
  // Keys equal so far, such as "intf01" and "intf1", still need a fixed order; the byte comparison
  // puts "intf01" first.
  return a < b;
}

// Either source is enough: the stored "Interface" text or the driver remembered in the handle
// record. Both comparisons are case-sensitive. An empty driver also matches entries with no
// remembered driver.
bool entry_has_driver(const std::string& key, const char* driver) {
  std::string stored;
  if (read_entry_text(key.c_str(), "Interface", stored) && stored == driver) return true;
  return handle_driver(key.c_str()) == driver;
}

}  // namespace

}  // namespace tarnex

using namespace tarnex;

// Returns how many entries were visited, including the one at which the visitor stopped by
// returning 0. A null visit just counts; a null driver lists all entries.
extern "C" int BRISEL_CDECL tarnex_list_entries(const char* driver, TarnexEntryVisitor visit,
                                                void* user) {
  if (driver != nullptr && bounded_length(driver, kMaxTextLength) < 0) return 0;
  std::vector<std::string> keys;
  {
    // The inner block closes the folder key before the first visit.
    Key folder;
    if (!open_key(interfaces_path(), KEY_READ, folder)) return 0;
    keys = subkey_names(folder.get());
  }
  // Keys the store could not address (too long for a handle record) are not entries.
  keys.erase(std::remove_if(keys.begin(), keys.end(),
                            [](const std::string& key) { return !valid_key(key.c_str()); }),
             keys.end());
  std::sort(keys.begin(), keys.end(), key_before);
  // The visitor may change the store: the list is taken before the first visit.
  int visited = 0;
  for (const std::string& key : keys) {
    if (driver != nullptr && !entry_has_driver(key, driver)) continue;
    // Checked again here because an earlier visit may have removed this entry.
    if (!entry_exists(key.c_str())) continue;
    ++visited;
    if (visit != nullptr && visit(key.c_str(), user) == 0) break;
  }
  return visited;
}

extern "C" EntryHandle BRISEL_CDECL tarnex_entry_handle(const char* key) {
  // Only an existing entry gets a record, so asking about an unknown key does not add one.
  return entry_exists(key) ? handle_for(key) : nullptr;
}

// Returns the value's full size even when less was copied: a 10-byte value read into 4 bytes
// copies 4 and returns 10. -1 means nothing was read, while 0 is an empty value. No NUL is added.
extern "C" int BRISEL_CDECL tarnex_read_value(const char* key, const char* value, int* type,
                                              void* buffer, int size) {
  StoredValue stored;
  if (!read_entry_value(key, value, stored)) return -1;
  if (type != nullptr) *type = static_cast<int>(stored.type);
  if (buffer != nullptr && size > 0) {
    std::memcpy(buffer, stored.data.data(), std::min<std::size_t>(stored.data.size(), size));
  }
  return static_cast<int>(stored.data.size());
}

extern "C" int BRISEL_CDECL tarnex_entry_path(const char* key, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  buffer[0] = '\0';
  if (!valid_key(key)) return 0;
  std::string path = key_path(key);
  // Equality fails too, since the closing NUL needs a byte: a 40-character path needs a size of
  // 41.
  if (path.size() >= static_cast<std::size_t>(size)) return 0;
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return 1;
}

extern "C" int BRISEL_CDECL tarnex_list_reservations(TarnexReservationVisitor visit, void* user) {
  int visited = 0;
  auto call = [&](int kind, const std::string& name, int lu) {
    ++visited;
    return visit == nullptr || visit(kind, name.c_str(), lu, user) != 0;
  };
  // Each list is a copy taken when its loop starts, and the record's lock is free during the
  // visits. A visitor can therefore reserve or release names; with the lock held, such a call
  // would block itself.
  for (const std::string& name : reserved_names(NameKind::zern)) {
    if (!call(kTarnexZernName, name, 0)) return visited;
  }
  for (const std::string& name : reserved_names(NameKind::visa)) {
    if (!call(kTarnexVisaName, name, 0)) return visited;
  }
  for (int lu : reserved_lus()) {
    if (!call(kTarnexLogicalUnit, std::to_string(lu), lu)) return visited;
  }
  return visited;
}
