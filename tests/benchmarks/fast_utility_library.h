// A configuration utility library for benchmarks: the same answers as the test fake for the
// slots the module calls, but with hash tables for the store and the reservation record, no
// call log and no fault injection, so that what a benchmark measures is the module's own
// work and not the fake's.
//
// The table holds plain C functions that route to the current instance (the one most
// recently constructed and still alive). `calls` counts the table calls, so that a
// benchmark can report how many calls into the library an operation made.
//
// The library's share of an operation: record the calls of one run (start_recording), then
// replay them against the library alone. The replay is shown beside the operation's own
// time, for how much of it is the library's; no figure is the difference of the two.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "contract/binary_interface.h"
#include "fake_platform.h"

namespace brisel::bench {

class FastUtilityLibrary {
 public:
  struct Value {
    bool binary = false;
    std::string text;
    std::vector<uint8_t> bytes;
  };
  using Entry = std::unordered_map<std::string, Value>;

  FastUtilityLibrary();
  ~FastUtilityLibrary();
  FastUtilityLibrary(const FastUtilityLibrary&) = delete;
  FastUtilityLibrary& operator=(const FastUtilityLibrary&) = delete;

  static FastUtilityLibrary& current();

  // Fills the table as the library's get_tarnex_entry_pts_ex does.
  void install_table(UtilityEntryTable& table) const;
  void install(ModuleContext& context) const;
  // A library for the fake loader that exports get_tarnex_entry_pts_ex.
  static fakes::FakeLibrary as_library();

  // --- The store and the reservation record ---------------------------------------------
  std::unordered_map<std::string, Entry> store;
  std::unordered_set<std::string> names;
  std::unordered_set<std::string> visa_names;
  std::unordered_set<int> logical_units;
  std::uint64_t calls = 0;

  // Adds an entry with text values under a new key; answers the key.
  std::string add_entry(const std::map<std::string, std::string>& texts);
  // A contiguous run of `count` taken from where the defaults start: the names gpib<first>
  // and GPIB<first> up to first + count - 1.
  void take_names(int first, int count);
  // Logical units first to first + count - 1.
  void take_logical_units(int first, int count);
  void clear_reservations();
  std::size_t reservation_count() const;

  // --- Recording and replay -------------------------------------------------------------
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
  // One call as made, arguments copied. Kept small and flat, so that a replay walks memory
  // in order: a short key or name inline, anything more in the recording's extras.
  struct Call {
    Slot slot = Slot::other;
    int number = 0;  // logical unit, state, default, size
    bool null_data = false;
    uint32_t extra = kNoExtra;
    char key[24] = {};
  };
  struct Extra {
    std::string key, value, text;
    std::vector<uint8_t> bytes;
  };
  static constexpr uint32_t kNoExtra = 0xFFFFFFFF;
  struct Recording {
    std::vector<Call> calls;
    std::vector<Extra> extras;
  };
  void start_recording() { recorded_ = {}, recording_ = true; }
  Recording stop_recording() { return recording_ = false, std::move(recorded_); }
  bool recording() const { return recording_; }
  Recording& recorded() { return recorded_; }
  // Makes the recorded calls again, in order, against this library alone.
  void replay(const Recording& recording);
  // Reads the recording as a replay does, calling nothing: the replay's own cost.
  static std::size_t walk(const Recording& recording);

  // --- The slots -------------------------------------------------------------------------
  int create_interface_entry(char key[kNewEntryKeySize]);
  int lu_is_available(int lu) const { return logical_units.count(lu) == 0 ? 1 : 0; }
  int name_is_available(const char* name) const { return names.count(name) == 0 ? 1 : 0; }
  int visa_name_is_available(const char* name) const { return visa_names.count(name) == 0 ? 1 : 0; }
  void reserve_lu(int lu) { logical_units.insert(lu); }
  void release_lu(int lu) { logical_units.erase(lu); }
  void reserve_name(const char* name) { names.insert(name); }
  void release_name(const char* name) { names.erase(name); }
  void reserve_visa_name(const char* name) { visa_names.insert(name); }
  void release_visa_name(const char* name) { visa_names.erase(name); }
  EntryHandle set_entry_state(const char* key, int state);
  int get_entry_int(const char* key, const char* value, int dflt) const;
  int get_entry_string(const char* key, const char* value, const char* dflt, char* buffer,
                       int size) const;
  void set_entry_string(const char* key, const char* value, const char* text);
  void set_entry_value(const char* key, const char* value, const void* data, int size);
  void purge_entry(const char* key);
  void remove_entry(const char* key);

 private:
  const Value* find(const char* key, const char* value) const;

  std::unordered_map<std::string, std::unique_ptr<EntryHandleRecord>> handles_;
  int next_key_ = 1;
  bool recording_ = false;
  Recording recorded_;
  FastUtilityLibrary* previous_ = nullptr;
};

}  // namespace brisel::bench
