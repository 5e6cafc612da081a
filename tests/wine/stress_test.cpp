// A long host session against the real module and configuration utility library: rounds of
// automatic configuration and deletion, with a host restart (unload, load, validate every
// stored entry in key order) every few rounds, while other interface types hold names and
// logical units of their own, some of them in stored entries of another driver. After every
// step the store, the host's list and the reservation record must agree with a model of what
// was done, and the process's memory and handle counts must stay flat across the session.
//
// BRISEL_STRESS_CYCLES sets the number of rounds (a longer run by hand).
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/entries_fixture.h"
#include "support/process_resources.h"

namespace brisel_wine {
namespace {

constexpr int kDefaultRounds = 1200;
constexpr int kRoundsPerLoad = 12;
// Every this many restarts another interface has taken a value of one of our entries while
// the host was down, so validation rejects that entry (one warning box) and the host deletes
// it. Kept rare: each box costs about two seconds under Wine on a virtual display.
constexpr int kConflictEveryRestarts = 30;
// Bare restarts, before any entry exists, that measure what one load and unload leaves.
constexpr int kCalibrationRestarts = 8;
// Restarts of the session before its figures are taken as the base to compare the end with.
constexpr int kWarmUpLoads = 2;

// What one load and unload of the module and the utility library may leave behind: nothing.
// Both are built without the runtime pieces that an unload would leave (an exception pool,
// a threading library's TLS index and handles).
constexpr long long kRuntimeHeapPerRestart = 0;
constexpr long long kRuntimeHandlesPerRestart = 0;
constexpr long long kRuntimeTlsPerRestart = 0;
// Growth allowed beyond that, from the end of the warm-up to the end of the session.
constexpr long long kHeapTolerance = 32 * 1024;
// Private bytes move in pages: a coarse bound, the heap figure is the exact one. The first
// validation warning of the session (the first window the process shows) commits about
// 1.7 MiB once; 1200 and 2400 rounds end with the same growth.
constexpr long long kPrivateTolerance = 2 * 1024 * 1024;
constexpr long long kHandleTolerance = 4;
constexpr long long kWindowTolerance = 0;
// The first validation warning box also makes about 30 GDI objects (fonts, icons, brushes)
// that stay with the process; 1200 and 2400 rounds end with the same growth.
constexpr long long kGdiTolerance = 32;
// A process has 1088 TLS indexes; should restarts leave indexes behind again, the session
// stops before they are used up (a load that finds none aborts the process).
constexpr long long kTlsIndexCeiling = 1000;

const char kBoards[] = "0,1,2,4";
const std::vector<int> kPresentBoards = {0, 1, 2, 4};
constexpr char kForeignDriver[] = "hpgpib";

int rounds_to_run() {
  const char* text = std::getenv("BRISEL_STRESS_CYCLES");
  const int rounds = text == nullptr ? 0 : std::atoi(text);
  return rounds > 0 ? rounds : kDefaultRounds;
}

// The same sequence on every run, so a failure can be reproduced.
class Dice {
 public:
  int below(int bound) {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<int>((state_ >> 8) % static_cast<uint32_t>(bound));
  }
  bool one_in(int chances) { return below(chances) == 0; }

 private:
  uint32_t state_ = 20261222u;
};

// What the process holds, each by a means Wine answers: GetProcessHandleCount and
// GetGuiResources answer 0 there, so handles are probed and windows counted instead.
struct Resources {
  long long heap_bytes = 0;     // busy blocks of every heap of the process
  long long private_bytes = 0;  // PagefileUsage
  long long working_set = 0;
  long long probed_handles = 0;  // handle values that answer GetHandleInformation
  long long tls_index = 0;       // the lowest free TLS index
  long long windows = 0;         // windows of the process, top-level and child
  long long gdi_objects = 0;     // live GDI objects

  Resources operator-(const Resources& base) const {
    Resources d;
    d.heap_bytes = heap_bytes - base.heap_bytes;
    d.private_bytes = private_bytes - base.private_bytes;
    d.working_set = working_set - base.working_set;
    d.probed_handles = probed_handles - base.probed_handles;
    d.tls_index = tls_index - base.tls_index;
    d.windows = windows - base.windows;
    d.gdi_objects = gdi_objects - base.gdi_objects;
    return d;
  }
};

BOOL CALLBACK count_window(HWND window, LPARAM count) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId()) {
    ++*reinterpret_cast<long long*>(count);
    EnumChildWindows(window, count_window, count);
  }
  return TRUE;
}

Resources measure_resources() {
  Resources figures;
  figures.heap_bytes = busy_heap_bytes();
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  if (GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory)) {
    figures.private_bytes = static_cast<long long>(memory.PagefileUsage);
    figures.working_set = static_cast<long long>(memory.WorkingSetSize);
  }
  figures.probed_handles = probed_handle_count();
  figures.tls_index = lowest_free_tls_index();
  EnumWindows(count_window, reinterpret_cast<LPARAM>(&figures.windows));
  figures.gdi_objects = gdi_object_count();
  return figures;
}

std::string describe(const Resources& r) {
  char text[300];
  std::snprintf(text, sizeof text,
                "heap %lld B, private %lld KiB, working set %lld KiB, handles %lld, "
                "TLS index %lld, windows %lld, GDI %lld",
                r.heap_bytes, r.private_bytes / 1024, r.working_set / 1024, r.probed_handles,
                r.tls_index, r.windows, r.gdi_objects);
  return text;
}

// The values by which an interface holds its place in the reservation record.
struct HeldValues {
  std::string name;
  std::string visa_name;
  int lu = 0;
};

// One of our entries as the model knows it.
struct OurEntry {
  HeldValues values;
  int board = 0;
  EntryHandle handle = nullptr;  // as the host got it from add_interface_line
};

// What a scripted round expects of one board's automatic configuration.
struct ExpectedLine {
  std::string key;
  OurEntry entry;
};

enum class Conflict { kName, kVisaName, kLogicalUnit };

class StressTest : public EntriesTest {
 protected:
  // --- The utility table, as another interface type's plug-in uses it ------------------

  void bind_table() {
    auto fill = utility_function<GetTarnexEntryPtsExFn>("get_tarnex_entry_pts_ex");
    ASSERT_NE(fill, nullptr);
    table_ = UtilityEntryTable{};
    table_.size = kUtilityEntryTableSize;
    ASSERT_EQ(fill(&table_), 0);
  }
  template <int Offset>
  UtilitySlotFn<Offset> slot() const {
    return utility_slot<Offset>(table_);
  }

  // --- The model: our entries, stored foreign entries, other held values ---------------

  std::set<std::string> stored_keys_of_model() const {
    std::set<std::string> keys;
    for (const auto& entry : ours_) keys.insert(entry.first);
    for (const auto& entry : foreign_) keys.insert(entry.first);
    return keys;
  }

  // The reservation record that the model implies, in the fixture's "kind:value" form.
  std::vector<std::string> implied_reservations() const {
    std::vector<std::string> held;
    auto add = [&held](const HeldValues& values) {
      held.push_back("zern:" + values.name);
      held.push_back("visa:" + values.visa_name);
      held.push_back("lu:" + std::to_string(values.lu));
    };
    for (const auto& entry : ours_) add(entry.second.values);
    for (const auto& entry : foreign_) add(entry.second);
    for (const std::string& name : loose_names_) held.push_back("zern:" + name);
    for (const std::string& name : loose_visa_names_) held.push_back("visa:" + name);
    for (int lu : loose_lus_) held.push_back("lu:" + std::to_string(lu));
    std::sort(held.begin(), held.end());
    return held;
  }
  bool name_held(const std::string& name) const {
    const std::vector<std::string> held = implied_reservations();
    return std::binary_search(held.begin(), held.end(), "zern:" + name);
  }
  bool visa_name_held(const std::string& name) const {
    const std::vector<std::string> held = implied_reservations();
    return std::binary_search(held.begin(), held.end(), "visa:" + name);
  }
  bool lu_held(int lu) const {
    const std::vector<std::string> held = implied_reservations();
    return std::binary_search(held.begin(), held.end(), "lu:" + std::to_string(lu));
  }

  // The key the store gives a new entry: the lowest intfN not in use.
  std::string next_free_key(const std::set<std::string>& keys) const {
    for (int n = 0;; ++n) {
      const std::string key = "intf" + std::to_string(n);
      if (keys.count(key) == 0) return key;
    }
  }

  // --- Checks of the store, the host list and the reservation record -------------------

  static std::string stored_text(const std::string& key, const char* value) {
    return read_string(entry_path(key), value).value_or("(missing)");
  }

  void expect_store_matches_model() {
    const std::vector<std::string> keys = stored_entry_keys();
    ASSERT_EQ(std::set<std::string>(keys.begin(), keys.end()), stored_keys_of_model());
    ASSERT_EQ(keys.size(), ours_.size() + foreign_.size()) << "a key is stored twice";

    std::set<int> boards;
    std::set<std::string> names;
    std::set<std::string> visa_names;
    std::set<int> lus;
    auto expect_unique = [&](const HeldValues& values, const std::string& key) {
      EXPECT_TRUE(names.insert(values.name).second) << key << " repeats " << values.name;
      EXPECT_TRUE(visa_names.insert(values.visa_name).second)
          << key << " repeats " << values.visa_name;
      EXPECT_TRUE(lus.insert(values.lu).second) << key << " repeats LU " << values.lu;
    };
    for (const auto& [key, entry] : ours_) {
      SCOPED_TRACE("our entry " + key);
      ASSERT_EQ(stored_text(key, "Interface"), "nigpib");
      ASSERT_EQ(stored_text(key, "Name"), entry.values.name);
      ASSERT_EQ(stored_text(key, "VISAName"), entry.values.visa_name);
      ASSERT_EQ(stored_text(key, "LU"), std::to_string(entry.values.lu));
      ASSERT_EQ(stored_text(key, "BoardNumber"), std::to_string(entry.board));
      ASSERT_NE(handle_of(key), nullptr);
      ASSERT_EQ(handle_of(key), entry.handle);
      ASSERT_EQ(entry.handle->active, 1);
      EXPECT_TRUE(boards.insert(entry.board).second) << "board " << entry.board << " twice";
      expect_unique(entry.values, key);
      // The host's line of the entry, as it would remove it by its text.
      ASSERT_EQ(host_rows_.count(key), 1u);
      EXPECT_EQ(host_rows_[key], " " + entry.values.visa_name + "\t" + entry.values.name);
    }
    for (const auto& [key, values] : foreign_) {
      SCOPED_TRACE("foreign entry " + key);
      ASSERT_EQ(stored_text(key, "Interface"), kForeignDriver);
      ASSERT_EQ(stored_text(key, "Name"), values.name);
      ASSERT_EQ(stored_text(key, "VISAName"), values.visa_name);
      ASSERT_EQ(stored_text(key, "LU"), std::to_string(values.lu));
      expect_unique(values, key);
    }
    EXPECT_EQ(host_rows_.size(), ours_.size());

    std::vector<std::string> record = reservations();
    std::sort(record.begin(), record.end());
    ASSERT_EQ(record, implied_reservations());
  }

  // After automatic configuration: exactly one entry for every present board.
  void expect_one_entry_per_board() {
    std::vector<int> boards;
    for (const auto& entry : ours_) boards.push_back(entry.second.board);
    std::sort(boards.begin(), boards.end());
    ASSERT_EQ(boards, kPresentBoards);
  }

  // --- What the host does --------------------------------------------------------------

  // The entries that automatic configuration must create now: the unconfigured boards in
  // order, each with the lowest number whose ZERN and VISA names are both free and the
  // lowest free logical unit from that number plus 32, in the lowest free key.
  std::vector<ExpectedLine> predict_auto_configure() {
    std::vector<ExpectedLine> lines;
    std::set<int> configured;
    for (const auto& entry : ours_) configured.insert(entry.second.board);
    std::set<std::string> keys = stored_keys_of_model();
    std::vector<std::string> held = implied_reservations();
    auto taken = [&held](const std::string& tagged) {
      return std::find(held.begin(), held.end(), tagged) != held.end();
    };
    for (int board : kPresentBoards) {
      if (configured.count(board) != 0) continue;
      int n = board;
      while (taken("zern:gpib" + std::to_string(n)) || taken("visa:GPIB" + std::to_string(n))) {
        ++n;
      }
      int lu = n + 32;
      while (taken("lu:" + std::to_string(lu))) ++lu;
      ExpectedLine line;
      line.key = next_free_key(keys);
      line.entry.values = {"gpib" + std::to_string(n), "GPIB" + std::to_string(n), lu};
      line.entry.board = board;
      keys.insert(line.key);
      held.push_back("zern:" + line.entry.values.name);
      held.push_back("visa:" + line.entry.values.visa_name);
      held.push_back("lu:" + std::to_string(lu));
      lines.push_back(line);
    }
    return lines;
  }

  void run_auto_configure() {
    const std::vector<ExpectedLine> expected = predict_auto_configure();
    const std::size_t before = callbacks->added().size();
    ASSERT_EQ(auto_configure(), 0);
    ++operations_;
    const std::vector<AddedLine>& added = callbacks->added();
    ASSERT_EQ(added.size() - before, expected.size()) << "lines added by automatic configuration";
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const AddedLine& line = added[before + i];
      const ExpectedLine& want = expected[i];
      ASSERT_EQ(line.row, " " + want.entry.values.visa_name + "\t" + want.entry.values.name);
      ASSERT_NE(line.handle, nullptr) << line.row;
      ASSERT_STREQ(line.handle->key, want.key.c_str()) << line.row;
      OurEntry entry = want.entry;
      entry.handle = line.handle;
      ours_[want.key] = entry;
      host_rows_[want.key] = line.row;
    }
    created_ += expected.size();
  }

  // The host deletes one of our entries; the names of an accepted entry are released.
  void delete_ours(const std::string& key, int release) {
    const EntryHandle handle = handle_of(key);
    ASSERT_EQ(delete_entry(key, release), 1) << key;
    ++operations_;
    ++deleted_;
    ASSERT_FALSE(key_exists(entry_path(key))) << key;
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->active, 0) << key;
    ours_.erase(key);
    host_rows_.erase(key);
  }

  void delete_some_of_ours() {
    std::vector<std::string> doomed;
    for (const auto& entry : ours_) {
      if (dice_.below(5) < 2) doomed.push_back(entry.first);
    }
    for (const std::string& key : doomed) {
      ASSERT_NO_FATAL_FAILURE(delete_ours(key, 1));
    }
  }

  // --- Other interface types -----------------------------------------------------------

  void reserve_loose_value() {
    const int n = dice_.below(8);
    switch (dice_.below(3)) {
      case 0: {
        const std::string name = "gpib" + std::to_string(n);
        if (loose_names_.size() >= 3 || name_held(name)) return;
        ASSERT_EQ(slot<kNameIsAvailableOffset>()(name.c_str()), 1) << name;
        ASSERT_EQ(slot<kReserveNameOffset>()(name.c_str()), 1) << name;
        loose_names_.insert(name);
        break;
      }
      case 1: {
        const std::string name = "GPIB" + std::to_string(n);
        if (loose_visa_names_.size() >= 3 || visa_name_held(name)) return;
        ASSERT_EQ(slot<kVisaNameIsAvailableOffset>()(name.c_str()), 1) << name;
        ASSERT_EQ(slot<kReserveVisaNameOffset>()(name.c_str()), 1) << name;
        loose_visa_names_.insert(name);
        break;
      }
      default: {
        const int lu = 32 + n;
        if (loose_lus_.size() >= 3 || lu_held(lu)) return;
        ASSERT_EQ(slot<kLuIsAvailableOffset>()(lu), 1) << lu;
        ASSERT_EQ(slot<kReserveLuOffset>()(lu), 1) << lu;
        loose_lus_.insert(lu);
        break;
      }
    }
    ++foreign_operations_;
  }

  template <typename T>
  static T pick(const std::set<T>& values, int index) {
    auto it = values.begin();
    std::advance(it, index);
    return *it;
  }

  void release_loose_value() {
    switch (dice_.below(3)) {
      case 0:
        if (loose_names_.empty()) return;
        {
          const std::string name =
              pick(loose_names_, dice_.below(static_cast<int>(loose_names_.size())));
          ASSERT_EQ(slot<kReleaseNameOffset>()(name.c_str()), 1) << name;
          loose_names_.erase(name);
        }
        break;
      case 1:
        if (loose_visa_names_.empty()) return;
        {
          const std::string name =
              pick(loose_visa_names_, dice_.below(static_cast<int>(loose_visa_names_.size())));
          ASSERT_EQ(slot<kReleaseVisaNameOffset>()(name.c_str()), 1) << name;
          loose_visa_names_.erase(name);
        }
        break;
      default:
        if (loose_lus_.empty()) return;
        {
          const int lu = pick(loose_lus_, dice_.below(static_cast<int>(loose_lus_.size())));
          ASSERT_EQ(slot<kReleaseLuOffset>()(lu), 1) << lu;
          loose_lus_.erase(lu);
        }
        break;
    }
    ++foreign_operations_;
  }

  void reserve_held(const HeldValues& values) {
    ASSERT_EQ(slot<kReserveNameOffset>()(values.name.c_str()), 1);
    ASSERT_EQ(slot<kReserveVisaNameOffset>()(values.visa_name.c_str()), 1);
    ASSERT_EQ(slot<kReserveLuOffset>()(values.lu), 1);
  }

  // Another driver's plug-in stores an interface of its own, in the lowest free key, with a
  // name, VISA name and logical unit that our defaults would otherwise have used.
  void store_foreign_entry() {
    if (foreign_.size() >= 2) return;
    int n = dice_.below(8);
    while (name_held("gpib" + std::to_string(n)) || visa_name_held("GPIB" + std::to_string(n))) {
      ++n;
    }
    int lu = 32 + dice_.below(8);
    while (lu_held(lu)) ++lu;
    const HeldValues values{"gpib" + std::to_string(n), "GPIB" + std::to_string(n), lu};

    char key[kNewEntryKeySize] = {};
    ASSERT_EQ(slot<kCreateInterfaceEntryOffset>()(key), 1);
    ASSERT_EQ(std::string(key), next_free_key(stored_keys_of_model()));
    auto set_text = slot<kSetEntryStringOffset>();
    ASSERT_EQ(set_text(key, "Name", values.name.c_str()), 1);
    ASSERT_EQ(set_text(key, "VISAName", values.visa_name.c_str()), 1);
    ASSERT_EQ(set_text(key, "LU", std::to_string(values.lu).c_str()), 1);
    ASSERT_EQ(set_text(key, "Interface", kForeignDriver), 1);
    ASSERT_NE(slot<kSetEntryStateOffset>()(key, kForeignDriver, 1), nullptr);
    ASSERT_NO_FATAL_FAILURE(reserve_held(values));
    foreign_[key] = values;
    ++foreign_operations_;
  }

  void remove_foreign_entry() {
    if (foreign_.empty()) return;
    auto it = foreign_.begin();
    std::advance(it, dice_.below(static_cast<int>(foreign_.size())));
    const std::string key = it->first;
    const HeldValues values = it->second;
    ASSERT_EQ(slot<kReleaseNameOffset>()(values.name.c_str()), 1);
    ASSERT_EQ(slot<kReleaseVisaNameOffset>()(values.visa_name.c_str()), 1);
    ASSERT_EQ(slot<kReleaseLuOffset>()(values.lu), 1);
    ASSERT_EQ(slot<kPurgeEntryOffset>()(key.c_str()), 1);
    ASSERT_EQ(slot<kRemoveEntryOffset>()(key.c_str()), 1);
    foreign_.erase(key);
    ++foreign_operations_;
  }

  void other_interfaces_act() {
    if (dice_.one_in(2)) {
      ASSERT_NO_FATAL_FAILURE(reserve_loose_value());
    }
    if (dice_.one_in(3)) {
      ASSERT_NO_FATAL_FAILURE(release_loose_value());
    }
    if (dice_.one_in(6)) {
      ASSERT_NO_FATAL_FAILURE(store_foreign_entry());
    }
    if (dice_.one_in(9)) {
      ASSERT_NO_FATAL_FAILURE(remove_foreign_entry());
    }
  }

  // --- A host restart ------------------------------------------------------------------

  // While the host was down, another interface took a value of one of our entries.
  // Answers the key of that entry and the caption its rejection shows ("" for none).
  std::pair<std::string, std::string> take_a_value_of_ours(Conflict kind) {
    if (ours_.empty()) return {};
    auto it = ours_.begin();
    std::advance(it, dice_.below(static_cast<int>(ours_.size())));
    const HeldValues& values = it->second.values;
    switch (kind) {
      case Conflict::kName:
        loose_names_.insert(values.name);
        return {it->first, values.name + " - Name Conflict"};
      case Conflict::kVisaName:
        loose_visa_names_.insert(values.visa_name);
        return {it->first, values.visa_name + " - Name Conflict"};
      case Conflict::kLogicalUnit:
        loose_lus_.insert(values.lu);
        return {it->first, values.name + " - Logical Unit Number Conflict"};
    }
    return {};
  }

  // The host ends and starts again: the reservation record is rebuilt by the plug-ins as
  // they validate the stored entries in key order; values held outside stored entries are
  // reserved again by their interfaces.
  void restart_host() {
    ASSERT_NO_FATAL_FAILURE(restart());
    ++loads_;
    host_rows_.clear();
    ASSERT_NO_FATAL_FAILURE(bind_table());
    ASSERT_TRUE(reservations().empty());

    if (loads_ % kConflictEveryRestarts == 0) conflict_due_ = true;
    std::pair<std::string, std::string> conflict;
    if (conflict_due_ && !ours_.empty()) {
      conflict = take_a_value_of_ours(static_cast<Conflict>(rejected_ % 3));
      conflict_due_ = false;
    }
    for (const std::string& name : loose_names_) slot<kReserveNameOffset>()(name.c_str());
    for (const std::string& name : loose_visa_names_) {
      slot<kReserveVisaNameOffset>()(name.c_str());
    }
    for (int lu : loose_lus_) slot<kReserveLuOffset>()(lu);

    // The module's entries as the host finds them: by their stored driver, in key order.
    std::vector<std::string> listed;
    auto list = utility_function<TarnexListEntriesFn>("tarnex_list_entries");
    ASSERT_NE(list, nullptr);
    auto collect = [](const char* key, void* user) {
      static_cast<std::vector<std::string>*>(user)->push_back(key);
      return 1;
    };
    list("nigpib", collect, &listed);
    std::vector<std::string> expected_ours;
    for (const std::string& key : stored_entry_keys()) {
      if (ours_.count(key) != 0) expected_ours.push_back(key);
    }
    ASSERT_EQ(listed, expected_ours);

    std::vector<std::string> all;
    list(nullptr, collect, &all);
    answerer.clear();
    for (const std::string& key : all) {
      auto foreign = foreign_.find(key);
      if (foreign != foreign_.end()) {
        ASSERT_NO_FATAL_FAILURE(reserve_held(foreign->second));
        continue;
      }
      ASSERT_EQ(ours_.count(key), 1u) << key;
      const int expected = key == conflict.first ? 0 : 1;
      ASSERT_EQ(validate(key), expected) << key;
      ++operations_;
      ++validated_;
      OurEntry& entry = ours_[key];
      entry.handle = handle_of(key);
      ASSERT_NE(entry.handle, nullptr);
      ASSERT_EQ(entry.handle->active, expected) << key;
      host_rows_[key] = " " + entry.values.visa_name + "\t" + entry.values.name;
    }
    if (conflict.first.empty()) {
      ASSERT_TRUE(answerer.boxes().empty()) << answerer.boxes()[0].caption;
    } else {
      ASSERT_EQ(answerer.boxes().size(), 1u);
      EXPECT_EQ(answerer.boxes()[0].caption, conflict.second);
      ++rejected_;
      // The host deletes the rejected entry; nothing of it was reserved.
      ASSERT_NO_FATAL_FAILURE(delete_ours(conflict.first, 0));
    }
    answerer.clear();
    ASSERT_NO_FATAL_FAILURE(expect_store_matches_model());
  }

  UtilityEntryTable table_{};
  Dice dice_;
  std::map<std::string, OurEntry> ours_;
  std::map<std::string, HeldValues> foreign_;
  std::set<std::string> loose_names_;
  std::set<std::string> loose_visa_names_;
  std::set<int> loose_lus_;
  std::map<std::string, std::string> host_rows_;  // the host's list: key and row text

  long long operations_ = 0;  // calls of the module: automatic configurations, validations,
                              // deletions
  long long foreign_operations_ = 0;
  long long created_ = 0;
  long long deleted_ = 0;
  long long validated_ = 0;
  long long rejected_ = 0;
  int loads_ = 0;
  bool conflict_due_ = false;
};

TEST_F(StressTest, LongSessionKeepsEntriesReservationsAndResourcesInStep) {
  ASSERT_NO_FATAL_FAILURE(install_suite_with_boards("", kBoards));
  ASSERT_TRUE(set_ni_version("2.1"));
  ASSERT_NO_FATAL_FAILURE(load());
  ++loads_;
  ASSERT_NO_FATAL_FAILURE(bind_table());

  // What a bare restart leaves behind, before the store holds anything. The first
  // measurement sets up what measuring itself needs (window enumeration among it).
  for (int i = 0; i < kWarmUpLoads; ++i) ASSERT_NO_FATAL_FAILURE(restart_host());
  measure_resources();
  const Resources calibration_start = measure_resources();
  for (int i = 0; i < kCalibrationRestarts; ++i) ASSERT_NO_FATAL_FAILURE(restart_host());
  const Resources per_restart_sum = measure_resources() - calibration_start;
  const double calibrated_heap =
      static_cast<double>(per_restart_sum.heap_bytes) / kCalibrationRestarts;
  const double calibrated_handles =
      static_cast<double>(per_restart_sum.probed_handles) / kCalibrationRestarts;
  const double calibrated_tls =
      static_cast<double>(per_restart_sum.tls_index) / kCalibrationRestarts;
  const int calibration_loads = loads_;

  const int rounds = rounds_to_run();
  const auto started = std::chrono::steady_clock::now();
  Resources start;
  Resources warm;
  int warm_loads = 0;
  for (int round = 0; round < rounds && !HasFailure(); ++round) {
    if (round > 0 && round % kRoundsPerLoad == 0) {
      ASSERT_LT(lowest_free_tls_index(), kTlsIndexCeiling)
          << "TLS indexes nearly used up after " << loads_ << " loads";
      ASSERT_NO_FATAL_FAILURE(restart_host());
      if (loads_ == calibration_loads + kWarmUpLoads) {
        warm = measure_resources();
        warm_loads = loads_;
      }
    }
    if (round == 0) start = measure_resources();
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_NO_FATAL_FAILURE(run_auto_configure());
    ASSERT_NO_FATAL_FAILURE(expect_one_entry_per_board());
    ASSERT_NO_FATAL_FAILURE(expect_store_matches_model());
    ASSERT_NO_FATAL_FAILURE(delete_some_of_ours());
    ASSERT_NO_FATAL_FAILURE(other_interfaces_act());
    ASSERT_NO_FATAL_FAILURE(expect_store_matches_model());
  }
  // A last restart finds every entry that was left.
  ASSERT_NO_FATAL_FAILURE(restart_host());
  ASSERT_NO_FATAL_FAILURE(run_auto_configure());
  ASSERT_NO_FATAL_FAILURE(expect_one_entry_per_board());
  ASSERT_NO_FATAL_FAILURE(expect_store_matches_model());
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  ASSERT_GT(warm_loads, 0) << "too few rounds to compare resources";
  const Resources end = measure_resources();
  const Resources growth = end - warm;
  const int restarts = loads_ - warm_loads;

  std::printf(
      "[ stress ] %d rounds, %d loads, %lld module calls (%lld entries created, %lld deleted, "
      "%lld validated, %lld rejected), %lld calls by other interfaces, %.1f s\n"
      "[ stress ] each bare restart leaves: heap %.0f B, handles %.1f, TLS indexes %.1f\n"
      "[ stress ] start:        %s\n[ stress ] after warm-up: %s\n[ stress ] end:          %s\n"
      "[ stress ] growth after warm-up beyond %d restarts: heap %.0f B, handles %.0f, "
      "TLS indexes %.0f, windows %lld\n",
      rounds, loads_, operations_, created_, deleted_, validated_, rejected_, foreign_operations_,
      seconds, calibrated_heap, calibrated_handles, calibrated_tls, describe(start).c_str(),
      describe(warm).c_str(), describe(end).c_str(), restarts,
      growth.heap_bytes - restarts * calibrated_heap,
      growth.probed_handles - restarts * calibrated_handles,
      growth.tls_index - restarts * calibrated_tls, growth.windows);

  // A load and an unload leave no more than the static runtime's share.
  EXPECT_LE(calibrated_heap, kRuntimeHeapPerRestart);
  EXPECT_LE(calibrated_handles, kRuntimeHandlesPerRestart);
  EXPECT_LE(calibrated_tls, kRuntimeTlsPerRestart);
  EXPECT_EQ(per_restart_sum.windows, 0);
  // The operations leave nothing: beyond what the restarts leave, the figures are flat.
  EXPECT_LE(growth.heap_bytes - restarts * calibrated_heap, kHeapTolerance);
  EXPECT_LE(growth.private_bytes, kPrivateTolerance);
  EXPECT_LE(growth.probed_handles - restarts * calibrated_handles, kHandleTolerance);
  EXPECT_LE(growth.tls_index - restarts * calibrated_tls, 0);
  EXPECT_LE(growth.windows, kWindowTolerance);
  EXPECT_LE(growth.gdi_objects, kGdiTolerance);
  EXPECT_GE(rejected_, std::min(3, restarts / kConflictEveryRestarts));
}

}  // namespace
}  // namespace brisel_wine
