/*
 * Plays the utility library behind the module's entry table, with entries, names and logical units
 * held in memory. A table slot is a plain C function without an object argument, so it reaches the
 * library through current_, the one constructed last; libraries must therefore be destroyed in
 * reverse order of construction. The table is filled either directly by install or through the
 * exported function that as_library gives to the fake loader. Policy fields such as writes,
 * handles and reservations decide how strictly the slot members answer, and the fixture joins a
 * library with a fake platform.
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

// The count rises before the member runs, so refused calls and calls made with logging off are
// counted as well.
template <typename Library>
Library& active() {
  // A table call without a live library is a fault in the test itself.
  Library* library = Library::current();
  if (library == nullptr) std::abort();
  ++library->call_count;
  return *library;
}

// The sizes are compared first because this form of std::equal reads as many characters from b as
// a has.
bool same_text_any_case(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// A std::string must not be built from a null pointer; the word "null" stands in for it in the log
// and in lookups.
std::string text_arg(const char* text) {
  return text == nullptr ? "null" : text;
}

// The table's function for a slot: a plain C function of the slot's type that calls the
// member of the same name on the current library. A member whose signature is not the slot's
// does not match Member's type and does not compile.
template <typename Function>
struct Route;
// Taking the pointer type apart gives call the slot's exact signature and calling convention.
// Member is a template argument, so each slot has a function of its own and needs no data at run
// time.
template <typename Result, typename... Args>
struct Route<Result(BRISEL_CDECL*)(Args...)> {
  template <typename Library, Result (Library::*Member)(Args...)>
  static Result BRISEL_CDECL call(Args... args) {
    return (active<Library>().*Member)(args...);
  }
};

template <typename L>
int BRISEL_CDECL slot_get_tarnex_entry_pts_ex(UtilityEntryTable* table) {
  L& library = active<L>();
  // A nonzero answer plays a failing export: it is returned before the table is touched.
  if (library.entry_points_answer != 0) return library.entry_points_answer;
  L::fill_table(*table);
  return 0;
}

// The fake's reading: leading white space, an optional sign, decimal digits up to the first
// other character; 0 without digits, clamped to the 32-bit range.
int fake_decimal(const std::string& text) {
  std::size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  long long value = 0;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) {
    // The cap is 2147483648, one above INT_MAX, so value * 10 cannot overflow however many digits
    // follow. "-2147483648" still comes out exactly, while "99999999999" stays at the cap and the
    // clamp below makes it 2147483647.
    value = std::min(value * 10 + (text[at++] - '0'), static_cast<long long>(INT_MAX) + 1);
  }
  if (negative) value = -value;
  return static_cast<int>(
      std::clamp(value, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}

// tarnex32.dll's reading: leading blanks and TABs, an optional sign, decimal digits up to the
// first other character; no digits or outside the 32-bit range gives the default.
int tarnex32_decimal(const std::string& text, int dflt) {
  std::size_t at = text.find_first_not_of(" \t");
  // An empty text or one of blanks and TABs alone ends here, so text[at] below is a valid
  // character.
  if (at == std::string::npos) return dflt;
  const bool negative = text[at] == '-';
  if (text[at] == '-' || text[at] == '+') ++at;
  long long value = 0;
  bool digits = false;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 + (text[at] - '0');
    // 2147483648 is let through because a minus sign turns it into INT_MIN; without the sign the
    // last check rejects it. Leaving the loop early also keeps value from overflowing on long
    // texts.
    if (value > static_cast<long long>(INT_MAX) + 1) return dflt;
    digits = true;
  }
  if (negative) value = -value;
  // The digits flag separates "0" from a lone sign: "-" gives the default, " -12x" gives -12.
  if (!digits || value > INT_MAX || value < INT_MIN) return dflt;
  return static_cast<int>(value);
}

// The tarnex32 reading accepts a single byte and gives the default for other lengths. The other
// reading joins up to four bytes, lowest first, so 01 02 gives 0x0201 = 513, further bytes are
// ignored and empty data give 0 instead of the default.
int read_binary(const std::vector<uint8_t>& bytes, int dflt, IntReading reading) {
  if (reading == IntReading::tarnex32) return bytes.size() == 1 ? bytes[0] : dflt;
  uint32_t number = 0;
  for (std::size_t i = 0; i < bytes.size() && i < 4; ++i) {
    number |= static_cast<uint32_t>(bytes[i]) << (8 * i);
  }
  return static_cast<int>(number);
}

}  // namespace

// Accepts 1 to 31 characters, a letter followed by letters or digits: "gpib0" passes, "0gpib" and
// "gpib_0" do not.
bool fake_name_is_valid(const char* name) {
  if (name == nullptr) return false;
  std::size_t length = std::strlen(name);
  if (length == 0 || length > 31) return false;
  if (std::isalpha(static_cast<unsigned char>(name[0])) == 0) return false;
  return std::all_of(name, name + length,
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Makes this library the current one and remembers the one before it, so that libraries can be
// nested. Two entries exist from the start, which a test that counts the store's entries has to
// allow for.
template <typename O>
UtilityLibrary<O>::UtilityLibrary() : previous_(current_) {
  store["Aliases"];
  store["PARAMS"];
  current_ = this;
}

// Puts back the library that was current at construction. Destroyed out of order, it would leave
// current_ on the wrong object.
template <typename O>
UtilityLibrary<O>::~UtilityLibrary() {
  current_ = previous_;
}

template <typename O>
UtilityLibrary<O>* UtilityLibrary<O>::current() {
  return current_;
}

template <typename O>
void UtilityLibrary<O>::fill_table(UtilityEntryTable& table) {
  using L = UtilityLibrary<O>;
  // Clearing first leaves slots that the list does not name zeroed.
  table = {};
  table.size = kUtilityEntryTableSize;
// One name serves as both slot and member, so a listed slot without a matching member does not
// compile. The functions are bound to the library's type and not to this object: a filled table
// serves whichever library of that type is current when it is called.
#define BRISEL_FAKE_PUT_SLOT(name, constant, offset, Function) \
  put_utility_slot<offset>(table, &Route<Function>::template call<L, &L::name>);
  BRISEL_UTILITY_SLOTS(BRISEL_FAKE_PUT_SLOT)
#undef BRISEL_FAKE_PUT_SLOT
}

template <typename O>
void UtilityLibrary<O>::install(ModuleContext& context) const {
  fill_table(context.utility_table);
}

// Fills the table of the context the platform holds now. FakePlatform::reload makes a new context,
// which does not take this table over.
template <typename O>
void UtilityLibrary<O>::install(FakePlatform& platform) const {
  install(*platform.context);
}

template <typename O>
FakeLibrary UtilityLibrary<O>::as_library() {
  FakeLibrary library;
  // The symbol fills the table from the library that is current at the time of the call, so the
  // FakeLibrary may be copied freely but needs a live library when used.
  library.symbols["get_tarnex_entry_pts_ex"] =
      reinterpret_cast<void*>(&slot_get_tarnex_entry_pts_ex<UtilityLibrary<O>>);
  return library;
}

// --- The store ------------------------------------------------------------------------

template <typename O>
std::string UtilityLibrary<O>::new_key() const {
  // The lowest free number wins, so the key of a removed entry is given out again: with Intf1 and
  // Intf3 stored the result is Intf2. has_entry ignores case, so "INTF2" would count as taken.
  const bool from_zero = new_keys == NewKeys::from_intf0;
  for (int n = from_zero ? 0 : 1;; ++n) {
    std::string key = (from_zero ? "intf" : "Intf") + std::to_string(n);
    if (!has_entry(key)) return key;
  }
}

// Sets an entry up from the test's side: nothing is logged, and neither failing_creates nor the
// write policy applies.
template <typename O>
std::string UtilityLibrary<O>::add_entry(const std::map<std::string, std::string>& texts) {
  std::string key = new_key();
  Entry& entry = store[key];
  for (const auto& [name, text] : texts) entry[name].text = text;
  return key;
}

template <typename O>
void UtilityLibrary<O>::put_text(const std::string& key, const std::string& value,
                                 const std::string& text) {
  // With "Intf1" stored, a write to "INTF1" lands in that entry; an unknown key creates a new one.
  // The old value is replaced whole, including its type and bytes.
  store[spelled(key)][value] = Value{false, text, {}, 1};
}

template <typename O>
void UtilityLibrary<O>::put_bytes(const std::string& key, const std::string& value,
                                  std::vector<uint8_t> bytes) {
  store[spelled(key)][value] = Value{true, {}, std::move(bytes), kRegistryBinaryType};
}

template <typename O>
void UtilityLibrary<O>::erase_value(const std::string& key, const std::string& value) {
  // The key may differ in case, but the value name must be the stored one; set_entry_value
  // resolves it through stored_name first.
  auto entry = store.find(spelled(key));
  if (entry != store.end()) entry->second.erase(value);
}

template <typename O>
bool UtilityLibrary<O>::has_entry(const std::string& key) const {
  return store.count(spelled(key)) != 0;
}

template <typename O>
bool UtilityLibrary<O>::has_value(const std::string& key, const std::string& value) const {
  return find(key, value) != nullptr;
}

template <typename O>
std::string UtilityLibrary<O>::text(const std::string& key, const std::string& value) const {
  const Value* stored = find(key, value);
  // A missing value, a binary one and an empty text look alike here; has_value tells whether
  // something is stored.
  return stored == nullptr || stored->binary ? std::string() : stored->text;
}

template <typename O>
std::vector<uint8_t> UtilityLibrary<O>::bytes(const std::string& key,
                                              const std::string& value) const {
  const Value* stored = find(key, value);
  return stored == nullptr || !stored->binary ? std::vector<uint8_t>() : stored->bytes;
}

// The lookup behind the readers: keys match in any case, value names as value_names says. The
// pointer leads into the store and must not be kept across a change to it.
template <typename O>
const typename UtilityLibrary<O>::Value* UtilityLibrary<O>::find(const std::string& key,
                                                                 const std::string& value) const {
  auto entry = store.find(spelled(key));
  if (entry == store.end()) return nullptr;
  auto stored = entry->second.find(stored_name(key, value));
  return stored == entry->second.end() ? nullptr : &stored->second;
}

template <typename O>
std::string UtilityLibrary<O>::stored_name(const std::string& key, const std::string& value) const {
  if (value_names == ValueNames::exact_case) return value;
  auto entry = store.find(spelled(key));
  // An exact match wins over one that differs in case, so names that differ only in case stay
  // apart. For an unknown entry or value the name comes back unchanged, which lets writers use it
  // for a new value.
  if (entry == store.end() || entry->second.count(value) != 0) return value;
  for (const auto& stored : entry->second) {
    if (same_text_any_case(stored.first, value)) return stored.first;
  }
  return value;
}

// With Writes::any a write may create its entry, even for a null key; otherwise the entry must
// already exist. failing_writes overrides both.
template <typename O>
bool UtilityLibrary<O>::takes_write(const char* key) const {
  if (failing_writes) return false;
  return writes == Writes::any || (key != nullptr && store.count(spelled(key)) != 0);
}

// Under always_one each name passes, null and empty included; otherwise it needs 1 to 255
// characters.
template <typename O>
bool UtilityLibrary<O>::usable_name(const char* name) const {
  if (reservations == Reservations::always_one) return true;
  const std::size_t length = name == nullptr ? 0 : std::strlen(name);
  return length > 0 && length <= 255;
}

template <typename O>
void UtilityLibrary<O>::retire_handle(const std::string& key) {
  if (handles != Handles::stored_entries) return;
  auto record = handles_.find(spelled(key));
  // The record is marked inactive but not deleted, so an EntryHandle that a caller still holds
  // keeps pointing at live memory.
  if (record != handles_.end()) record->second->active = 0;
}

template <typename O>
std::string UtilityLibrary<O>::spelled(const std::string& key) const {
  // The exact spelling is tried first, then the whole store is scanned without regard to case. An
  // unknown key is returned as given, so the result can also be used to insert.
  if (store.count(key) != 0) return key;
  auto folded = [](const std::string& text) {
    std::string lower = text;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
  };
  const std::string wanted = folded(key);
  for (const auto& entry : store) {
    if (folded(entry.first) == wanted) return entry.first;
  }
  return key;
}

// Takes both spellings for each number: first 0 and count 2 give gpib0 and gpib1 as names, GPIB0
// and GPIB1 as VISA names.
template <typename O>
void UtilityLibrary<O>::take_names(int first, int count) {
  for (int n = first; n < first + count; ++n) {
    names.insert("gpib" + std::to_string(n));
    visa_names.insert("GPIB" + std::to_string(n));
  }
}

template <typename O>
void UtilityLibrary<O>::take_logical_units(int first, int count) {
  for (int lu = first; lu < first + count; ++lu) logical_units.insert(lu);
}

template <typename O>
EntryHandle UtilityLibrary<O>::handle(const std::string& key) const {
  auto found = handles_.find(spelled(key));
  // Null until set_entry_state has made a record for the key.
  return found == handles_.end() ? nullptr : found->second.get();
}

// --- Call log -------------------------------------------------------------------------

template <typename O>
void UtilityLibrary<O>::log(const char* function, std::initializer_list<std::string> args) {
  // Gives lines such as "reserve_lu(3)" or "create_interface_entry()". calls_of and changes match
  // on the start of the line, so this form has to stay in step with them.
  std::string line = std::string(function) + "(";
  bool first = true;
  for (const std::string& arg : args) {
    if (!first) line += ", ";
    line += arg;
    first = false;
  }
  calls.push_back(line + ")");
}

template <typename O>
std::vector<std::string> UtilityLibrary<O>::calls_of(const std::string& function) const {
  std::vector<std::string> result;
  // The parenthesis makes the whole function name count, not just its beginning. With log_calls
  // off there is nothing to find.
  const std::string prefix = function + "(";
  for (const std::string& call : calls) {
    if (call.compare(0, prefix.size(), prefix) == 0) result.push_back(call);
  }
  return result;
}

template <typename O>
std::vector<std::string> UtilityLibrary<O>::changes() const {
  // "reserve_" and "release_" lack the parenthesis on purpose of matching the logical unit, name
  // and VISA name calls alike. A new slot that changes state needs a prefix here to show up in
  // changes().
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

template <typename O>
int UtilityLibrary<O>::create_interface_entry(char key[kNewEntryKeySize]) {
  // Here as in the other slots the log line comes before the checks, so refused calls are visible
  // to the test.
  if (log_calls) log("create_interface_entry", {});
  // A countdown: 2 makes the next two calls fail without touching key, and the third succeeds.
  if (failing_creates > 0) {
    --failing_creates;
    return 0;
  }
  std::string made = new_key();
  // Indexing stores an empty entry, so the next new_key passes over this key.
  store[made];
  std::snprintf(key, kNewEntryKeySize, "%s", made.c_str());
  return 1;
}

template <typename O>
int UtilityLibrary<O>::lu_is_available(int lu) {
  if (log_calls) log("lu_is_available", {std::to_string(lu)});
  return logical_units.count(lu) == 0 ? 1 : 0;
}

template <typename O>
int UtilityLibrary<O>::reserve_lu(int lu) {
  if (log_calls) log("reserve_lu", {std::to_string(lu)});
  // Reserving a unit that is already taken changes nothing and still answers 1; lu_is_available is
  // the call that tells.
  logical_units.insert(lu);
  return 1;
}

template <typename O>
int UtilityLibrary<O>::release_lu(int lu) {
  if (log_calls) log("release_lu", {std::to_string(lu)});
  const bool held = logical_units.erase(lu) != 0;
  // The unit is freed first and the answer chosen afterwards: releasing one that was not held
  // gives 0, or 1 under always_one.
  return held || reservations == Reservations::always_one ? 1 : 0;
}

template <typename O>
int UtilityLibrary<O>::name_is_available(const char* name) {
  if (log_calls) log("name_is_available", {text_arg(name)});
  // An unusable name is reported as not available, the same answer as for a taken one.
  if (!usable_name(name)) return 0;
  return names.count(text_arg(name)) == 0 ? 1 : 0;
}

template <typename O>
int UtilityLibrary<O>::reserve_name(const char* name) {
  if (log_calls) log("reserve_name", {text_arg(name)});
  if (!usable_name(name)) return 0;
  names.insert(text_arg(name));
  return 1;
}

template <typename O>
int UtilityLibrary<O>::release_name(const char* name) {
  if (log_calls) log("release_name", {text_arg(name)});
  if (!usable_name(name)) return 0;
  const bool held = names.erase(text_arg(name)) != 0;
  // As with logical units, releasing a name that is not held succeeds only under always_one.
  return held || reservations == Reservations::always_one ? 1 : 0;
}

template <typename O>
int UtilityLibrary<O>::visa_name_is_available(const char* name) {
  if (log_calls) log("visa_name_is_available", {text_arg(name)});
  if (!usable_name(name)) return 0;
  return visa_names.count(text_arg(name)) == 0 ? 1 : 0;
}

template <typename O>
int UtilityLibrary<O>::reserve_visa_name(const char* name) {
  if (log_calls) log("reserve_visa_name", {text_arg(name)});
  if (!usable_name(name)) return 0;
  // VISA names have a set of their own, so reserving one leaves the plain names as they were.
  visa_names.insert(text_arg(name));
  return 1;
}

template <typename O>
int UtilityLibrary<O>::release_visa_name(const char* name) {
  if (log_calls) log("release_visa_name", {text_arg(name)});
  if (!usable_name(name)) return 0;
  const bool held = visa_names.erase(text_arg(name)) != 0;
  return held || reservations == Reservations::always_one ? 1 : 0;
}

template <typename O>
EntryHandle UtilityLibrary<O>::set_entry_state(const char* key, const char* driver, int state) {
  if (log_calls) log("set_entry_state", {text_arg(key), text_arg(driver), std::to_string(state)});
  if (null_entry_state || key == nullptr) return nullptr;
  // With stored_entries a handle needs an existing entry; otherwise each key that is not null gets
  // one.
  if (handles == Handles::stored_entries && store.count(spelled(key)) == 0) return nullptr;
  // Repeated calls for one key return the same record. It is allocated on its own, so its address
  // holds while handles_ grows.
  std::unique_ptr<EntryHandleRecord>& record = handles_[spelled(key)];
  if (!record) {
    record = std::make_unique<EntryHandleRecord>();
    std::snprintf(record->key, sizeof record->key, "%s", spelled(key).c_str());
  }
  // State 2 is active under stored_entries, where nonzero is enough, and inactive otherwise, where
  // only 1 counts.
  const bool active = handles == Handles::stored_entries ? state != 0 : state == 1;
  record->active = active ? 1 : 0;
  return record.get();
}

template <typename O>
int UtilityLibrary<O>::purge_entry(const char* key) {
  if (log_calls) log("purge_entry", {text_arg(key)});
  auto entry = store.find(spelled(text_arg(key)));
  if (entry == store.end()) return 0;
  // The entry itself stays, without values: has_entry remains true and new_key does not give the
  // key out again.
  entry->second.clear();
  retire_handle(text_arg(key));
  return 1;
}

template <typename O>
int UtilityLibrary<O>::remove_entry(const char* key) {
  if (log_calls) log("remove_entry", {text_arg(key)});
  // The stored spelling is taken before the erase, because spelled() finds it through the store
  // and the handle record is kept under it.
  const std::string stored = spelled(text_arg(key));
  if (store.erase(stored) == 0) return 0;
  retire_handle(stored);
  return 1;
}

template <typename O>
int UtilityLibrary<O>::get_entry_int(const char* key, const char* value, int dflt) {
  if (log_calls) log("get_entry_int", {text_arg(key), text_arg(value), std::to_string(dflt)});
  const Value* stored = find(text_arg(key), text_arg(value));
  if (stored == nullptr) return dflt;
  if (stored->binary) return read_binary(stored->bytes, dflt, int_reading);
  // An empty text gives the default under both readings, although fake_decimal would make it 0. A
  // text such as "abc" gives 0 from fake_decimal and the default from tarnex32_decimal.
  if (stored->text.empty()) return dflt;
  return int_reading == IntReading::tarnex32 ? tarnex32_decimal(stored->text, dflt)
                                             : fake_decimal(stored->text);
}

template <typename O>
int UtilityLibrary<O>::get_entry_string(const char* key, const char* value, const char* dflt,
                                        char* buffer, int size) {
  if (log_calls) {
    log("get_entry_string", {text_arg(key), text_arg(value), text_arg(dflt), std::to_string(size)});
  }
  if (buffer == nullptr || size <= 0) return 0;
  if (string_reads == StringReads::failing) return 0;
  // Fills the whole buffer without a NUL and returns size, so a test can see whether the caller
  // terminates the text itself.
  if (string_reads == StringReads::unterminated) {
    std::memset(buffer, 'x', static_cast<std::size_t>(size));
    return size;
  }
  const Value* stored = find(text_arg(key), text_arg(value));
  // A binary value counts as missing here, and the default is copied in its place.
  const bool stored_text = stored != nullptr && !stored->binary;
  const char* text = dflt != nullptr ? dflt : "";
  std::size_t length = std::strlen(text);
  if (stored_text) {
    text = stored->text.data();
    length = stored->text.size();
  }
  // One byte is kept for the NUL: "GPIB0" with size 4 becomes "GPI". The check above ensures that
  // size - 1 is not negative.
  length = std::min(length, static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
  // As a length, the result is what was copied after truncation, also for the default. Otherwise
  // it only tells a stored text (1) from the default (0).
  if (text_results == TextResults::length) return static_cast<int>(length);
  return stored_text ? 1 : 0;
}

template <typename O>
int UtilityLibrary<O>::set_entry_string(const char* key, const char* value, const char* text) {
  if (log_calls) log("set_entry_string", {text_arg(key), text_arg(value), text_arg(text)});
  if (!takes_write(key)) return 0;
  // The name is resolved first, so under a policy that ignores case the existing value is replaced
  // and no second one appears beside it.
  put_text(text_arg(key), stored_name(text_arg(key), text_arg(value)), text_arg(text));
  return 1;
}

template <typename O>
int UtilityLibrary<O>::visa_config_available(EntryHandle handle) {
  if (log_calls) {
    log("visa_config_available", {handle == nullptr ? "null" : entry_handle_key(handle)});
  }
  // A scripted answer wins over the store, a scripted 0 included, since the test is whether one is
  // set.
  if (visa_config_answer) return *visa_config_answer;
  // A handle can outlive its entry, so the entry is looked up again. Without a script the answer
  // is 1 only for a text VISAName that is neither empty nor "n/a".
  if (handle == nullptr || !has_entry(entry_handle_key(handle))) return 0;
  const Value* visa_name = find(entry_handle_key(handle), "VISAName");
  if (visa_name == nullptr || visa_name->binary) return 0;
  return !visa_name->text.empty() && visa_name->text != "n/a" ? 1 : 0;
}

template <typename O>
int UtilityLibrary<O>::sync_visa_entry(int zero, const char* key) {
  if (log_calls) log("sync_visa_entry", {std::to_string(zero), text_arg(key)});
  // Nothing in the store changes; only the scripted answer comes back.
  return sync_visa_answer;
}

template <typename O>
int UtilityLibrary<O>::edit_visa_config(WindowHandle owner, EntryHandle handle) {
  if (log_calls) log("edit_visa_config", {handle == nullptr ? "null" : entry_handle_key(handle)});
  // The callback plays the user in the dialog and may change the store before the call returns.
  // The result is 0 with or without it.
  if (on_edit_visa_config) on_edit_visa_config(owner, handle);
  return 0;
}

template <typename O>
int UtilityLibrary<O>::name_is_valid(const char* name) {
  if (log_calls) log("name_is_valid", {text_arg(name)});
  return fake_name_is_valid(name) ? 1 : 0;
}

template <typename O>
int UtilityLibrary<O>::set_entry_value(const char* key, const char* value, int type,
                                       const void* data, int size) {
  if (log_calls) {
    std::string shown = "null";
    if (data != nullptr) {
      // The bytes 01 and ff are logged as "[01ff]". Null data show as "null", which keeps them
      // apart from an empty "[]".
      shown = "[";
      const auto* bytes = static_cast<const uint8_t*>(data);
      for (int i = 0; i < size; ++i) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
        shown += hex;
      }
      shown += "]";
    }
    log("set_entry_value",
        {text_arg(key), text_arg(value), std::to_string(type), shown, std::to_string(size)});
  }
  if (!takes_write(key)) return 0;
  // The checked policy refuses types other than binary, negative sizes and null data with a
  // positive size. Null data with size 0 pass and reach the deletion below.
  if (writes == Writes::checked &&
      (type != kRegistryBinaryType || size < 0 || (data == nullptr && size > 0))) {
    return 0;
  }
  const std::string name = stored_name(text_arg(key), text_arg(value));
  // Writing no data removes the value and still answers 1, even if there was none to remove.
  if (data == nullptr || size <= 0) {
    erase_value(text_arg(key), name);
  } else {
    const auto* bytes = static_cast<const uint8_t*>(data);
    put_bytes(text_arg(key), name, std::vector<uint8_t>(bytes, bytes + size));
    // put_bytes stamps the binary type, so the caller's type has to be set after it; this matters
    // when the policy lets other types through.
    store[spelled(text_arg(key))][name].type = type;
  }
  return 1;
}

// The member templates are defined in this file, so other files can link only against the
// instantiations named here; a further policy type needs its own line.
template class UtilityLibrary<OrderedLogged>;
template class UtilityLibrary<HashedUnlogged>;

// --- The fixture ----------------------------------------------------------------------

template <typename Library>
BasicEntryFixture<Library>::BasicEntryFixture(bool visa) {
  // The table must be filled before the module code under test calls a slot. The fixture starts
  // with detection marked as done and adds no boards itself; add_board does that.
  store.install(fake);
  set_visa_present(visa);
  context().boards.detection_done = true;
}

template <typename Library>
void BasicEntryFixture<Library>::set_visa_present(bool visa) {
  context().settings.visa_present = visa ? 1 : 0;
  context().settings.visa_present_done = true;
}

template <typename Library>
void BasicEntryFixture<Library>::add_board(int number, bool configured) {
  // number is used directly as the row index, so it must lie within the table. Adding the same
  // number twice fills one row but raises detected_count twice.
  BoardSlot& slot = fake.context->boards.table.rows[number];
  slot.present = 1;
  slot.boardNumber = number;
  slot.configured = configured ? 1 : 0;
  ++fake.context->boards.detected_count;
}

template <typename Library>
bool BasicEntryFixture<Library>::configured(int number) const {
  return fake.context->boards.table.rows[number].configured != 0;
}

template struct BasicEntryFixture<FakeUtilityLibrary>;
template struct BasicEntryFixture<FastUtilityLibrary>;

}  // namespace brisel::fakes
