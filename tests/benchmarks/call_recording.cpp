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

extern "C" {
int BRISEL_CDECL recorded_create_interface_entry(char key[kNewEntryKeySize]) {
  record(Slot::create_interface_entry, 0, nullptr);
  return utility_slot<kCreateInterfaceEntryOffset>(g_forward)(key);
}
int BRISEL_CDECL recorded_lu_is_available(int lu) {
  record(Slot::lu_is_available, lu, nullptr);
  return utility_slot<kLuIsAvailableOffset>(g_forward)(lu);
}
int BRISEL_CDECL recorded_reserve_lu(int lu) {
  record(Slot::reserve_lu, lu, nullptr);
  return utility_slot<kReserveLuOffset>(g_forward)(lu);
}
int BRISEL_CDECL recorded_release_lu(int lu) {
  record(Slot::release_lu, lu, nullptr);
  return utility_slot<kReleaseLuOffset>(g_forward)(lu);
}
int BRISEL_CDECL recorded_name_is_available(const char* name) {
  record(Slot::name_is_available, 0, name);
  return utility_slot<kNameIsAvailableOffset>(g_forward)(name);
}
int BRISEL_CDECL recorded_reserve_name(const char* name) {
  record(Slot::reserve_name, 0, name);
  return utility_slot<kReserveNameOffset>(g_forward)(name);
}
int BRISEL_CDECL recorded_release_name(const char* name) {
  record(Slot::release_name, 0, name);
  return utility_slot<kReleaseNameOffset>(g_forward)(name);
}
int BRISEL_CDECL recorded_visa_name_is_available(const char* name) {
  record(Slot::visa_name_is_available, 0, name);
  return utility_slot<kVisaNameIsAvailableOffset>(g_forward)(name);
}
int BRISEL_CDECL recorded_reserve_visa_name(const char* name) {
  record(Slot::reserve_visa_name, 0, name);
  return utility_slot<kReserveVisaNameOffset>(g_forward)(name);
}
int BRISEL_CDECL recorded_release_visa_name(const char* name) {
  record(Slot::release_visa_name, 0, name);
  return utility_slot<kReleaseVisaNameOffset>(g_forward)(name);
}
EntryHandle BRISEL_CDECL recorded_set_entry_state(const char* key, const char* driver, int state) {
  record(Slot::set_entry_state, state, key, driver);
  return utility_slot<kSetEntryStateOffset>(g_forward)(key, driver, state);
}
int BRISEL_CDECL recorded_purge_entry(const char* key) {
  record(Slot::purge_entry, 0, key);
  return utility_slot<kPurgeEntryOffset>(g_forward)(key);
}
int BRISEL_CDECL recorded_remove_entry(const char* key) {
  record(Slot::remove_entry, 0, key);
  return utility_slot<kRemoveEntryOffset>(g_forward)(key);
}
int BRISEL_CDECL recorded_get_entry_int(const char* key, const char* value, int dflt) {
  record(Slot::get_entry_int, dflt, key, value);
  return utility_slot<kGetEntryIntOffset>(g_forward)(key, value, dflt);
}
int BRISEL_CDECL recorded_get_entry_string(const char* key, const char* value, const char* dflt,
                                           char* buffer, int size) {
  record(Slot::get_entry_string, size, key, value, dflt);
  return utility_slot<kGetEntryStringOffset>(g_forward)(key, value, dflt, buffer, size);
}
int BRISEL_CDECL recorded_set_entry_string(const char* key, const char* value, const char* text) {
  record(Slot::set_entry_string, 0, key, value, text);
  return utility_slot<kSetEntryStringOffset>(g_forward)(key, value, text);
}
int BRISEL_CDECL recorded_name_is_valid(const char* name) {
  record(Slot::name_is_valid, 0, name);
  return utility_slot<kNameIsValidOffset>(g_forward)(name);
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
  return utility_slot<kSetEntryValueOffset>(g_forward)(key, value, type, data, size);
}
}  // extern "C"

}  // namespace

// The VISA slots are not recorded: no benchmarked action's time depends on them.
CallRecorder::CallRecorder(ModuleContext& context)
    : context_(context), saved_(context.utility_table) {
  if (g_recording != nullptr) std::abort();  // one recorder at a time
  g_recording = new Recording();
  g_forward = saved_;
  UtilityEntryTable& table = context_.utility_table;
  put_utility_slot<kCreateInterfaceEntryOffset>(table, &recorded_create_interface_entry);
  put_utility_slot<kLuIsAvailableOffset>(table, &recorded_lu_is_available);
  put_utility_slot<kReserveLuOffset>(table, &recorded_reserve_lu);
  put_utility_slot<kReleaseLuOffset>(table, &recorded_release_lu);
  put_utility_slot<kNameIsAvailableOffset>(table, &recorded_name_is_available);
  put_utility_slot<kReserveNameOffset>(table, &recorded_reserve_name);
  put_utility_slot<kReleaseNameOffset>(table, &recorded_release_name);
  put_utility_slot<kVisaNameIsAvailableOffset>(table, &recorded_visa_name_is_available);
  put_utility_slot<kReserveVisaNameOffset>(table, &recorded_reserve_visa_name);
  put_utility_slot<kReleaseVisaNameOffset>(table, &recorded_release_visa_name);
  put_utility_slot<kSetEntryStateOffset>(table, &recorded_set_entry_state);
  put_utility_slot<kRemoveEntryOffset>(table, &recorded_remove_entry);
  put_utility_slot<kPurgeEntryOffset>(table, &recorded_purge_entry);
  put_utility_slot<kGetEntryIntOffset>(table, &recorded_get_entry_int);
  put_utility_slot<kGetEntryStringOffset>(table, &recorded_get_entry_string);
  put_utility_slot<kSetEntryStringOffset>(table, &recorded_set_entry_string);
  put_utility_slot<kNameIsValidOffset>(table, &recorded_name_is_valid);
  put_utility_slot<kSetEntryValueOffset>(table, &recorded_set_entry_value);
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
