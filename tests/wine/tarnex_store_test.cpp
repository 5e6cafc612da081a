// tarnex32.dll under Wine: the entry store in the registry, the handle records, the
// reservation record and the table the plug-in binds to. HKEY_LOCAL_MACHINE is redirected
// to a scratch key of each test's own, and the library is loaded afresh for each test so
// that its reservation record starts empty.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "contract/binary_interface.h"
#include "tarnex_host_api.h"

namespace {

// The root the library falls back to when the registry does not name both parts of another one.
constexpr char kRoot[] = "SOFTWARE\\Corvane\\Quorra\\CurrentVersion";
constexpr char kInterfaces[] = "SOFTWARE\\Corvane\\Quorra\\CurrentVersion\\Interfaces";

std::string library_path() {
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  std::string directory(path, length);
  // Keeps everything up to and including the last separator, so "C:\t\x.exe" gives
  // "C:\t\tarnex32.dll".
  return directory.substr(0, directory.find_last_of("\\/") + 1) + "tarnex32.dll";
}

// The raw registry view of what the library stored (HKLM as redirected).
struct StoredValue {
  bool found = false;
  DWORD type = REG_NONE;
  std::vector<unsigned char> data;
  // Going through c_str() cuts the bytes at the first NUL, so a stored terminator does not upset a
  // comparison with a literal. Without data the result is empty.
  std::string text() const { return std::string(data.begin(), data.end()).c_str(); }
};

// Asks for the size first and then for the bytes. A missing key or value comes back with found
// still false, so callers can assert absence without a separate check.
StoredValue registry_value(const std::string& path, const char* name) {
  StoredValue value;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_QUERY_VALUE, &key) != 0) return value;
  DWORD size = 0;
  if (RegQueryValueExA(key, name, nullptr, &value.type, nullptr, &size) == 0) {
    value.data.resize(size);
    value.found = RegQueryValueExA(key, name, nullptr, &value.type, value.data.data(), &size) == 0;
  }
  RegCloseKey(key);
  return value;
}

bool registry_key_exists(const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_QUERY_VALUE, &key) != 0) return false;
  RegCloseKey(key);
  return true;
}

// The ASSERT macros return from the function they stand in, which is why this helper returns void.
// A failure here leaves the helper, not the calling test.
void write_registry_text(const std::string& path, const char* name, const char* text) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            0);
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                 static_cast<DWORD>(std::strlen(text) + 1));
  RegCloseKey(key);
}

// Stores exactly the bytes and type given, which lets a test plant values such as a text with no
// terminator or a DWORD.
void write_registry_raw(const std::string& path, const char* name, DWORD type, const void* data,
                        DWORD size) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            0);
  RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
}

// Gives each test a private HKLM and a bound entry table. SetUp creates the scratch key, redirects
// HKLM, loads the library and fills the table, in that order; the helpers below then call the
// library through the table or through its named exports. TearDown undoes this from the library
// backwards.
class TarnexStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test name keep test processes that run side by side out of each
    // other's keys.
    scratch_path_ = std::string("Software\\BriselTests\\tarnex-") +
                    std::to_string(GetCurrentProcessId()) + "-" + info->name();
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, scratch_path_.c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &scratch_, nullptr),
              0);
    // The redirection comes before the load, so that even registry access made while the library
    // loads would land in the scratch key.
    ASSERT_EQ(RegOverridePredefKey(HKEY_LOCAL_MACHINE, scratch_), 0);
    library_ = LoadLibraryA(library_path().c_str());
    ASSERT_NE(library_, nullptr) << library_path();
    get_entry_points_ = reinterpret_cast<GetTarnexEntryPtsExFn>(
        reinterpret_cast<void*>(GetProcAddress(library_, "get_tarnex_entry_pts_ex")));
    ASSERT_NE(get_entry_points_, nullptr);
    // The size word has to be set before the call, because the library refuses a table whose size
    // does not match.
    table_.size = kUtilityEntryTableSize;
    ASSERT_EQ(get_entry_points_(&table_), 0);
  }

  // GoogleTest runs this even when SetUp stopped at a failed assertion, hence the null checks. The
  // library goes first, while HKLM still points to the scratch key; the override is lifted before
  // that key is closed and deleted.
  void TearDown() override {
    if (library_ != nullptr) FreeLibrary(library_);
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    if (scratch_ != nullptr) RegCloseKey(scratch_);
    RegDeleteTreeA(HKEY_CURRENT_USER, scratch_path_.c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\BriselTests");  // only goes once empty
  }

  // The byte offset is a template argument, so the function type that belongs to the slot is
  // chosen at compile time and a call with wrong arguments does not compile.
  template <int Offset>
  UtilitySlotFn<Offset> slot() {
    return utility_slot<Offset>(table_);
  }

  // Looks the export up in the module loaded at that moment. Pointers obtained before a reload
  // must not be used after it.
  template <typename Function>
  Function host(const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library_, name)));
  }

  std::string create() {
    char key[kNewEntryKeySize];
    // The filler makes the terminator check meaningful: a NUL found in the buffer must have been
    // written by the library. An empty result stands for a refused creation.
    std::memset(key, 'x', sizeof key);
    if (slot<kCreateInterfaceEntryOffset>()(key) == 0) return "";
    EXPECT_NE(std::memchr(key, '\0', sizeof key), nullptr);
    return key;
  }

  // The default passed is an empty text, so a missing value and a stored empty text look the same
  // here; tests that must tell them apart read the registry directly.
  std::string get_string(const char* key, const char* value, int size = 64) {
    std::vector<char> buffer(size, 'x');
    slot<kGetEntryStringOffset>()(key, value, "", buffer.data(), size);
    return buffer.data();
  }
  int set_string(const char* key, const char* value, const char* text) {
    return slot<kSetEntryStringOffset>()(key, value, text);
  }
  // Null data with size 0 deletes the value instead of storing an empty one.
  int set_value(const char* key, const char* value, const void* data, int size) {
    return slot<kSetEntryValueOffset>()(key, value, kRegistryBinaryType, data, size);
  }
  int get_int(const char* key, const char* value, int dflt) {
    return slot<kGetEntryIntOffset>()(key, value, dflt);
  }
  EntryHandle set_state(const char* key, const char* driver, int state) {
    return slot<kSetEntryStateOffset>()(key, driver, state);
  }
  int purge(const char* key) { return slot<kPurgeEntryOffset>()(key); }
  int remove(const char* key) { return slot<kRemoveEntryOffset>()(key); }

  // The visitor is a plain function pointer and cannot capture, so the vector travels through the
  // user pointer. Answering 1 continues the walk, and the returned count must agree with the
  // number of visits.
  std::vector<std::string> listed(const char* driver) {
    std::vector<std::string> keys;
    auto list = host<TarnexListEntriesFn>("tarnex_list_entries");
    int count = list(
        driver,
        [](const char* key, void* user) {
          static_cast<std::vector<std::string>*>(user)->push_back(key);
          return 1;
        },
        &keys);
    EXPECT_EQ(count, static_cast<int>(keys.size()));
    return keys;
  }

  // Turns each reservation into one comparable text. The kind indexes the prefix array, so kind 2
  // with the name "32" becomes "lu:32"; logical units also arrive as text.
  std::vector<std::string> reservations() {
    std::vector<std::string> seen;
    auto list = host<TarnexListReservationsFn>("tarnex_list_reservations");
    list(
        [](int kind, const char* name, int, void* user) {
          static const char* const kKinds[] = {"zern:", "visa:", "lu:"};
          static_cast<std::vector<std::string>*>(user)->push_back(std::string(kKinds[kind]) + name);
          return 1;
        },
        &seen);
    return seen;
  }

  std::string scratch_path_;
  HKEY scratch_ = nullptr;
  HMODULE library_ = nullptr;
  GetTarnexEntryPtsExFn get_entry_points_ = nullptr;
  // Zeroed at first, then filled in SetUp. Its pointers lead into library_ and are dead once that
  // module is unloaded.
  UtilityEntryTable table_{};
};

TEST_F(TarnexStoreTest, FillsEveryTableSlotOnlyForTheRightSizeWord) {
  for (void* function : table_.slots) EXPECT_NE(function, nullptr);
  // Slots the plug-in never calls answer 0.
  for (int offset : {4, 12, 16, 20, 68, 76, 80, 96, 100, 104, 112, 128, 160, 168}) {
    using UnusedFn = int(BRISEL_CDECL*)(void);
    // These slots are called without arguments whatever their real signature is; with cdecl the
    // caller cleans the stack, so the call stays balanced.
    EXPECT_EQ(reinterpret_cast<UnusedFn>(table_.slots[utility_slot_index(offset)])(), 0) << offset;
  }

  // Sizes just below and just above the right one, zero and a negative one must all be refused,
  // and a refused call must leave the slots as they were.
  for (int32_t size : {0, 168, 176, -172}) {
    UtilityEntryTable other{};
    other.size = size;
    EXPECT_NE(get_entry_points_(&other), 0) << size;
    for (void* function : other.slots) EXPECT_EQ(function, nullptr);
  }
  EXPECT_NE(get_entry_points_(nullptr), 0);
}

TEST_F(TarnexStoreTest, NewEntriesTakeTheLowestUnusedKey) {
  EXPECT_EQ(create(), "intf0");
  EXPECT_EQ(create(), "intf1");
  EXPECT_EQ(create(), "intf2");
  EXPECT_TRUE(registry_key_exists(std::string(kInterfaces) + "\\intf1"));

  // With intf0 and intf2 still present, the freed number 1 is the lowest gap and is handed out
  // again. The next creation finds 0 to 2 taken and moves on to intf3.
  purge("intf1");
  remove("intf1");
  EXPECT_FALSE(registry_key_exists(std::string(kInterfaces) + "\\intf1"));
  EXPECT_EQ(create(), "intf1");
  EXPECT_EQ(create(), "intf3");
  EXPECT_EQ(slot<kCreateInterfaceEntryOffset>()(nullptr), 0);
}

TEST_F(TarnexStoreTest, StoresUnderTheSuiteRootNamedInTheRegistry) {
  // The library is already loaded when these names are written, so it has to look them up later
  // than at load time. Together they replace both middle parts of the root:
  // SOFTWARE\Acme\Bench\CurrentVersion.
  write_registry_text("SOFTWARE\\Corvane\\Quorra", "MfgName", "Acme");
  write_registry_text("SOFTWARE\\Corvane\\Quorra", "KeyName", "Bench");
  std::string key = create();
  ASSERT_EQ(key, "intf0");
  set_string(key.c_str(), "Name", "gpib0");
  EXPECT_EQ(
      registry_value("SOFTWARE\\Acme\\Bench\\CurrentVersion\\Interfaces\\intf0", "Name").text(),
      "gpib0");
  EXPECT_FALSE(registry_key_exists(kInterfaces));

  char path[128];
  auto entry_path = host<TarnexEntryPathFn>("tarnex_entry_path");
  ASSERT_EQ(entry_path("intf0", path, sizeof path), 1);
  EXPECT_STREQ(path, "SOFTWARE\\Acme\\Bench\\CurrentVersion\\Interfaces\\intf0");
  // Ten bytes cannot hold the path. The refusal must also empty the buffer, which still holds the
  // full path from the call before, so that no caller goes on with a stale or cut path.
  EXPECT_EQ(entry_path("intf0", path, 10), 0);
  EXPECT_STREQ(path, "");
}

TEST_F(TarnexStoreTest, FallsBackToTheDefaultRootWithoutWritingTheSuiteNames) {
  write_registry_text("SOFTWARE\\Corvane\\Quorra", "MfgName", "Acme");  // KeyName missing
  std::string key = create();
  set_string(key.c_str(), "Name", "gpib0");
  EXPECT_EQ(registry_value(std::string(kInterfaces) + "\\" + key, "Name").text(), "gpib0");
  // Looking for the missing name must not create it as a side effect.
  EXPECT_FALSE(registry_value("SOFTWARE\\Corvane\\Quorra", "KeyName").found);
}

TEST_F(TarnexStoreTest, TextValuesRoundTripAsRegistryTexts) {
  std::string key = create();
  EXPECT_EQ(set_string(key.c_str(), "Name", "gpib0"), 1);
  EXPECT_EQ(set_string(key.c_str(), "LU", "32"), 1);
  EXPECT_EQ(get_string(key.c_str(), "Name"), "gpib0");
  // Reads past the library to check the type on disk: the number is kept as the text "32", not as
  // a DWORD.
  StoredValue stored = registry_value(std::string(kInterfaces) + "\\" + key, "LU");
  EXPECT_EQ(stored.type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(stored.text(), "32");

  // Overwriting, and an empty text that reads as empty.
  set_string(key.c_str(), "Name", "gpib7");
  EXPECT_EQ(get_string(key.c_str(), "Name"), "gpib7");
  set_string(key.c_str(), "Name", "");
  EXPECT_EQ(get_string(key.c_str(), "Name"), "");
}

TEST_F(TarnexStoreTest, StoredTextWithoutTerminatorReadsWhole) {
  std::string key = create();
  // Size 5 stores the letters alone, without a NUL. A reader that takes the last byte for the
  // terminator would give "gpib".
  write_registry_raw(std::string(kInterfaces) + "\\" + key, "Name", REG_SZ, "gpib3", 5);
  EXPECT_EQ(get_string(key.c_str(), "Name"), "gpib3");
}

TEST_F(TarnexStoreTest, BinaryValuesAreStoredAndCleared) {
  std::string key = create();
  const std::string path = std::string(kInterfaces) + "\\" + key;
  unsigned char one = 1;
  EXPECT_EQ(set_value(key.c_str(), "EnableExport", &one, 1), 1);
  StoredValue stored = registry_value(path, "EnableExport");
  EXPECT_EQ(stored.type, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(stored.data, std::vector<unsigned char>{1});
  // A single binary byte also reads as an integer. The default of -1 shows that the 1 came from
  // the store.
  EXPECT_EQ(get_int(key.c_str(), "EnableExport", -1), 1);

  set_value(key.c_str(), "EnablePassportMapping", &one, 1);
  EXPECT_EQ(set_value(key.c_str(), "EnablePassportMapping", nullptr, 0), 1);
  EXPECT_FALSE(registry_value(path, "EnablePassportMapping").found);
  EXPECT_EQ(set_value(key.c_str(), "EnablePassportMapping", nullptr, 0), 1);  // already clear

  // Refused: no data for a nonzero size, negative size, another type.
  EXPECT_EQ(set_value(key.c_str(), "EnableExport", nullptr, 1), 0);
  EXPECT_EQ(set_value(key.c_str(), "EnableExport", &one, -1), 0);
  // Type 1 is REG_SZ, which this slot does not take; texts go through set_entry_string.
  EXPECT_EQ(slot<kSetEntryValueOffset>()(key.c_str(), "EnableExport", 1, "x", 2), 0);
  // The refused calls above must leave the byte stored earlier untouched.
  EXPECT_EQ(registry_value(path, "EnableExport").data, std::vector<unsigned char>{1});
}

// Texts, bytes written by set_entry_value and missing values are in the table of
// utility_library_conformance_test.cpp; a DWORD only the registry itself can store.
TEST_F(TarnexStoreTest, IntegersReadFromADword) {
  std::string key = create();
  const std::string path = std::string(kInterfaces) + "\\" + key;
  DWORD dword = 12345;
  write_registry_raw(path, "Dword", REG_DWORD, &dword, sizeof dword);
  EXPECT_EQ(get_int(key.c_str(), "Dword", -1), 12345);
  // Read as a text, the DWORD comes out in decimal.
  EXPECT_EQ(get_string(key.c_str(), "Dword"), "12345");
}

TEST_F(TarnexStoreTest, PurgeAndRemoveTakeTheEntryAway) {
  std::string key = create();
  const std::string path = std::string(kInterfaces) + "\\" + key;
  set_string(key.c_str(), "Name", "gpib0");
  EntryHandle handle = set_state(key.c_str(), "nigpib", 1);
  ASSERT_NE(handle, nullptr);

  // Purging clears the values but the entry can still be removed afterwards; the remove call is
  // what takes the key away.
  EXPECT_EQ(purge(key.c_str()), 1);
  EXPECT_FALSE(registry_value(path, "Name").found);
  EXPECT_EQ(remove(key.c_str()), 1);
  EXPECT_FALSE(registry_key_exists(path));
  // The handle is read after its entry has gone, so the record must outlive the entry and merely
  // turn inactive. Freeing it on removal would leave holders of the handle with a dangling
  // pointer.
  EXPECT_EQ(entry_handle_active(handle), 0);

  // Gone: reads give the default, writes do not bring a half entry back.
  EXPECT_EQ(get_string(key.c_str(), "Name"), "");
  // A write that created missing keys on the way would bring back an entry holding nothing but
  // this value.
  EXPECT_EQ(set_string(key.c_str(), "Name", "ghost"), 0);
  unsigned char zero = 0;
  EXPECT_EQ(set_value(key.c_str(), "EnableExport", &zero, 1), 0);
  EXPECT_FALSE(registry_key_exists(path));
  EXPECT_EQ(set_state(key.c_str(), "nigpib", 1), nullptr);
  EXPECT_EQ(purge(key.c_str()), 0);
  EXPECT_EQ(remove(key.c_str()), 0);
  EXPECT_TRUE(listed(nullptr).empty());
}

TEST_F(TarnexStoreTest, DriverRegistrationKeysLiveBesideTheEntries) {
  const char params[] =
      "LU,Name,Interface,NotUsed,BusAddress,BoardNumber,SystemController,StartWithRENTrue,"
      "IopenTimeout,IrqLoopDelay";
  EXPECT_EQ(set_string("Aliases", "nigpib", "nigpib"), 1);
  EXPECT_EQ(set_string("PARAMS", "nigpib", params), 1);
  EXPECT_EQ(registry_value(std::string(kRoot) + "\\Aliases", "nigpib").text(), "nigpib");
  EXPECT_EQ(registry_value(std::string(kRoot) + "\\PARAMS", "nigpib").text(), params);
  // The list has 108 characters, so the usual 64-byte buffer would be too small.
  EXPECT_EQ(get_string("PARAMS", "nigpib", 200), params);

  create();
  // Although the same slots write them, these keys sit directly under the root and not under
  // Interfaces, so they are neither listed as entries nor given a handle.
  EXPECT_EQ(listed(nullptr), std::vector<std::string>{"intf0"});
  EXPECT_EQ(set_state("Aliases", "nigpib", 1), nullptr);
}

TEST_F(TarnexStoreTest, HandleRecordsAreStablePerKeyAndCarryTheActiveFlag) {
  std::string first = create();
  std::string second = create();
  EntryHandle handle = set_state(first.c_str(), "nigpib", 1);
  ASSERT_NE(handle, nullptr);
  EXPECT_STREQ(entry_handle_key(handle), first.c_str());
  EXPECT_EQ(entry_handle_active(handle), 1);

  // Comparing pointers is intended: a state change updates the record in place, so a handle taken
  // earlier sees the new flag.
  EXPECT_EQ(set_state(first.c_str(), "nigpib", 0), handle);
  EXPECT_EQ(entry_handle_active(handle), 0);
  EXPECT_EQ(set_state(handle->key, "nigpib", 1), handle);  // the handle serves as the key
  EXPECT_EQ(entry_handle_active(handle), 1);

  auto entry_handle = host<TarnexEntryHandleFn>("tarnex_entry_handle");
  EXPECT_EQ(entry_handle(first.c_str()), handle);
  EntryHandle other = entry_handle(second.c_str());
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, handle);
  EXPECT_EQ(entry_handle_active(other), 0);  // inactive until set_entry_state
  EXPECT_EQ(set_state(second.c_str(), "nigpib", 1), other);

  // An unknown key yields null from both ways of asking for a handle.
  EXPECT_EQ(entry_handle("intf9"), nullptr);
  EXPECT_EQ(set_state("intf9", "nigpib", 1), nullptr);
}

TEST_F(TarnexStoreTest, ListsEntriesInCreationOrderFilteredByDriver) {
  // Twelve entries are enough to tell creation order from alphabetical order, in which intf10 and
  // intf11 would come before intf2.
  for (int i = 0; i < 12; ++i) create();
  std::vector<std::string> all = listed(nullptr);
  ASSERT_EQ(all.size(), 12u);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(all[i], "intf" + std::to_string(i));

  set_string("intf3", "Interface", "nigpib");  // driver from the stored value
  set_state("intf10", "nigpib", 1);            // driver remembered by set_entry_state
  set_string("intf5", "Interface", "other");
  EXPECT_EQ(listed("nigpib"), (std::vector<std::string>{"intf3", "intf10"}));
  EXPECT_EQ(listed("other"), std::vector<std::string>{"intf5"});
  EXPECT_TRUE(listed("none").empty());

  // A visitor answering 0 stops the walk; no visitor only counts.
  auto list = host<TarnexListEntriesFn>("tarnex_list_entries");
  int calls = 0;
  // The visitor answers 1, 1 and then 0, so the walk ends at the third entry. The entry that
  // stopped it is counted as well, which gives 3.
  EXPECT_EQ(
      list(
          nullptr, [](const char*, void* user) { return ++*static_cast<int*>(user) < 3 ? 1 : 0; },
          &calls),
      3);
  EXPECT_EQ(list(nullptr, nullptr, nullptr), 12);
}

TEST_F(TarnexStoreTest, ReadsStoredValuesForDisplay) {
  std::string key = create();
  set_string(key.c_str(), "Name", "gpib0");
  unsigned char one = 1;
  set_value(key.c_str(), "EnableExport", &one, 1);
  auto read = host<TarnexReadValueFn>("tarnex_read_value");
  int type = 0;
  char buffer[3] = {'#', '#', '#'};
  // The answer is the full stored size even when the buffer is smaller. Only the three bytes that
  // fit are copied, with no terminator, so the buffer is compared by length.
  EXPECT_EQ(read(key.c_str(), "Name", &type, buffer, 3), 6);  // "gpib0" and its NUL
  EXPECT_EQ(type, static_cast<int>(REG_SZ));
  EXPECT_EQ(std::string(buffer, 3), "gpi");
  EXPECT_EQ(read(key.c_str(), "EnableExport", &type, nullptr, 0), 1);
  EXPECT_EQ(type, static_cast<int>(REG_BINARY));
  // A missing value answers -1, which keeps it apart from a stored value of size 0.
  EXPECT_EQ(read(key.c_str(), "Missing", &type, nullptr, 0), -1);
}

TEST_F(TarnexStoreTest, ReservationsTrackEachKindApart) {
  auto available = slot<kNameIsAvailableOffset>();
  auto reserve = slot<kReserveNameOffset>();
  auto release = slot<kReleaseNameOffset>();
  auto visa_available = slot<kVisaNameIsAvailableOffset>();
  auto reserve_visa = slot<kReserveVisaNameOffset>();
  auto release_visa = slot<kReleaseVisaNameOffset>();
  auto lu_available = slot<kLuIsAvailableOffset>();
  auto reserve_lu = slot<kReserveLuOffset>();
  auto release_lu = slot<kReleaseLuOffset>();

  EXPECT_TRUE(reservations().empty());
  EXPECT_NE(available("gpib0"), 0);
  reserve("gpib0");
  reserve_visa("GPIB0");
  reserve_lu(32);
  EXPECT_EQ(available("gpib0"), 0);
  EXPECT_NE(available("GPIB0"), 0);       // names compare case-sensitively
  EXPECT_NE(visa_available("gpib0"), 0);  // ZERN and VISA names are apart
  EXPECT_EQ(visa_available("GPIB0"), 0);
  EXPECT_EQ(lu_available(32), 0);
  EXPECT_NE(lu_available(33), 0);
  EXPECT_EQ(reservations(), (std::vector<std::string>{"zern:gpib0", "visa:GPIB0", "lu:32"}));

  // Reservations behave as a set and not as a counter: the second release finds nothing and
  // answers 0.
  reserve("gpib0");  // reserving twice still frees with one release
  EXPECT_EQ(release("gpib0"), 1);
  EXPECT_NE(available("gpib0"), 0);
  EXPECT_EQ(release("gpib0"), 0);
  EXPECT_EQ(release_visa("GPIB0"), 1);
  EXPECT_EQ(release_lu(32), 1);
  EXPECT_NE(lu_available(32), 0);
  EXPECT_TRUE(reservations().empty());

  // Unusable names are never available and never reserved.
  std::string long_name(300, 'a');
  // The cast gives the list one element type; a bare nullptr beside the texts would not deduce.
  for (const char* name : {static_cast<const char*>(nullptr), "", long_name.c_str()}) {
    EXPECT_EQ(available(name), 0);
    EXPECT_EQ(reserve(name), 0);
    EXPECT_EQ(release(name), 0);
    EXPECT_EQ(visa_available(name), 0);
    EXPECT_EQ(reserve_visa(name), 0);
  }
  EXPECT_TRUE(reservations().empty());
}

TEST_F(TarnexStoreTest, ReservationRecordStartsEmptyInEachProcessLoad) {
  slot<kReserveNameOffset>()("gpib0");
  // Unloading discards the record together with the module. Everything obtained from the old
  // module is stale from here on, so the entry function is looked up again and the table refilled
  // before a slot is used. The size word set in SetUp is still in place.
  FreeLibrary(library_);
  library_ = LoadLibraryA(library_path().c_str());
  ASSERT_NE(library_, nullptr);
  get_entry_points_ = host<GetTarnexEntryPtsExFn>("get_tarnex_entry_pts_ex");
  ASSERT_EQ(get_entry_points_(&table_), 0);
  EXPECT_NE(slot<kNameIsAvailableOffset>()("gpib0"), 0);
}

TEST_F(TarnexStoreTest, BadKeysAndTextsAreRefusedWithoutHarm) {
  std::string key = create();
  const std::string long_key(40, 'k');
  const std::string long_text(5000, 't');
  const std::string long_value_name(300, 'v');
  // Covers null, empty, too long, a path that climbs out, a path that goes below an entry, and a
  // control character.
  const char* bad_keys[] = {nullptr,          "",           long_key.c_str(),
                            "..\\..\\Escape", "intf0\\Sub", "tab\tkey"};
  // A subkey below the entry that no key may address, and a key outside the store.
  const std::string sub = std::string(kInterfaces) + "\\" + key + "\\Sub";
  write_registry_text(sub, "Keep", "1");
  // From Interfaces, two steps up lead to the Quorra key, so this is where "..\..\Escape" would
  // point. Both planted keys give a call that slipped through something to damage, which the
  // checks after the loop would show.
  write_registry_text("SOFTWARE\\Corvane\\Quorra\\Escape", "Keep", "1");
  for (const char* bad : bad_keys) {
    // Names the key at fault in a failure message; null needs a printable substitute.
    SCOPED_TRACE(bad != nullptr ? bad : "(null)");
    EXPECT_EQ(set_string(bad, "Name", "x"), 0);
    EXPECT_EQ(get_string(bad, "Name"), "");
    EXPECT_EQ(get_int(bad, "LU", -1), -1);
    unsigned char one = 1;
    EXPECT_EQ(set_value(bad, "EnableExport", &one, 1), 0);
    EXPECT_EQ(set_state(bad, "nigpib", 1), nullptr);
    EXPECT_EQ(purge(bad), 0);
    EXPECT_EQ(remove(bad), 0);
  }
  EXPECT_EQ(registry_value("SOFTWARE\\Corvane\\Quorra\\Escape", "Keep").text(), "1");
  EXPECT_EQ(registry_value(sub, "Keep").text(), "1");
  EXPECT_FALSE(registry_value(sub, "Name").found);
  EXPECT_EQ(listed(nullptr), std::vector<std::string>{key});

  for (const char* bad_value : {static_cast<const char*>(nullptr), "", long_value_name.c_str()}) {
    EXPECT_EQ(set_string(key.c_str(), bad_value, "x"), 0);
    EXPECT_EQ(get_string(key.c_str(), bad_value), "");
    EXPECT_EQ(get_int(key.c_str(), bad_value, 7), 7);
  }
  EXPECT_EQ(set_string(key.c_str(), "Name", nullptr), 0);
  // A text over the limit is refused whole rather than cut, so no value may exist afterwards.
  EXPECT_EQ(set_string(key.c_str(), "Name", long_text.c_str()), 0);
  EXPECT_FALSE(registry_value(std::string(kInterfaces) + "\\" + key, "Name").found);

  // The slots a handle is passed to tolerate what they cannot use.
  EXPECT_EQ(slot<kVisaConfigAvailableOffset>()(nullptr), 0);
  EXPECT_EQ(slot<kEditVisaConfigOffset>()(nullptr, nullptr), 0);
  // Unlike the other slots, this one answers 1 even for a key it cannot use.
  EXPECT_EQ(slot<kSyncVisaEntryOffset>()(0, nullptr), 1);
  EXPECT_EQ(slot<kSyncVisaEntryOffset>()(0, long_key.c_str()), 1);
  EXPECT_EQ(host<TarnexEntryHandleFn>("tarnex_entry_handle")(long_key.c_str()), nullptr);
}

// Closes the VISA message box from inside its modal loop and keeps what it showed.
struct ShownBox {
  std::string caption;
  std::string text;
};
ShownBox g_shown;

// A timer without a window is dispatched by the message loop of the thread that set it, here the
// loop of the message box itself. It fires repeatedly until a box is found, and then stops itself
// so that the box is answered once.
void CALLBACK close_visa_box(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = FindWindowA("#32770", "VISA Configuration");
  if (box == nullptr) {
    // A box with another caption would otherwise wait for ever: close it, record nothing.
    HWND other = GetActiveWindow();
    char class_name[16] = "";
    // Only a window of the dialog class is pressed. As g_shown then stays empty, the test fails on
    // the caption instead of hanging.
    if (other != nullptr && GetClassNameA(other, class_name, sizeof class_name) > 0 &&
        std::strcmp(class_name, "#32770") == 0) {
      KillTimer(nullptr, timer);
      PostMessageA(other, WM_COMMAND, IDOK, 0);
    }
    return;
  }
  KillTimer(nullptr, timer);
  char text[512] = "";
  // 0xFFFF is the control id of the text in a standard message box.
  GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
  g_shown.caption = "VISA Configuration";
  g_shown.text = text;
  // Posted rather than sent, so the callback returns before the box starts to close.
  PostMessageA(box, WM_COMMAND, IDOK, 0);
}

TEST_F(TarnexStoreTest, VisaConfigurationIsOfferedForEntriesWithAVisaName) {
  std::string with_visa = create();
  std::string without_visa = create();
  std::string not_available = create();
  set_string(with_visa.c_str(), "VISAName", "GPIB0");
  set_string(with_visa.c_str(), "VISAIntfType", "GPIB");
  set_string(not_available.c_str(), "VISAName", "n/a");
  EntryHandle handle = set_state(with_visa.c_str(), "nigpib", 1);
  auto available = slot<kVisaConfigAvailableOffset>();
  EXPECT_NE(available(handle), 0);
  EXPECT_EQ(available(set_state(without_visa.c_str(), "nigpib", 1)), 0);
  // The text "n/a" counts as having no VISA name, just like a missing value.
  EXPECT_EQ(available(set_state(not_available.c_str(), "nigpib", 1)), 0);
  EXPECT_EQ(slot<kSyncVisaEntryOffset>()(0, with_visa.c_str()), 1);

  auto edit = slot<kEditVisaConfigOffset>();
  // Runs before the timer is set, so it has to return without showing a box; nothing would close
  // one.
  EXPECT_EQ(edit(nullptr, set_state(without_visa.c_str(), "nigpib", 1)), 0);
  g_shown = ShownBox();
  // Must be armed before the edit call, which blocks until the box is closed. The caller cannot
  // act in the meantime, so the callback has to.
  UINT_PTR timer = SetTimer(nullptr, 0, 50, close_visa_box);
  EXPECT_EQ(edit(nullptr, handle), 1);
  // Covers the case in which the edit call returned without a box and the callback never stopped
  // the timer.
  KillTimer(nullptr, timer);
  EXPECT_EQ(g_shown.caption, "VISA Configuration");
  EXPECT_NE(g_shown.text.find("GPIB0"), std::string::npos) << g_shown.text;
  EXPECT_NE(g_shown.text.find("GPIB"), std::string::npos);
}

}  // namespace
