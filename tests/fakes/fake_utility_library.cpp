/*
 * Offers a table of plain C functions whose calls end up in an in-memory store that tests can
 * seed, inspect and make fail. A call enters a slot function, finds the current fake through one
 * global pointer and runs the matching member, which logs the call before it answers or applies a
 * fault. Constructing a fake makes it current and destroying it brings back the previous one, so
 * fakes must be destroyed in reverse order. Entries, reservations and handle records are kept
 * apart: changing one does not update the others. EntryBench joins a fake platform with such a
 * store for tests that need both.
 */
#include "fake_utility_library.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "contract/module_context.h"
#include "fake_platform.h"

namespace brisel::fakes {
namespace {

// The slot signatures have no context parameter, so this one pointer is how they reach an object.
FakeUtilityLibrary* g_current = nullptr;

FakeUtilityLibrary& active() {
  // A table call without a live fake is a fault in the test itself.
  if (g_current == nullptr) std::abort();
  return *g_current;
}

// Building a std::string from a null pointer is undefined, so null becomes the text "null". The
// slots use the result for lookups as well as for the log, so null and the literal name "null"
// count as the same name there.
std::string text_arg(const char* text) {
  return text == nullptr ? "null" : text;
}

extern "C" {
// The slots only forward, keeping the C signature and calling convention of the table. Behaviour
// belongs in the members, where tests can also call it directly.
int BRISEL_CDECL slot_create_interface_entry(char key[kNewEntryKeySize]) {
  return active().create_interface_entry(key);
}
int BRISEL_CDECL slot_lu_is_available(int lu) {
  return active().lu_is_available(lu);
}
int BRISEL_CDECL slot_reserve_lu(int lu) {
  return active().reserve_lu(lu);
}
int BRISEL_CDECL slot_release_lu(int lu) {
  return active().release_lu(lu);
}
int BRISEL_CDECL slot_name_is_available(const char* name) {
  return active().name_is_available(name);
}
int BRISEL_CDECL slot_reserve_name(const char* name) {
  return active().reserve_name(name);
}
int BRISEL_CDECL slot_release_name(const char* name) {
  return active().release_name(name);
}
int BRISEL_CDECL slot_visa_name_is_available(const char* name) {
  return active().visa_name_is_available(name);
}
int BRISEL_CDECL slot_reserve_visa_name(const char* name) {
  return active().reserve_visa_name(name);
}
int BRISEL_CDECL slot_release_visa_name(const char* name) {
  return active().release_visa_name(name);
}
EntryHandle BRISEL_CDECL slot_set_entry_state(const char* key, const char* driver, int state) {
  return active().set_entry_state(key, driver, state);
}
int BRISEL_CDECL slot_purge_entry(const char* key) {
  return active().purge_entry(key);
}
int BRISEL_CDECL slot_remove_entry(const char* key) {
  return active().remove_entry(key);
}
int BRISEL_CDECL slot_get_entry_int(const char* key, const char* value, int dflt) {
  return active().get_entry_int(key, value, dflt);
}
int BRISEL_CDECL slot_get_entry_string(const char* key, const char* value, const char* dflt,
                                       char* buffer, int size) {
  return active().get_entry_string(key, value, dflt, buffer, size);
}
int BRISEL_CDECL slot_set_entry_string(const char* key, const char* value, const char* text) {
  return active().set_entry_string(key, value, text);
}
int BRISEL_CDECL slot_visa_config_available(EntryHandle handle) {
  return active().visa_config_available(handle);
}
int BRISEL_CDECL slot_sync_visa_entry(int zero, const char* key) {
  return active().sync_visa_entry(zero, key);
}
int BRISEL_CDECL slot_edit_visa_config(WindowHandle owner, EntryHandle handle) {
  return active().edit_visa_config(owner, handle);
}
int BRISEL_CDECL slot_name_is_valid(const char* name) {
  return active().name_is_valid(name);
}
int BRISEL_CDECL slot_set_entry_value(const char* key, const char* value, int type,
                                      const void* data, int size) {
  return active().set_entry_value(key, value, type, data, size);
}
// A nonzero entry_points_answer is returned with the table left untouched. This needs a live fake
// even though filling the table does not, and it adds no line to the call log.
int BRISEL_CDECL slot_get_tarnex_entry_pts_ex(UtilityEntryTable* table) {
  FakeUtilityLibrary& library = active();
  if (library.entry_points_answer != 0) return library.entry_points_answer;
  FakeUtilityLibrary::fill_table(*table);
  return 0;
}
}  // extern "C"

// Takes a byte offset and lets utility_slot_index turn it into an array index. The pointer loses
// its type here, so a caller must cast it back to the exact signature of the slot.
template <typename Function>
void put_slot(UtilityEntryTable& table, int byte_offset, Function function) {
  table.slots[utility_slot_index(byte_offset)] = reinterpret_cast<void*>(function);
}

// Leading blanks, an optional sign, decimal digits up to the first other character;
// 0 without digits, clamped to the 32-bit range.
int parse_decimal(const std::string& text) {
  std::size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) ++at;
  bool negative = false;
  // At most one sign is consumed, so "-5" gives -5 while "-+5" stops before any digit and gives 0.
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  long long value = 0;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) {
    // Capping at each digit keeps long input from overflowing long long. The cap is INT_MAX + 1,
    // or 2147483648, so that "-2147483648" still comes out exact; without a minus sign the final
    // clamp brings it down to 2147483647.
    value = std::min(value * 10 + (text[at++] - '0'), static_cast<long long>(INT_MAX) + 1);
  }
  if (negative) value = -value;
  return static_cast<int>(
      std::clamp(value, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}

}  // namespace

bool fake_name_is_valid(const char* name) {
  if (name == nullptr) return false;
  std::size_t length = std::strlen(name);
  // A name of 31 characters passes and one of 32 fails. The null check has to come first because
  // strlen needs a real string.
  if (length == 0 || length > 31) return false;
  // The character functions are defined only for unsigned char values and EOF, so a plain negative
  // char must be cast first.
  if (std::isalpha(static_cast<unsigned char>(name[0])) == 0) return false;
  return std::all_of(name, name + length,
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// previous_ takes the old pointer in the initializer list, before the body overwrites it.
FakeUtilityLibrary::FakeUtilityLibrary() : previous_(g_current) {
  // Indexing is enough to create an empty entry under the key.
  store["Aliases"];
  store["PARAMS"];
  g_current = this;
}

// With A built before B, destroying B makes A current again. Destroying A first would clear the
// pointer while B lives, and B would later restore a pointer to the dead A.
FakeUtilityLibrary::~FakeUtilityLibrary() {
  g_current = previous_;
}

FakeUtilityLibrary* FakeUtilityLibrary::current() {
  return g_current;
}

void FakeUtilityLibrary::fill_table(UtilityEntryTable& table) {
  // Clearing first makes each slot that is not assigned below null, whatever the caller's table
  // held before.
  table = {};
  table.size = kUtilityEntryTableSize;
  put_slot(table, kCreateInterfaceEntryOffset, &slot_create_interface_entry);
  put_slot(table, kLuIsAvailableOffset, &slot_lu_is_available);
  put_slot(table, kReserveLuOffset, &slot_reserve_lu);
  put_slot(table, kReleaseLuOffset, &slot_release_lu);
  put_slot(table, kNameIsAvailableOffset, &slot_name_is_available);
  put_slot(table, kReserveNameOffset, &slot_reserve_name);
  put_slot(table, kReleaseNameOffset, &slot_release_name);
  put_slot(table, kVisaNameIsAvailableOffset, &slot_visa_name_is_available);
  put_slot(table, kReserveVisaNameOffset, &slot_reserve_visa_name);
  put_slot(table, kReleaseVisaNameOffset, &slot_release_visa_name);
  put_slot(table, kSetEntryStateOffset, &slot_set_entry_state);
  put_slot(table, kRemoveEntryOffset, &slot_remove_entry);
  put_slot(table, kPurgeEntryOffset, &slot_purge_entry);
  put_slot(table, kGetEntryIntOffset, &slot_get_entry_int);
  put_slot(table, kGetEntryStringOffset, &slot_get_entry_string);
  put_slot(table, kSetEntryStringOffset, &slot_set_entry_string);
  put_slot(table, kVisaConfigAvailableOffset, &slot_visa_config_available);
  put_slot(table, kSyncVisaEntryOffset, &slot_sync_visa_entry);
  put_slot(table, kEditVisaConfigOffset, &slot_edit_visa_config);
  put_slot(table, kNameIsValidOffset, &slot_name_is_valid);
  put_slot(table, kSetEntryValueOffset, &slot_set_entry_value);
}

// The table does not remember this instance. Its calls go to the fake that is current when they
// are made, so a newer fake takes over tables installed earlier.
void FakeUtilityLibrary::install(ModuleContext& context) const {
  fill_table(context.utility_table);
}

void FakeUtilityLibrary::install(FakePlatform& platform) const {
  install(*platform.context);
}

FakeLibrary FakeUtilityLibrary::as_library() {
  FakeLibrary library;
  // The symbol is a plain function address, so the returned library can outlive a fake, but a fake
  // must be alive when the function is called.
  library.symbols["get_tarnex_entry_pts_ex"] =
      reinterpret_cast<void*>(&slot_get_tarnex_entry_pts_ex);
  return library;
}

// --- The store ------------------------------------------------------------------------

std::string FakeUtilityLibrary::new_key() const {
  // Picks the lowest free number: with Intf2 stored and Intf1 removed, the next key is Intf1
  // again. Nothing is reserved here, so a caller must insert the key before asking for another.
  for (int n = 1;; ++n) {
    std::string key = "Intf" + std::to_string(n);
    if (store.count(key) == 0) return key;
  }
}

std::string FakeUtilityLibrary::add_entry(const std::map<std::string, std::string>& texts) {
  std::string key = new_key();
  Entry& entry = store[key];
  for (const auto& [name, text] : texts) entry[name].text = text;
  return key;
}

void FakeUtilityLibrary::put_text(const std::string& key, const std::string& value,
                                  const std::string& text) {
  // Replaces the whole Value, so no bytes of an earlier binary value remain. A missing entry is
  // created on the way.
  store[key][value] = Value{false, text, {}, 1};
}

void FakeUtilityLibrary::put_bytes(const std::string& key, const std::string& value,
                                   std::vector<uint8_t> bytes) {
  // The type set here is a default, which set_entry_value overwrites with the code it was given.
  store[key][value] = Value{true, {}, std::move(bytes), kRegistryBinaryType};
}

void FakeUtilityLibrary::erase_value(const std::string& key, const std::string& value) {
  // Looking up with find keeps a missing key missing, where indexing would create an empty entry.
  auto entry = store.find(key);
  if (entry != store.end()) entry->second.erase(value);
}

bool FakeUtilityLibrary::has_entry(const std::string& key) const {
  return store.count(key) != 0;
}

bool FakeUtilityLibrary::has_value(const std::string& key, const std::string& value) const {
  return find(key, value) != nullptr;
}

// A missing value, a binary value and a stored empty text all give "", so has_value is needed to
// tell whether the value exists.
std::string FakeUtilityLibrary::text(const std::string& key, const std::string& value) const {
  const Value* stored = find(key, value);
  return stored == nullptr || stored->binary ? std::string() : stored->text;
}

std::vector<uint8_t> FakeUtilityLibrary::bytes(const std::string& key,
                                               const std::string& value) const {
  const Value* stored = find(key, value);
  return stored == nullptr || !stored->binary ? std::vector<uint8_t>() : stored->bytes;
}

// The pointer leads into the store and must not be used after the value or its entry is erased.
const FakeUtilityLibrary::Value* FakeUtilityLibrary::find(const std::string& key,
                                                          const std::string& value) const {
  auto entry = store.find(key);
  if (entry == store.end()) return nullptr;
  auto stored = entry->second.find(value);
  return stored == entry->second.end() ? nullptr : &stored->second;
}

// The fake owns the record and keeps it until its own destruction, even after remove_entry, so the
// pointer stays valid that long.
EntryHandle FakeUtilityLibrary::handle(const std::string& key) const {
  auto found = handles_.find(key);
  return found == handles_.end() ? nullptr : found->second.get();
}

// --- Call log -------------------------------------------------------------------------

void FakeUtilityLibrary::log(const std::string& function, const std::vector<std::string>& args) {
  std::string line = function + "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i != 0) line += ", ";
    line += args[i];
  }
  calls.push_back(line + ")");
}

std::vector<std::string> FakeUtilityLibrary::calls_of(const std::string& function) const {
  std::vector<std::string> result;
  // Matching from the start and including the bracket demands the full function name:
  // "name_is_available" does not pick up visa_name_is_available(GPIB0), and "reserve_" alone finds
  // nothing.
  const std::string prefix = function + "(";
  for (const std::string& call : calls) {
    if (call.compare(0, prefix.size(), prefix) == 0) result.push_back(call);
  }
  return result;
}

std::vector<std::string> FakeUtilityLibrary::changes() const {
  // The two prefixes without a bracket cover the logical unit, name and VISA name variants. Calls
  // are judged by name alone, so a write that a fault refused is listed too.
  static const char* const kChanging[] = {"create_interface_entry(",
                                          "set_entry_string(",
                                          "set_entry_value(",
                                          "set_entry_state(",
                                          "reserve_",
                                          "release_",
                                          "purge_entry(",
                                          "remove_entry("};
  std::vector<std::string> result;
  for (const std::string& call : calls) {
    for (const char* prefix : kChanging) {
      if (call.compare(0, std::strlen(prefix), prefix) == 0) {
        result.push_back(call);
        break;
      }
    }
  }
  return result;
}

// --- The slots ------------------------------------------------------------------------

int FakeUtilityLibrary::create_interface_entry(char key[kNewEntryKeySize]) {
  log("create_interface_entry", {});
  // With failing_creates at 2, the next two calls fail and the third succeeds. A failed call
  // leaves the buffer as it was.
  if (failing_creates > 0) {
    --failing_creates;
    return 0;
  }
  std::string made = new_key();
  // The empty entry claims the key, so the next new_key moves on to another number.
  store[made];
  std::snprintf(key, kNewEntryKeySize, "%s", made.c_str());
  return 1;
}

// Only the reservation record counts. A stored entry whose LU is "32" does not make unit 32
// unavailable until reserve_lu(32) is called.
int FakeUtilityLibrary::lu_is_available(int lu) {
  log("lu_is_available", {std::to_string(lu)});
  return logical_units.count(lu) == 0 ? 1 : 0;
}

// Reservations are not counted: reserving a unit twice answers 1 both times, and a single release
// frees it.
int FakeUtilityLibrary::reserve_lu(int lu) {
  log("reserve_lu", {std::to_string(lu)});
  logical_units.insert(lu);
  return 1;
}

int FakeUtilityLibrary::release_lu(int lu) {
  log("release_lu", {std::to_string(lu)});
  logical_units.erase(lu);
  return 1;
}

int FakeUtilityLibrary::name_is_available(const char* name) {
  log("name_is_available", {text_arg(name)});
  // Names are compared exactly, so reserving "gpib0" leaves "GPIB0" available. VISA names are held
  // in a set of their own.
  return names.count(text_arg(name)) == 0 ? 1 : 0;
}

int FakeUtilityLibrary::reserve_name(const char* name) {
  log("reserve_name", {text_arg(name)});
  names.insert(text_arg(name));
  return 1;
}

int FakeUtilityLibrary::release_name(const char* name) {
  log("release_name", {text_arg(name)});
  names.erase(text_arg(name));
  return 1;
}

int FakeUtilityLibrary::visa_name_is_available(const char* name) {
  log("visa_name_is_available", {text_arg(name)});
  return visa_names.count(text_arg(name)) == 0 ? 1 : 0;
}

int FakeUtilityLibrary::reserve_visa_name(const char* name) {
  log("reserve_visa_name", {text_arg(name)});
  visa_names.insert(text_arg(name));
  return 1;
}

int FakeUtilityLibrary::release_visa_name(const char* name) {
  log("release_visa_name", {text_arg(name)});
  visa_names.erase(text_arg(name));
  return 1;
}

EntryHandle FakeUtilityLibrary::set_entry_state(const char* key, const char* driver, int state) {
  log("set_entry_state", {text_arg(key), text_arg(driver), std::to_string(state)});
  // The null check must precede the lookup below, which builds a std::string from key. The store
  // is not consulted, so a key without an entry also gets a handle.
  if (null_entry_state || key == nullptr) return nullptr;
  // Indexing yields an empty pointer on the first call for a key and the existing record later.
  // Handles given out earlier therefore see each new state.
  std::unique_ptr<EntryHandleRecord>& record = handles_[key];
  if (!record) {
    record = std::make_unique<EntryHandleRecord>();
    std::snprintf(record->key, sizeof record->key, "%s", key);
  }
  // Any state other than 1 clears the flag, so 2 gives 0 just as 0 does.
  record->active = state == 1 ? 1 : 0;
  return record.get();
}

int FakeUtilityLibrary::purge_entry(const char* key) {
  log("purge_entry", {text_arg(key)});
  auto entry = store.find(text_arg(key));
  if (entry == store.end()) return 0;
  // The emptied entry stays in the store, so has_entry remains true and new_key still skips its
  // key. After remove_entry the key can be given out again.
  entry->second.clear();
  return 1;
}

int FakeUtilityLibrary::remove_entry(const char* key) {
  log("remove_entry", {text_arg(key)});
  return store.erase(text_arg(key)) != 0 ? 1 : 0;
}

int FakeUtilityLibrary::get_entry_int(const char* key, const char* value, int dflt) {
  log("get_entry_int", {text_arg(key), text_arg(value), std::to_string(dflt)});
  const Value* stored = find(text_arg(key), text_arg(value));
  if (stored == nullptr) return dflt;
  if (stored->binary) {
    uint32_t number = 0;
    for (std::size_t i = 0; i < stored->bytes.size() && i < 4; ++i) {
      // The first byte is the lowest: 10 27 in hex becomes 0x2710, which is 10000. Widening to
      // uint32_t before the shift keeps a high fourth byte out of the sign bit of int.
      number |= static_cast<uint32_t>(stored->bytes[i]) << (8 * i);
    }
    return static_cast<int>(number);
  }
  // An empty text counts as no answer and gives the default, whereas a text without digits, such
  // as "abc", is parsed and gives 0.
  if (stored->text.empty()) return dflt;
  return parse_decimal(stored->text);
}

int FakeUtilityLibrary::get_entry_string(const char* key, const char* value, const char* dflt,
                                         char* buffer, int size) {
  log("get_entry_string", {text_arg(key), text_arg(value), text_arg(dflt), std::to_string(size)});
  // This guard comes before the faults because the unterminated mode fills size bytes, and because
  // size - 1 below would wrap to a huge count for size 0.
  if (buffer == nullptr || size <= 0) return 0;
  if (string_reads == StringReads::failing) return 0;
  if (string_reads == StringReads::unterminated) {
    std::memset(buffer, 'x', static_cast<std::size_t>(size));
    return size;
  }
  const Value* stored = find(text_arg(key), text_arg(value));
  std::string result = stored != nullptr && !stored->binary ? stored->text
                       : dflt != nullptr                    ? dflt
                                                            : "";
  // One byte is held back for the NUL: "gpib0" with size 5 is cut to "gpib" and the answer is 4.
  std::size_t length = std::min(result.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, result.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

int FakeUtilityLibrary::set_entry_string(const char* key, const char* value, const char* text) {
  log("set_entry_string", {text_arg(key), text_arg(value), text_arg(text)});
  // The call is already logged at this point, so a test can see a refused write in the log but not
  // in the store.
  if (failing_writes) return 0;
  put_text(text_arg(key), text_arg(value), text_arg(text));
  return 1;
}

int FakeUtilityLibrary::visa_config_available(EntryHandle handle) {
  log("visa_config_available", {handle == nullptr ? "null" : entry_handle_key(handle)});
  return visa_config_answer;
}

// Only the log records this call; neither the store nor the handles change.
int FakeUtilityLibrary::sync_visa_entry(int zero, const char* key) {
  log("sync_visa_entry", {std::to_string(zero), text_arg(key)});
  return 0;
}

int FakeUtilityLibrary::edit_visa_config(WindowHandle owner, EntryHandle handle) {
  log("edit_visa_config", {handle == nullptr ? "null" : entry_handle_key(handle)});
  // Calling an empty std::function throws, hence the test. The callback runs after logging, so any
  // table calls it makes follow this one in the log.
  if (on_edit_visa_config) on_edit_visa_config(owner, handle);
  return 0;
}

int FakeUtilityLibrary::name_is_valid(const char* name) {
  log("name_is_valid", {text_arg(name)});
  return fake_name_is_valid(name) ? 1 : 0;
}

int FakeUtilityLibrary::set_entry_value(const char* key, const char* value, int type,
                                        const void* data, int size) {
  std::string shown = "null";
  // The bytes are formatted before the log line is written, so data must hold at least size
  // readable bytes even when writes are set to fail. A size of 0 shows as "[]".
  if (data != nullptr) {
    shown = "[";
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (int i = 0; i < size; ++i) {
      // Two hex digits and the NUL.
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
      shown += hex;
    }
    shown += "]";
  }
  log("set_entry_value",
      {text_arg(key), text_arg(value), std::to_string(type), shown, std::to_string(size)});
  if (failing_writes) return 0;
  // Clearing removes just the value; the entry stays, and a missing entry is not created.
  if (data == nullptr || size <= 0) {
    erase_value(text_arg(key), text_arg(value));
  } else {
    const auto* bytes = static_cast<const uint8_t*>(data);
    put_bytes(text_arg(key), text_arg(value), std::vector<uint8_t>(bytes, bytes + size));
    // This must follow put_bytes, which stores a new Value with the default binary type and would
    // undo an earlier assignment.
    store[text_arg(key)][text_arg(value)].type = type;
  }
  return 1;
}

// --- The bench ------------------------------------------------------------------------

EntryBench::EntryBench(bool visa) {
  // Both members are already constructed here, in declaration order: the platform first, then the
  // store that becomes current.
  store.install(fake);
  set_visa_present(visa);
  context().boards.detection_done = true;
}

void EntryBench::set_visa_present(bool visa) {
  context().settings.visa_present = visa ? 1 : 0;
  // Set for either answer, so that an absent VISA also counts as settled.
  context().settings.visa_present_done = true;
}

// The number serves as both row index and stored board number, so it must lie within the table's
// rows. Each call raises the detected count, so declare a board only once.
void EntryBench::add_board(int number, bool configured) {
  BoardSlot& slot = fake.context->boards.table.rows[number];
  slot.present = 1;
  slot.boardNumber = number;
  slot.configured = configured ? 1 : 0;
  ++fake.context->boards.detected_count;
}

// Reads the flag from the live context, so a change made since add_board shows up.
bool EntryBench::configured(int number) const {
  return fake.context->boards.table.rows[number].configured != 0;
}

}  // namespace brisel::fakes
