// The library calls of one run of an action, recorded as the module makes them through its
// table and replayed later against the library alone: the replay shows how much of an
// action's time is the library's. Benchmarks only; the library itself knows nothing of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "contract/binary_interface.h"
#include "fake_utility_library.h"

namespace brisel::bench {

enum class Slot {
  create_interface_entry,
  lu_is_available,
  reserve_lu,
  release_lu,
  name_is_available,
  reserve_name,
  release_name,
  visa_name_is_available,
  reserve_visa_name,
  release_visa_name,
  set_entry_state,
  purge_entry,
  remove_entry,
  get_entry_int,
  get_entry_string,
  set_entry_string,
  name_is_valid,
  set_entry_value,
  other
};

inline constexpr uint32_t kNoExtra = 0xFFFFFFFF;

// One call as made, arguments copied. Kept small and flat, so that a replay walks memory in
// order: a short key or name inline, anything more in the recording's extras.
struct RecordedCall {
  Slot slot = Slot::other;
  int number = 0;  // logical unit, state, default, size
  bool null_data = false;
  uint32_t extra = kNoExtra;
  char key[24] = {};
};
struct RecordedExtra {
  std::string key, value, text;
  std::vector<uint8_t> bytes;
};
struct Recording {
  std::vector<RecordedCall> calls;
  std::vector<RecordedExtra> extras;
};

// While it lives, every call through the context's utility table is recorded, then made as
// before; the table is put back when it goes.
class CallRecorder {
 public:
  explicit CallRecorder(ModuleContext& context);
  ~CallRecorder();
  CallRecorder(const CallRecorder&) = delete;
  CallRecorder& operator=(const CallRecorder&) = delete;

  Recording take();

 private:
  ModuleContext& context_;
  UtilityEntryTable saved_;
};

// Makes the recorded calls again, in order, against the library alone (not through a table).
void replay(fakes::FastUtilityLibrary& library, const Recording& recording);
// Reads the recording as a replay does, calling nothing: the replay's own cost.
std::size_t walk(const Recording& recording);

}  // namespace brisel::bench
