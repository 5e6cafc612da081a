#include "call_recording.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "contract/module_context.h"

namespace brisel::bench {
namespace {

// The recorder at work and the library's own table it forwards to (one at a time).
Recording* g_recording = nullptr;
UtilityEntryTable g_forward = {};

std::string copy(const char* text) {
  return text == nullptr ? std::string() : std::string(text);
}

void record(Slot slot, int number, const char* key, const char* value = nullptr,
            const char* text = nullptr) {
  RecordedCall call;
  call.slot = slot;
  call.number = number;
  const std::size_t length = key == nullptr ? 0 : std::strlen(key);
  if (value == nullptr && text == nullptr && length < sizeof call.key) {
    if (length != 0) std::memcpy(call.key, key, length);
  } else {
    call.extra = static_cast<uint32_t>(g_recording->extras.size());
    g_recording->extras.push_back(RecordedExtra{copy(key), copy(value), copy(text), {}});
  }
  g_recording->calls.push_back(call);
}

template <typename Function>
Function forward(int byte_offset) {
  return reinterpret_cast<Function>(g_forward.slots[utility_slot_index(byte_offset)]);
}

extern "C" {
int BRISEL_CDECL recorded_create_interface_entry(char key[kNewEntryKeySize]) {
  record(Slot::create_interface_entry, 0, nullptr);
  return forward<CreateInterfaceEntryFn>(kCreateInterfaceEntryOffset)(key);
}
int BRISEL_CDECL recorded_lu_is_available(int lu) {
  record(Slot::lu_is_available, lu, nullptr);
  return forward<LuFn>(kLuIsAvailableOffset)(lu);
}
int BRISEL_CDECL recorded_reserve_lu(int lu) {
  record(Slot::reserve_lu, lu, nullptr);
  return forward<LuFn>(kReserveLuOffset)(lu);
}
int BRISEL_CDECL recorded_release_lu(int lu) {
  record(Slot::release_lu, lu, nullptr);
  return forward<LuFn>(kReleaseLuOffset)(lu);
}
int BRISEL_CDECL recorded_name_is_available(const char* name) {
  record(Slot::name_is_available, 0, name);
  return forward<NameFn>(kNameIsAvailableOffset)(name);
}
int BRISEL_CDECL recorded_reserve_name(const char* name) {
  record(Slot::reserve_name, 0, name);
  return forward<NameFn>(kReserveNameOffset)(name);
}
int BRISEL_CDECL recorded_release_name(const char* name) {
  record(Slot::release_name, 0, name);
  return forward<NameFn>(kReleaseNameOffset)(name);
}
int BRISEL_CDECL recorded_visa_name_is_available(const char* name) {
  record(Slot::visa_name_is_available, 0, name);
  return forward<NameFn>(kVisaNameIsAvailableOffset)(name);
}
int BRISEL_CDECL recorded_reserve_visa_name(const char* name) {
  record(Slot::reserve_visa_name, 0, name);
  return forward<NameFn>(kReserveVisaNameOffset)(name);
}
int BRISEL_CDECL recorded_release_visa_name(const char* name) {
  record(Slot::release_visa_name, 0, name);
  return forward<NameFn>(kReleaseVisaNameOffset)(name);
}
EntryHandle BRISEL_CDECL recorded_set_entry_state(const char* key, const char* driver, int state) {
  record(Slot::set_entry_state, state, key, driver);
  return forward<SetEntryStateFn>(kSetEntryStateOffset)(key, driver, state);
}
int BRISEL_CDECL recorded_purge_entry(const char* key) {
  record(Slot::purge_entry, 0, key);
  return forward<KeyFn>(kPurgeEntryOffset)(key);
}
int BRISEL_CDECL recorded_remove_entry(const char* key) {
  record(Slot::remove_entry, 0, key);
  return forward<KeyFn>(kRemoveEntryOffset)(key);
}
int BRISEL_CDECL recorded_get_entry_int(const char* key, const char* value, int dflt) {
  record(Slot::get_entry_int, dflt, key, value);
  return forward<GetEntryIntFn>(kGetEntryIntOffset)(key, value, dflt);
}
int BRISEL_CDECL recorded_get_entry_string(const char* key, const char* value, const char* dflt,
                                           char* buffer, int size) {
  record(Slot::get_entry_string, size, key, value, dflt);
  return forward<GetEntryStringFn>(kGetEntryStringOffset)(key, value, dflt, buffer, size);
}
int BRISEL_CDECL recorded_set_entry_string(const char* key, const char* value, const char* text) {
  record(Slot::set_entry_string, 0, key, value, text);
  return forward<SetEntryStringFn>(kSetEntryStringOffset)(key, value, text);
}
int BRISEL_CDECL recorded_name_is_valid(const char* name) {
  record(Slot::name_is_valid, 0, name);
  return forward<NameFn>(kNameIsValidOffset)(name);
}
int BRISEL_CDECL recorded_set_entry_value(const char* key, const char* value, int type,
                                          const void* data, int size) {
  RecordedCall call;
  call.slot = Slot::set_entry_value;
  call.number = size;
  call.null_data = data == nullptr;
  call.extra = static_cast<uint32_t>(g_recording->extras.size());
  RecordedExtra extra{copy(key), copy(value), {}, {}};
  if (data != nullptr && size > 0) {
    extra.bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
  }
  g_recording->extras.push_back(std::move(extra));
  g_recording->calls.push_back(call);
  return forward<SetEntryValueFn>(kSetEntryValueOffset)(key, value, type, data, size);
}
}  // extern "C"

template <typename Function>
void put_slot(UtilityEntryTable& table, int byte_offset, Function function) {
  table.slots[utility_slot_index(byte_offset)] = reinterpret_cast<void*>(function);
}

}  // namespace

// The VISA slots are not recorded: no benchmarked action's time depends on them.
CallRecorder::CallRecorder(ModuleContext& context)
    : context_(context), saved_(context.utility_table) {
  if (g_recording != nullptr) std::abort();  // one recorder at a time
  g_recording = new Recording();
  g_forward = saved_;
  UtilityEntryTable& table = context_.utility_table;
  put_slot(table, kCreateInterfaceEntryOffset, &recorded_create_interface_entry);
  put_slot(table, kLuIsAvailableOffset, &recorded_lu_is_available);
  put_slot(table, kReserveLuOffset, &recorded_reserve_lu);
  put_slot(table, kReleaseLuOffset, &recorded_release_lu);
  put_slot(table, kNameIsAvailableOffset, &recorded_name_is_available);
  put_slot(table, kReserveNameOffset, &recorded_reserve_name);
  put_slot(table, kReleaseNameOffset, &recorded_release_name);
  put_slot(table, kVisaNameIsAvailableOffset, &recorded_visa_name_is_available);
  put_slot(table, kReserveVisaNameOffset, &recorded_reserve_visa_name);
  put_slot(table, kReleaseVisaNameOffset, &recorded_release_visa_name);
  put_slot(table, kSetEntryStateOffset, &recorded_set_entry_state);
  put_slot(table, kRemoveEntryOffset, &recorded_remove_entry);
  put_slot(table, kPurgeEntryOffset, &recorded_purge_entry);
  put_slot(table, kGetEntryIntOffset, &recorded_get_entry_int);
  put_slot(table, kGetEntryStringOffset, &recorded_get_entry_string);
  put_slot(table, kSetEntryStringOffset, &recorded_set_entry_string);
  put_slot(table, kNameIsValidOffset, &recorded_name_is_valid);
  put_slot(table, kSetEntryValueOffset, &recorded_set_entry_value);
}

CallRecorder::~CallRecorder() {
  context_.utility_table = saved_;
  delete g_recording;
  g_recording = nullptr;
}

Recording CallRecorder::take() {
  Recording taken = std::move(*g_recording);
  *g_recording = Recording();
  return taken;
}

void replay(fakes::FastUtilityLibrary& library, const Recording& recording) {
  static const RecordedExtra kNone;
  char buffer[512];
  for (const RecordedCall& call : recording.calls) {
    const RecordedExtra& extra = call.extra == kNoExtra ? kNone : recording.extras[call.extra];
    const char* key = call.extra == kNoExtra ? call.key : extra.key.c_str();
    const char* value = extra.value.c_str();
    switch (call.slot) {
      case Slot::create_interface_entry:
        library.create_interface_entry(buffer);
        break;
      case Slot::lu_is_available:
        benchmark::DoNotOptimize(library.lu_is_available(call.number));
        break;
      case Slot::reserve_lu:
        library.reserve_lu(call.number);
        break;
      case Slot::release_lu:
        library.release_lu(call.number);
        break;
      case Slot::name_is_available:
        benchmark::DoNotOptimize(library.name_is_available(key));
        break;
      case Slot::reserve_name:
        library.reserve_name(key);
        break;
      case Slot::release_name:
        library.release_name(key);
        break;
      case Slot::visa_name_is_available:
        benchmark::DoNotOptimize(library.visa_name_is_available(key));
        break;
      case Slot::reserve_visa_name:
        library.reserve_visa_name(key);
        break;
      case Slot::release_visa_name:
        library.release_visa_name(key);
        break;
      case Slot::set_entry_state:
        library.set_entry_state(key, value, call.number);
        break;
      case Slot::purge_entry:
        library.purge_entry(key);
        break;
      case Slot::remove_entry:
        library.remove_entry(key);
        break;
      case Slot::get_entry_int:
        benchmark::DoNotOptimize(library.get_entry_int(key, value, call.number));
        break;
      case Slot::get_entry_string:
        library.get_entry_string(key, value, extra.text.c_str(), buffer,
                                 std::min(call.number, static_cast<int>(sizeof buffer)));
        benchmark::DoNotOptimize(buffer);
        break;
      case Slot::set_entry_string:
        library.set_entry_string(key, value, extra.text.c_str());
        break;
      case Slot::name_is_valid:
        benchmark::DoNotOptimize(library.name_is_valid(key));
        break;
      case Slot::set_entry_value:
        library.set_entry_value(key, value, kRegistryBinaryType,
                                call.null_data ? nullptr : extra.bytes.data(), call.number);
        break;
      case Slot::other:
        break;
    }
  }
}

std::size_t walk(const Recording& recording) {
  std::size_t sum = 0;
  for (const RecordedCall& call : recording.calls) {
    sum += static_cast<std::size_t>(call.slot) + static_cast<std::size_t>(call.number) +
           static_cast<unsigned char>(call.key[0]) + call.extra;
    benchmark::DoNotOptimize(sum);
  }
  return sum;
}

}  // namespace brisel::bench
