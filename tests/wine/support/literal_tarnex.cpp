// A configuration utility library whose table is laid out from the contract's literal byte
// offsets, not from the shared header: every slot function knows the offset it was placed
// at and writes "<offset> <name>(<arguments>)" to a log the test reads back. It keeps just
// enough of a store (texts per entry, the names and units in use, one handle record per
// entry) for the module's operations to run their course.
//
// It stands apart from the table of the library's answers (tests/native/utility_library_cases.h,
// which tarnex32.dll and the fake answer alike) on purpose: it is a probe of where each call
// lands, not a model of what the library answers, and it must share no code with the module,
// the fake or tarnex32.dll, whose tables come from the shared header's slot list. Its answers
// are only what the binary-contract tests need: integers are read with atoi and binary values
// are not kept, since the module, the only writer in those tests, stores decimal texts.
//
// Exports besides get_tarnex_entry_pts_ex:
//   const char* literal_tarnex_log(void)   the log, one call per line
//   void literal_tarnex_clear_log(void)
//   int literal_tarnex_size_word(void)     the size word the caller set before the fill
//   void literal_tarnex_forget_reservations(void)  nothing counts as used any more, as at
//                                          a host's start-up before validation
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

// C linkage keeps the exported names unmangled, so they can be looked up by their plain names.
#define LITERAL_EXPORT extern "C" __declspec(dllexport)

namespace {

// The host's entry record as the contract fixes it: key text first, active flag at byte 32.
struct HandleRecord {
  // Key comes first so that a handle's address is also the address of its key text, which
  // handle_key relies on.
  char key[32];
  int32_t active;
};
static_assert(offsetof(HandleRecord, active) == 32, "active flag at byte 32");

// All state is global to the loaded library and unguarded, so calls are expected from one thread
// at a time. Entries, reservations and handle records are kept apart: changing one never updates
// the others.
std::string g_log;
int32_t g_size_word = 0;
std::map<std::string, std::map<std::string, std::string>> g_entries;
std::set<std::string> g_names;
std::set<std::string> g_visa_names;
std::set<int> g_units;
std::map<std::string, std::unique_ptr<HandleRecord>> g_handles;
int g_next_key = 0;

// Makes null printable in the log. The same conversion is used for map and set keys, so a null
// pointer and the text "null" name the same thing.
std::string text(const char* value) {
  return value == nullptr ? "null" : value;
}

void log_call(int offset, const char* name, const std::string& arguments) {
  g_log += std::to_string(offset) + " " + name + "(" + arguments + ")\n";
}

// Reads the handle as the key text at the start of its HandleRecord, so it must be null or a
// pointer that set_entry_state returned.
std::string handle_key(const void* handle) {
  return handle == nullptr ? "null" : static_cast<const char*>(handle);
}

int available(const std::set<std::string>& used, const char* name) {
  return used.count(text(name)) == 0 ? 1 : 0;
}

}  // namespace

extern "C" {

// Numbers only go up: the first calls give intf0 and intf1, and removing intf0 doesn't free its
// number. The entry exists at once, without values. At most 20 bytes with the NUL are written to
// key, so the caller's buffer needs that much room.
static int __cdecl create_interface_entry(char* key) {
  std::string made = "intf" + std::to_string(g_next_key++);
  log_call(8, "create_interface_entry", "");
  g_entries[made];
  std::snprintf(key, 20, "%s", made.c_str());
  return 1;
}

// Asking doesn't reserve: the unit stays available until reserve_lu is called for it.
static int __cdecl lu_is_available(int lu) {
  log_call(24, "lu_is_available", std::to_string(lu));
  return g_units.count(lu) == 0 ? 1 : 0;
}
// Answers 1 even when the unit is already reserved; the set holds it once, so one release_lu frees
// it however often it was reserved.
static int __cdecl reserve_lu(int lu) {
  log_call(28, "reserve_lu", std::to_string(lu));
  g_units.insert(lu);
  return 1;
}
static int __cdecl release_lu(int lu) {
  log_call(32, "release_lu", std::to_string(lu));
  g_units.erase(lu);
  return 1;
}
// The comparison is exact, so gpib0 and GPIB0 are different names. VISA names have a set of their
// own, and the same text can be in use in both.
static int __cdecl name_is_available(const char* name) {
  log_call(36, "name_is_available", text(name));
  return available(g_names, name);
}
static int __cdecl reserve_name(const char* name) {
  log_call(40, "reserve_name", text(name));
  g_names.insert(text(name));
  return 1;
}
static int __cdecl release_name(const char* name) {
  log_call(44, "release_name", text(name));
  g_names.erase(text(name));
  return 1;
}
static int __cdecl visa_name_is_available(const char* name) {
  log_call(48, "visa_name_is_available", text(name));
  return available(g_visa_names, name);
}
static int __cdecl reserve_visa_name(const char* name) {
  log_call(52, "reserve_visa_name", text(name));
  g_visa_names.insert(text(name));
  return 1;
}
static int __cdecl release_visa_name(const char* name) {
  log_call(56, "release_visa_name", text(name));
  g_visa_names.erase(text(name));
  return 1;
}

// The first call for a key creates its record and later calls only change the active flag, so a
// key keeps the same handle. The driver is logged but not stored.
static void* __cdecl set_entry_state(const char* key, const char* driver, int state) {
  log_call(60, "set_entry_state", text(key) + ", " + text(driver) + ", " + std::to_string(state));
  // The map owns the record through a unique_ptr, and nothing erases from g_handles, so a returned
  // handle stays valid while the library is loaded, even after remove_entry.
  std::unique_ptr<HandleRecord>& record = g_handles[text(key)];
  if (!record) {
    record = std::make_unique<HandleRecord>();
    std::snprintf(record->key, sizeof record->key, "%s", text(key).c_str());
  }
  // Any nonzero state is stored as 1.
  record->active = state != 0 ? 1 : 0;
  return record.get();
}

// Drops the entry with its values but leaves its names and unit reserved; those have their own
// release functions. An unknown key also answers 1.
static int __cdecl remove_entry(const char* key) {
  log_call(64, "remove_entry", text(key));
  g_entries.erase(text(key));
  return 1;
}
// Empties the entry but keeps it in the store, unlike remove_entry. An unknown key is not created.
static int __cdecl purge_entry(const char* key) {
  log_call(72, "purge_entry", text(key));
  auto found = g_entries.find(text(key));
  if (found != g_entries.end()) found->second.clear();
  return 1;
}

// Null covers both a missing entry and a missing value. The pointer refers into g_entries, so it
// is to be used before that value is changed or erased. Looking up with find avoids creating
// entries, which operator[] would do.
static const std::string* stored(const char* key, const char* value) {
  auto entry = g_entries.find(text(key));
  if (entry == g_entries.end()) return nullptr;
  auto found = entry->second.find(text(value));
  return found == entry->second.end() ? nullptr : &found->second;
}

static int __cdecl get_entry_int(const char* key, const char* value, int dflt) {
  log_call(84, "get_entry_int", text(key) + ", " + text(value) + ", " + std::to_string(dflt));
  const std::string* found = stored(key, value);
  // A missing or empty value gives the default, but a text without a leading number gives 0, as
  // atoi does: "12" gives 12 and "abc" gives 0.
  return found == nullptr || found->empty() ? dflt : std::atoi(found->c_str());
}

static int __cdecl get_entry_string(const char* key, const char* value, const char* dflt,
                                    char* buffer, int size) {
  log_call(88, "get_entry_string",
           text(key) + ", " + text(value) + ", " + text(dflt) + ", " + std::to_string(size));
  if (size <= 0) return 0;
  const std::string* found = stored(key, value);
  std::string result = found != nullptr ? *found : text(dflt);
  // Cuts the text to fit and terminates it; the answer is the length that fitted. "GPIB0" with
  // size 4 leaves "GPI" and answers 3. The default applies only to a missing value, so a stored
  // empty text comes back empty.
  std::snprintf(buffer, static_cast<std::size_t>(size), "%s", result.c_str());
  return static_cast<int>(std::strlen(buffer));
}

static int __cdecl set_entry_string(const char* key, const char* value, const char* data) {
  log_call(92, "set_entry_string", text(key) + ", " + text(value) + ", " + text(data));
  // Creates the entry or the value when missing and replaces an existing text.
  g_entries[text(key)][text(value)] = text(data);
  return 1;
}

static int __cdecl visa_config_available(void* handle) {
  log_call(108, "visa_config_available", handle_key(handle));
  return 1;
}
// Only logged, like edit_visa_config below: no stored entry changes, and the answer is 0.
static int __cdecl sync_visa_entry(int zero, const char* key) {
  log_call(116, "sync_visa_entry", std::to_string(zero) + ", " + text(key));
  return 0;
}
static int __cdecl edit_visa_config(void* owner, void* handle) {
  log_call(120, "edit_visa_config",
           std::string(owner != nullptr ? "owner" : "null") + ", " + handle_key(handle));
  return 0;
}
static int __cdecl name_is_valid(const char* name) {
  log_call(124, "name_is_valid", text(name));
  const std::string checked = text(name);
  // Accepts 1 to 31 characters, a letter first and then letters or digits: gpib0 passes, while
  // 0gpib and "gpib 0" don't. The check doesn't look at whether the name is in use.
  if (checked.empty() || checked.size() > 31 || !IsCharAlphaA(checked[0])) return 0;
  for (char c : checked) {
    if (!IsCharAlphaNumericA(c)) return 0;
  }
  return 1;
}
static int __cdecl set_entry_value(const char* key, const char* value, int type, const void* data,
                                   int size) {
  // The call is logged but nothing is stored, so get_entry_int and get_entry_string don't see the
  // value. The data pointer is logged as a word to keep the line the same in every run.
  log_call(164, "set_entry_value",
           text(key) + ", " + text(value) + ", " + std::to_string(type) + ", " +
               (data == nullptr ? "null" : "data") + ", " + std::to_string(size));
  return 1;
}

}  // extern "C"

namespace {

// Slots the module never calls: a call is logged with its offset, and answers 0.
template <int Offset>
int __cdecl unused_slot() {
  // With __cdecl the caller removes the arguments, so this function without parameters can stand
  // in for a slot of any signature. One instance per offset lets the log tell which slot was
  // called.
  log_call(Offset, "unused", "");
  return 0;
}

template <typename Function>
void put(unsigned char* table, int offset, Function function) {
  // Copied bytewise at an exact offset. The slots lie 4 bytes apart, so the layout holds only
  // where pointers are 4 bytes wide.
  void* pointer = reinterpret_cast<void*>(function);
  std::memcpy(table + offset, &pointer, sizeof pointer);
}

template <int... Index>
void put_unused(unsigned char* table, std::integer_sequence<int, Index...>) {
  (put(table, 4 + 4 * Index, &unused_slot<4 + 4 * Index>), ...);
}

}  // namespace

LITERAL_EXPORT int __cdecl get_tarnex_entry_pts_ex(void* table_address) {
  auto* table = static_cast<unsigned char*>(table_address);
  // Taken from offset 0, where the caller put it; the fill starts at offset 4 and leaves the word
  // as it was.
  std::memcpy(&g_size_word, table, sizeof g_size_word);
  // 42 pointers at byte offsets 4 to 168 of the 172-byte table.
  put_unused(table, std::make_integer_sequence<int, 42>());
  // These must follow put_unused, which fills every slot: each put replaces the placeholder at its
  // offset. An offset here has to agree with the one its function logs, or the log would name the
  // wrong slot.
  put(table, 8, &create_interface_entry);
  put(table, 24, &lu_is_available);
  put(table, 28, &reserve_lu);
  put(table, 32, &release_lu);
  put(table, 36, &name_is_available);
  put(table, 40, &reserve_name);
  put(table, 44, &release_name);
  put(table, 48, &visa_name_is_available);
  put(table, 52, &reserve_visa_name);
  put(table, 56, &release_visa_name);
  put(table, 60, &set_entry_state);
  put(table, 64, &remove_entry);
  put(table, 72, &purge_entry);
  put(table, 84, &get_entry_int);
  put(table, 88, &get_entry_string);
  put(table, 92, &set_entry_string);
  put(table, 108, &visa_config_available);
  put(table, 116, &sync_visa_entry);
  put(table, 120, &edit_visa_config);
  put(table, 124, &name_is_valid);
  put(table, 164, &set_entry_value);
  return 0;
}

LITERAL_EXPORT const char* __cdecl literal_tarnex_log(void) {
  // The pointer refers to the live log, so a caller must copy the text before the next logged call
  // or clear.
  return g_log.c_str();
}

LITERAL_EXPORT void __cdecl literal_tarnex_clear_log(void) {
  g_log.clear();
}

LITERAL_EXPORT int __cdecl literal_tarnex_size_word(void) {
  return g_size_word;
}

LITERAL_EXPORT void __cdecl literal_tarnex_forget_reservations(void) {
  // Entries, their values, the handle records, the log and the key counter all stay.
  g_names.clear();
  g_visa_names.clear();
  g_units.clear();
}
