/*
 * Answers the module's library calls from containers in memory. A C slot function reached through
 * the entry table finds the current instance with active(), which counts the call; most slots then
 * note it for a running recording and pass it to a member that works on the store, the
 * reservations or the handles. Replay calls those members directly, so it neither counts nor
 * records. An instance must be alive whenever a slot is called.
 */
#include "fast_utility_library.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "contract/module_context.h"
#include "fake_utility_library.h"

namespace brisel::bench {
namespace {

// The slots are plain C functions without an instance argument, so they find their library here.
// It is null while no instance lives.
FastUtilityLibrary* g_current = nullptr;

// Counts the call before any work is done and aborts through current() when no instance lives. A
// slot calls it exactly once, or the calls counter would be too high.
FastUtilityLibrary& active() {
  FastUtilityLibrary& library = FastUtilityLibrary::current();
  ++library.calls;
  return library;
}

// A null text becomes the empty one, since building a std::string from null is undefined. A replay
// therefore passes an empty text where the module passed null.
std::string copy(const char* text) {
  return text == nullptr ? std::string() : std::string(text);
}

using Slot = FastUtilityLibrary::Slot;
using Call = FastUtilityLibrary::Call;
using Extra = FastUtilityLibrary::Extra;

// Outside a recording this costs one test and changes nothing. A short key without value or text
// is kept in the Call itself and needs no allocation of its own; anything else goes to extras, and
// call.extra holds its index.
void record(FastUtilityLibrary& library, Slot slot, int number, const char* key,
            const char* value = nullptr, const char* text = nullptr) {
  if (!library.recording()) return;
  FastUtilityLibrary::Recording& recording = library.recorded();
  Call call;
  call.slot = slot;
  call.number = number;
  const std::size_t length = key == nullptr ? 0 : std::strlen(key);
  // Strictly less leaves a byte for the NUL: memcpy copies none, and replay reads call.key as a C
  // string.
  if (value == nullptr && text == nullptr && length < sizeof call.key) {
    if (length != 0) std::memcpy(call.key, key, length);
  } else {
    // The size before the push is the index the new Extra gets. An index stays right when the
    // vector grows and moves its elements; a pointer would not.
    call.extra = static_cast<uint32_t>(recording.extras.size());
    recording.extras.push_back(Extra{copy(key), copy(value), copy(text), {}});
  }
  recording.calls.push_back(call);
}

extern "C" {
int BRISEL_CDECL fast_slot_create_interface_entry(char key[kNewEntryKeySize]) {
  FastUtilityLibrary& library = active();
  record(library, Slot::create_interface_entry, 0, nullptr);
  return library.create_interface_entry(key);
}
int BRISEL_CDECL fast_slot_lu_is_available(int lu) {
  FastUtilityLibrary& library = active();
  record(library, Slot::lu_is_available, lu, nullptr);
  return library.lu_is_available(lu);
}
int BRISEL_CDECL fast_slot_reserve_lu(int lu) {
  FastUtilityLibrary& library = active();
  record(library, Slot::reserve_lu, lu, nullptr);
  library.reserve_lu(lu);
  return 1;
}
int BRISEL_CDECL fast_slot_release_lu(int lu) {
  FastUtilityLibrary& library = active();
  record(library, Slot::release_lu, lu, nullptr);
  library.release_lu(lu);
  return 1;
}
int BRISEL_CDECL fast_slot_name_is_available(const char* name) {
  FastUtilityLibrary& library = active();
  record(library, Slot::name_is_available, 0, name);
  return library.name_is_available(name);
}
int BRISEL_CDECL fast_slot_reserve_name(const char* name) {
  FastUtilityLibrary& library = active();
  record(library, Slot::reserve_name, 0, name);
  library.reserve_name(name);
  return 1;
}
int BRISEL_CDECL fast_slot_release_name(const char* name) {
  FastUtilityLibrary& library = active();
  record(library, Slot::release_name, 0, name);
  library.release_name(name);
  return 1;
}
int BRISEL_CDECL fast_slot_visa_name_is_available(const char* name) {
  FastUtilityLibrary& library = active();
  record(library, Slot::visa_name_is_available, 0, name);
  return library.visa_name_is_available(name);
}
int BRISEL_CDECL fast_slot_reserve_visa_name(const char* name) {
  FastUtilityLibrary& library = active();
  record(library, Slot::reserve_visa_name, 0, name);
  library.reserve_visa_name(name);
  return 1;
}
int BRISEL_CDECL fast_slot_release_visa_name(const char* name) {
  FastUtilityLibrary& library = active();
  record(library, Slot::release_visa_name, 0, name);
  library.release_visa_name(name);
  return 1;
}
// The second argument is ignored. The state travels in call.number, and replay hands it back from
// there.
EntryHandle BRISEL_CDECL fast_slot_set_entry_state(const char* key, const char*, int state) {
  FastUtilityLibrary& library = active();
  record(library, Slot::set_entry_state, state, key);
  return library.set_entry_state(key, state);
}
int BRISEL_CDECL fast_slot_purge_entry(const char* key) {
  FastUtilityLibrary& library = active();
  record(library, Slot::purge_entry, 0, key);
  library.purge_entry(key);
  return 1;
}
int BRISEL_CDECL fast_slot_remove_entry(const char* key) {
  FastUtilityLibrary& library = active();
  record(library, Slot::remove_entry, 0, key);
  library.remove_entry(key);
  return 1;
}
// The default is what call.number holds here; for get_entry_string it holds the buffer size, and
// the default goes to the text. Replay must read them back the same way.
int BRISEL_CDECL fast_slot_get_entry_int(const char* key, const char* value, int dflt) {
  FastUtilityLibrary& library = active();
  record(library, Slot::get_entry_int, dflt, key, value);
  return library.get_entry_int(key, value, dflt);
}
int BRISEL_CDECL fast_slot_get_entry_string(const char* key, const char* value, const char* dflt,
                                            char* buffer, int size) {
  FastUtilityLibrary& library = active();
  record(library, Slot::get_entry_string, size, key, value, dflt);
  return library.get_entry_string(key, value, dflt, buffer, size);
}
int BRISEL_CDECL fast_slot_set_entry_string(const char* key, const char* value, const char* text) {
  FastUtilityLibrary& library = active();
  record(library, Slot::set_entry_string, 0, key, value, text);
  library.set_entry_string(key, value, text);
  return 1;
}
// This slot and the next two give fixed answers and are counted but not recorded, so a replay
// leaves them out.
int BRISEL_CDECL fast_slot_visa_config_available(EntryHandle) {
  active();
  return 1;
}
int BRISEL_CDECL fast_slot_sync_visa_entry(int, const char*) {
  active();
  return 0;
}
int BRISEL_CDECL fast_slot_edit_visa_config(WindowHandle, EntryHandle) {
  active();
  return 0;
}
int BRISEL_CDECL fast_slot_name_is_valid(const char* name) {
  FastUtilityLibrary& library = active();
  record(library, Slot::name_is_valid, 0, name);
  return fakes::fake_name_is_valid(name) ? 1 : 0;
}
// Records by itself instead of through record(), because the data needs a copy of its own: the
// caller's buffer may have changed or gone by the time of the replay. null_data keeps a null
// pointer apart from empty data. The third argument is ignored.
int BRISEL_CDECL fast_slot_set_entry_value(const char* key, const char* value, int,
                                           const void* data, int size) {
  FastUtilityLibrary& library = active();
  if (library.recording()) {
    FastUtilityLibrary::Recording& recording = library.recorded();
    Call call;
    call.slot = Slot::set_entry_value;
    call.number = size;
    call.null_data = data == nullptr;
    call.extra = static_cast<uint32_t>(recording.extras.size());
    Extra extra{copy(key), copy(value), {}, {}};
    if (data != nullptr && size > 0) {
      extra.bytes.assign(static_cast<const uint8_t*>(data),
                         static_cast<const uint8_t*>(data) + size);
    }
    recording.extras.push_back(std::move(extra));
    recording.calls.push_back(call);
  }
  library.set_entry_value(key, value, data, size);
  return 1;
}
int BRISEL_CDECL fast_slot_get_tarnex_entry_pts_ex(UtilityEntryTable* table) {
  active().install_table(*table);
  return 0;
}
}  // extern "C"

// The cast drops the signature, so the compiler cannot notice a function put at the wrong offset.
// The function must have the type that callers use for that slot.
template <typename Function>
void put_slot(UtilityEntryTable& table, int byte_offset, Function function) {
  table.slots[utility_slot_index(byte_offset)] = reinterpret_cast<void*>(function);
}

// Leading blanks, an optional sign, decimal digits up to the first other character.
int parse_decimal(const std::string& text) {
  return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace

// Makes this instance the current one and remembers the one before. Naming a key in store inserts
// an empty entry, so a walk over the store meets these two besides the interface entries.
FastUtilityLibrary::FastUtilityLibrary() : previous_(g_current) {
  store["Aliases"];
  store["PARAMS"];
  g_current = this;
}

// Brings back the instance that was current before, which is right only when instances end in the
// reverse order of their creation.
FastUtilityLibrary::~FastUtilityLibrary() {
  g_current = previous_;
}

FastUtilityLibrary& FastUtilityLibrary::current() {
  if (g_current == nullptr) std::abort();
  return *g_current;
}

// Clears the table first, so that slots not filled below are null rather than left over from an
// earlier table. The functions are the same for every instance: calls reach whichever is current,
// not necessarily the one that filled the table.
void FastUtilityLibrary::install_table(UtilityEntryTable& table) const {
  table = {};
  table.size = kUtilityEntryTableSize;
  put_slot(table, kCreateInterfaceEntryOffset, &fast_slot_create_interface_entry);
  put_slot(table, kLuIsAvailableOffset, &fast_slot_lu_is_available);
  put_slot(table, kReserveLuOffset, &fast_slot_reserve_lu);
  put_slot(table, kReleaseLuOffset, &fast_slot_release_lu);
  put_slot(table, kNameIsAvailableOffset, &fast_slot_name_is_available);
  put_slot(table, kReserveNameOffset, &fast_slot_reserve_name);
  put_slot(table, kReleaseNameOffset, &fast_slot_release_name);
  put_slot(table, kVisaNameIsAvailableOffset, &fast_slot_visa_name_is_available);
  put_slot(table, kReserveVisaNameOffset, &fast_slot_reserve_visa_name);
  put_slot(table, kReleaseVisaNameOffset, &fast_slot_release_visa_name);
  put_slot(table, kSetEntryStateOffset, &fast_slot_set_entry_state);
  put_slot(table, kRemoveEntryOffset, &fast_slot_remove_entry);
  put_slot(table, kPurgeEntryOffset, &fast_slot_purge_entry);
  put_slot(table, kGetEntryIntOffset, &fast_slot_get_entry_int);
  put_slot(table, kGetEntryStringOffset, &fast_slot_get_entry_string);
  put_slot(table, kSetEntryStringOffset, &fast_slot_set_entry_string);
  put_slot(table, kVisaConfigAvailableOffset, &fast_slot_visa_config_available);
  put_slot(table, kSyncVisaEntryOffset, &fast_slot_sync_visa_entry);
  put_slot(table, kEditVisaConfigOffset, &fast_slot_edit_visa_config);
  put_slot(table, kNameIsValidOffset, &fast_slot_name_is_valid);
  put_slot(table, kSetEntryValueOffset, &fast_slot_set_entry_value);
}

// Repeats the recorded calls in order on this instance, and they change its state just as the
// module's calls did. The caller therefore has to put the state back before each replay. Calls
// without an Extra use the empty kNone for value and text.
void FastUtilityLibrary::replay(const Recording& recording) {
  static const Extra kNone;
  char buffer[512];
  for (const Call& call : recording.calls) {
    const Extra& extra = call.extra == kNoExtra ? kNone : recording.extras[call.extra];
    const char* key = call.extra == kNoExtra ? call.key : extra.key.c_str();
    const char* value = extra.value.c_str();
    switch (call.slot) {
      // Each replay makes a key with a new number, while later calls still carry the recorded key.
      // Their writes create that entry when it is absent, since the setters use store[key].
      case Slot::create_interface_entry:
        create_interface_entry(buffer);
        break;
      case Slot::lu_is_available:
        benchmark::DoNotOptimize(lu_is_available(call.number));
        break;
      case Slot::reserve_lu:
        reserve_lu(call.number);
        break;
      case Slot::release_lu:
        release_lu(call.number);
        break;
      case Slot::name_is_available:
        benchmark::DoNotOptimize(name_is_available(key));
        break;
      case Slot::reserve_name:
        reserve_name(key);
        break;
      case Slot::release_name:
        release_name(key);
        break;
      case Slot::visa_name_is_available:
        benchmark::DoNotOptimize(visa_name_is_available(key));
        break;
      case Slot::reserve_visa_name:
        reserve_visa_name(key);
        break;
      case Slot::release_visa_name:
        release_visa_name(key);
        break;
      case Slot::set_entry_state:
        set_entry_state(key, call.number);
        break;
      case Slot::purge_entry:
        purge_entry(key);
        break;
      case Slot::remove_entry:
        remove_entry(key);
        break;
      case Slot::get_entry_int:
        benchmark::DoNotOptimize(get_entry_int(key, value, call.number));
        break;
      case Slot::get_entry_string:
        // The recorded size is that of the module's buffer, which may be larger than this one: a
        // size of 1024 is cut to 512 here.
        get_entry_string(key, value, extra.text.c_str(), buffer,
                         std::min(call.number, static_cast<int>(sizeof buffer)));
        benchmark::DoNotOptimize(buffer);
        break;
      case Slot::set_entry_string:
        set_entry_string(key, value, extra.text.c_str());
        break;
      case Slot::name_is_valid:
        benchmark::DoNotOptimize(fakes::fake_name_is_valid(key));
        break;
      case Slot::set_entry_value:
        set_entry_value(key, value, call.null_data ? nullptr : extra.bytes.data(), call.number);
        break;
      case Slot::other:
        break;
    }
  }
}

// Goes through the calls as replay does but does no library work, to measure the cost of reading
// the recording. The sum has no meaning and may wrap; it and DoNotOptimize only keep the reads
// from being removed.
std::size_t FastUtilityLibrary::walk(const Recording& recording) {
  std::size_t sum = 0;
  for (const Call& call : recording.calls) {
    sum += static_cast<std::size_t>(call.slot) + static_cast<std::size_t>(call.number) +
           static_cast<unsigned char>(call.key[0]) + call.extra;
    benchmark::DoNotOptimize(sum);
  }
  return sum;
}

// Writes the table straight into the context, without looking up the symbol that as_library
// offers.
void FastUtilityLibrary::install(ModuleContext& context) const {
  install_table(context.utility_table);
}

// Offers the table through an exported function instead, as a loaded library would. That function
// needs a current instance when it is called, and its call is counted.
fakes::FakeLibrary FastUtilityLibrary::as_library() {
  fakes::FakeLibrary library;
  library.symbols["get_tarnex_entry_pts_ex"] =
      reinterpret_cast<void*>(&fast_slot_get_tarnex_entry_pts_ex);
  return library;
}

// Calls the member and not the slot, so preparing entries leaves the counter alone. The names in
// the texts are not reserved; a benchmark that needs them taken inserts them itself.
std::string FastUtilityLibrary::add_entry(const std::map<std::string, std::string>& texts) {
  char key[kNewEntryKeySize];
  create_interface_entry(key);
  Entry& entry = store[key];
  for (const auto& [name, text] : texts) entry[name].text = text;
  return key;
}

// Takes both spellings of each number: first 1 and count 3 give gpib1 to gpib3 and GPIB1 to GPIB3.
// A count of 0 takes nothing.
void FastUtilityLibrary::take_names(int first, int count) {
  for (int n = first; n < first + count; ++n) {
    names.insert("gpib" + std::to_string(n));
    visa_names.insert("GPIB" + std::to_string(n));
  }
}

// First 32 and count 100 take 32 to 131, so a search upwards from 32 ends at 132.
void FastUtilityLibrary::take_logical_units(int first, int count) {
  for (int lu = first; lu < first + count; ++lu) logical_units.insert(lu);
}

void FastUtilityLibrary::clear_reservations() {
  names.clear();
  visa_names.clear();
  logical_units.clear();
}

// Names and VISA names count separately: take_names(0, 10) on an empty library gives 20.
std::size_t FastUtilityLibrary::reservation_count() const {
  return names.size() + visa_names.size() + logical_units.size();
}

// The number only goes up, so the key of a removed entry is not handed out again. The entry exists
// at once, without values.
int FastUtilityLibrary::create_interface_entry(char key[kNewEntryKeySize]) {
  std::snprintf(key, kNewEntryKeySize, "Intf%d", next_key_++);
  store[key];
  return 1;
}

// The first call for a key makes its handle and later calls return the same one, as the record
// sits in its own allocation. The store is not consulted, so a key without an entry gets a handle
// too. A state other than 1 counts as inactive.
EntryHandle FastUtilityLibrary::set_entry_state(const char* key, int state) {
  std::unique_ptr<EntryHandleRecord>& record = handles_[key];
  if (!record) {
    record = std::make_unique<EntryHandleRecord>();
    std::snprintf(record->key, sizeof record->key, "%s", key);
  }
  record->active = state == 1 ? 1 : 0;
  return record.get();
}

// Uses find and not the index operator, so that reading a missing entry or value does not create
// it. The pointer is good until that value or its entry is erased.
const FastUtilityLibrary::Value* FastUtilityLibrary::find(const char* key,
                                                          const char* value) const {
  auto entry = store.find(key);
  if (entry == store.end()) return nullptr;
  auto stored = entry->second.find(value);
  return stored == entry->second.end() ? nullptr : &stored->second;
}

// A missing value or an empty text gives the default, but a text without leading digits gives 0.
// Of binary data only the first byte counts: the bytes 5, 1 read as 5.
int FastUtilityLibrary::get_entry_int(const char* key, const char* value, int dflt) const {
  const Value* stored = find(key, value);
  if (stored == nullptr) return dflt;
  if (stored->binary) return stored->bytes.empty() ? 0 : stored->bytes[0];
  return stored->text.empty() ? dflt : parse_decimal(stored->text);
}

// A missing or binary value gives the default, and a null default the empty text. A text that is
// too long is cut and still terminated: gpib0 into 4 bytes becomes gpi, and the answer is 3.
int FastUtilityLibrary::get_entry_string(const char* key, const char* value, const char* dflt,
                                         char* buffer, int size) const {
  // Must come before the subtraction below, where a size of 0 would turn into a huge unsigned
  // limit.
  if (buffer == nullptr || size <= 0) return 0;
  const Value* stored = find(key, value);
  const char* text = stored != nullptr && !stored->binary ? stored->text.c_str()
                     : dflt != nullptr                    ? dflt
                                                          : "";
  std::size_t length = std::min(std::strlen(text), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

// Creates the entry and the value when they are absent. Bytes from an earlier binary value may
// remain, but readers go by the binary flag and do not look at them.
void FastUtilityLibrary::set_entry_string(const char* key, const char* value, const char* text) {
  Value& stored = store[key][value];
  stored.binary = false;
  stored.text = text;
}

void FastUtilityLibrary::set_entry_value(const char* key, const char* value, const void* data,
                                         int size) {
  // Null data or a size of 0 or less deletes the value. The lookup goes through find, so that
  // deleting from an unknown key does not create an entry.
  if (data == nullptr || size <= 0) {
    auto entry = store.find(key);
    if (entry != store.end()) entry->second.erase(value);
    return;
  }
  Value& stored = store[key][value];
  stored.binary = true;
  const auto* bytes = static_cast<const uint8_t*>(data);
  stored.bytes.assign(bytes, bytes + size);
}

// Empties the entry but keeps its key in the store, and its handle stays valid; remove_entry drops
// both.
void FastUtilityLibrary::purge_entry(const char* key) {
  auto entry = store.find(key);
  if (entry != store.end()) entry->second.clear();
}

// The handle goes with the entry, so that benchmarks that create and remove entries over and
// over keep a bounded record.
void FastUtilityLibrary::remove_entry(const char* key) {
  store.erase(key);
  // Frees the record behind the handle, so a handle obtained earlier for this key must not be used
  // afterwards. The key must not point into the store's own text, which the erase above has
  // already freed.
  handles_.erase(key);
}

}  // namespace brisel::bench
