// The binary interface pinned by the contract's own numbers. The module, the fakes and the
// companions all take offsets and layouts from one header, so a fault in that header stays
// consistent among them; these tests build every record from literal numbers instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "boards/ni_enumeration.h"
#include "contract/module_context.h"
#include "contract/utility_view.h"
#include "entries/entry_defaults.h"
#include "entries/entry_operations.h"
#include "fake_enumeration.h"
#include "fake_platform.h"
#include "fake_utility_library.h"
#include "plugin/utility_library.h"
#include "stored_entry.h"

namespace brisel {
namespace {

using fakes::FakeUtilityLibrary;

// --- The utility entry table, by literal byte offsets -----------------------------------

// Byte offsets (in the library's 32-bit layout) of the slots each call landed on, in order.
std::vector<int> g_offsets;

FakeUtilityLibrary& store() {
  return *FakeUtilityLibrary::current();
}

// Each slot function knows the literal offset it was placed at, records it, and does what
// the contract says that offset does (the fake's behaviour).
template <int Offset>
int BRISEL_CDECL create_slot(char* key) {
  g_offsets.push_back(Offset);
  return store().create_interface_entry(key);
}
template <int Offset, int (FakeUtilityLibrary::*Call)(int)>
int BRISEL_CDECL lu_slot(int lu) {
  g_offsets.push_back(Offset);
  return (store().*Call)(lu);
}
template <int Offset, int (FakeUtilityLibrary::*Call)(const char*)>
int BRISEL_CDECL text_slot(const char* text) {
  g_offsets.push_back(Offset);
  return (store().*Call)(text);
}
template <int Offset>
EntryHandle BRISEL_CDECL set_entry_state_slot(const char* key, const char* driver, int state) {
  g_offsets.push_back(Offset);
  return store().set_entry_state(key, driver, state);
}
template <int Offset>
int BRISEL_CDECL get_entry_int_slot(const char* key, const char* value, int dflt) {
  g_offsets.push_back(Offset);
  return store().get_entry_int(key, value, dflt);
}
template <int Offset>
int BRISEL_CDECL get_entry_string_slot(const char* key, const char* value, const char* dflt,
                                       char* buffer, int size) {
  g_offsets.push_back(Offset);
  return store().get_entry_string(key, value, dflt, buffer, size);
}
template <int Offset>
int BRISEL_CDECL set_entry_string_slot(const char* key, const char* value, const char* text) {
  g_offsets.push_back(Offset);
  return store().set_entry_string(key, value, text);
}
template <int Offset>
int BRISEL_CDECL visa_config_available_slot(EntryHandle handle) {
  g_offsets.push_back(Offset);
  return store().visa_config_available(handle);
}
template <int Offset>
int BRISEL_CDECL sync_visa_entry_slot(int zero, const char* key) {
  g_offsets.push_back(Offset);
  return store().sync_visa_entry(zero, key);
}
template <int Offset>
int BRISEL_CDECL edit_visa_config_slot(WindowHandle owner, EntryHandle handle) {
  g_offsets.push_back(Offset);
  return store().edit_visa_config(owner, handle);
}
template <int Offset>
int BRISEL_CDECL set_entry_value_slot(const char* key, const char* value, int type,
                                      const void* data, int size) {
  g_offsets.push_back(Offset);
  return store().set_entry_value(key, value, type, data, size);
}
// Every slot the module must never call: a call records the negated offset.
template <int Offset>
void* BRISEL_CDECL unused_slot() {
  g_offsets.push_back(-Offset);
  return nullptr;
}

template <typename Function>
void* as_slot(Function function) {
  return reinterpret_cast<void*>(function);
}

using F = FakeUtilityLibrary;
struct LiteralSlot {
  int offset;
  void* function;
};
const LiteralSlot kCalledSlots[] = {
    {8, as_slot(&create_slot<8>)},
    {24, as_slot(&lu_slot<24, &F::lu_is_available>)},
    {28, as_slot(&lu_slot<28, &F::reserve_lu>)},
    {32, as_slot(&lu_slot<32, &F::release_lu>)},
    {36, as_slot(&text_slot<36, &F::name_is_available>)},
    {40, as_slot(&text_slot<40, &F::reserve_name>)},
    {44, as_slot(&text_slot<44, &F::release_name>)},
    {48, as_slot(&text_slot<48, &F::visa_name_is_available>)},
    {52, as_slot(&text_slot<52, &F::reserve_visa_name>)},
    {56, as_slot(&text_slot<56, &F::release_visa_name>)},
    {60, as_slot(&set_entry_state_slot<60>)},
    {64, as_slot(&text_slot<64, &F::remove_entry>)},
    {72, as_slot(&text_slot<72, &F::purge_entry>)},
    {84, as_slot(&get_entry_int_slot<84>)},
    {88, as_slot(&get_entry_string_slot<88>)},
    {92, as_slot(&set_entry_string_slot<92>)},
    {108, as_slot(&visa_config_available_slot<108>)},
    {116, as_slot(&sync_visa_entry_slot<116>)},
    {120, as_slot(&edit_visa_config_slot<120>)},
    {124, as_slot(&text_slot<124, &F::name_is_valid>)},
    {164, as_slot(&set_entry_value_slot<164>)},
};

// The 42 pointers sit at byte offsets 4, 8, ..., 168 of the 32-bit layout; natively each is
// one pointer wide, so offset o is pointer number (o - 4) / 4 either way.
template <int... Index>
void fill_unused(UtilityEntryTable& table, std::integer_sequence<int, Index...>) {
  ((table.slots[Index] = as_slot(&unused_slot<4 + 4 * Index>)), ...);
}

void fill_literal_table(UtilityEntryTable& table) {
  table.size = 172;
  fill_unused(table, std::make_integer_sequence<int, 42>());
  for (const LiteralSlot& slot : kCalledSlots) table.slots[(slot.offset - 4) / 4] = slot.function;
}

class UtilityTableByOffsetTest : public ::testing::Test {
 protected:
  UtilityTableByOffsetTest() {
    g_offsets.clear();
    fill_literal_table(installation.context().utility_table);
    std::snprintf(installation.context().boards.ni_version_text,
                  sizeof installation.context().boards.ni_version_text, "%s", "2.0");
  }
  ~UtilityTableByOffsetTest() override { g_offsets.clear(); }

  fakes::EntryFixture installation;
};

TEST_F(UtilityTableByOffsetTest, EachCallOfTheViewLandsOnItsOffsetWithItsArguments) {
  std::string key = installation.store.add_entry({{"Name", "gpib0"}});
  EntryHandle handle = installation.store.set_entry_state(key.c_str(), "nigpib", 1);
  installation.store.clear_calls();
  const char* k = key.c_str();
  const uint8_t byte = 1;
  char buffer[8];
  char new_key[20];
  struct Call {
    int offset;
    std::string logged;  // the fake's log line of the call that offset does
    std::function<void(const UtilityView&)> make;
  };
  const std::vector<Call> calls = {
      {8, "create_interface_entry()", [&](auto& v) { v.create_interface_entry(new_key); }},
      {24, "lu_is_available(41)", [](auto& v) { v.lu_is_available(41); }},
      {28, "reserve_lu(42)", [](auto& v) { v.reserve_lu(42); }},
      {32, "release_lu(43)", [](auto& v) { v.release_lu(43); }},
      {36, "name_is_available(n36)", [](auto& v) { v.name_is_available("n36"); }},
      {40, "reserve_name(n40)", [](auto& v) { v.reserve_name("n40"); }},
      {44, "release_name(n44)", [](auto& v) { v.release_name("n44"); }},
      {48, "visa_name_is_available(V48)", [](auto& v) { v.visa_name_is_available("V48"); }},
      {52, "reserve_visa_name(V52)", [](auto& v) { v.reserve_visa_name("V52"); }},
      {56, "release_visa_name(V56)", [](auto& v) { v.release_visa_name("V56"); }},
      {60, "set_entry_state(" + key + ", nigpib, 1)",
       [&](auto& v) { v.set_entry_state(k, "nigpib", 1); }},
      {64, "remove_entry(gone64)", [](auto& v) { v.remove_entry("gone64"); }},
      {72, "purge_entry(gone72)", [](auto& v) { v.purge_entry("gone72"); }},
      {84, "get_entry_int(" + key + ", LU, -7)", [&](auto& v) { v.get_entry_int(k, "LU", -7); }},
      {88, "get_entry_string(" + key + ", Name, d, 8)",
       [&](auto& v) { v.get_entry_string(k, "Name", "d", buffer, sizeof buffer); }},
      {92, "set_entry_string(" + key + ", Name, gpib9)",
       [&](auto& v) { v.set_entry_string(k, "Name", "gpib9"); }},
      {108, "visa_config_available(" + key + ")",
       [&](auto& v) { v.visa_config_available(handle); }},
      {116, "sync_visa_entry(0, " + key + ")", [&](auto& v) { v.sync_visa_entry(0, k); }},
      {120, "edit_visa_config(" + key + ")", [&](auto& v) { v.edit_visa_config(nullptr, handle); }},
      {124, "name_is_valid(n124)", [](auto& v) { v.name_is_valid("n124"); }},
      {164, "set_entry_value(" + key + ", EnableExport, 3, [01], 1)",
       [&](auto& v) { v.set_entry_value(k, "EnableExport", 3, &byte, 1); }},
  };
  ASSERT_EQ(calls.size(), std::size(kCalledSlots));
  for (const Call& call : calls) {
    SCOPED_TRACE("offset " + std::to_string(call.offset));
    g_offsets.clear();
    installation.store.clear_calls();
    call.make(utility(installation.context()));
    EXPECT_EQ(g_offsets, std::vector<int>{call.offset});
    EXPECT_EQ(installation.store.calls, std::vector<std::string>{call.logged});
  }
}

// The module's operations keep their reservations straight only if each lands on the
// offset the contract gives: a reserve that went to the release slot would leave a name
// or a unit free while an entry holds it.
TEST_F(UtilityTableByOffsetTest, OperationsReserveAndReleaseThroughTheContractsOffsets) {
  installation.add_board(0);
  installation.add_board(3);
  std::string key = installation.store.add_entry(fakes::whole_entry());

  ASSERT_EQ(valid_existing_interface_entry(installation.context(), key.c_str()), 1);
  EXPECT_EQ(installation.store.names, (std::set<std::string>{"gpib0"}));
  EXPECT_EQ(installation.store.visa_names, (std::set<std::string>{"GPIB0"}));
  EXPECT_EQ(installation.store.logical_units, (std::set<int>{32}));
  ASSERT_NE(installation.store.handle(key), nullptr);
  EXPECT_NE(installation.store.handle(key)->active, 0);

  EXPECT_EQ(auto_configure_interfaces(installation.context()), 0);
  EXPECT_EQ(installation.store.names, (std::set<std::string>{"gpib0", "gpib3"}));
  EXPECT_EQ(installation.store.visa_names, (std::set<std::string>{"GPIB0", "GPIB3"}));
  const int board3_unit = kFirstLogicalUnit + 3;  // the unit automatic configuration gives it
  EXPECT_EQ(installation.store.logical_units, (std::set<int>{32, board3_unit}));

  EXPECT_EQ(delete_interface_entry(installation.context(), key.c_str(), 1), 1);
  EXPECT_FALSE(installation.store.has_entry(key));
  EXPECT_EQ(installation.store.names, (std::set<std::string>{"gpib3"}));
  EXPECT_EQ(installation.store.visa_names, (std::set<std::string>{"GPIB3"}));
  EXPECT_EQ(installation.store.logical_units, (std::set<int>{board3_unit}));

  for (int offset : g_offsets) EXPECT_GT(offset, 0) << "an unused slot was called: " << -offset;
  for (int offset : {8, 28, 32, 40, 44, 52, 56, 60, 64, 72, 84, 88, 92, 164}) {
    EXPECT_NE(std::find(g_offsets.begin(), g_offsets.end(), offset), g_offsets.end())
        << "offset " << offset << " was never called";
  }
}

// Binding sets the size word to 172 before the library fills the table, and the module
// then calls the table the library filled.
int32_t g_size_word = 0;
int BRISEL_CDECL fill_by_literal_offsets(UtilityEntryTable* table) {
  g_size_word = table->size;
  fill_literal_table(*table);
  return 0;
}

TEST_F(UtilityTableByOffsetTest, BindingSetsTheSizeWordAndUsesTheFilledTable) {
  constexpr char kRoot[] = "SOFTWARE\\Corvane\\Quorra\\CurrentVersion";
  fakes::FakePlatform fake;
  fake.registry.put_string(kRoot, "BaseDir", "C:\\Quorra");
  fakes::FakeLibrary library;
  library.symbols["get_tarnex_entry_pts_ex"] = as_slot(&fill_by_literal_offsets);
  fake.libraries.add_file_library("C:\\Quorra\\plinth\\tarnex32.dll", library);
  g_size_word = 0;
  ASSERT_TRUE(load_utility_library(*fake.context));
  EXPECT_EQ(g_size_word, 172);
  g_offsets.clear();
  utility(*fake.context).reserve_lu(40);
  utility(*fake.context).release_lu(40);
  EXPECT_EQ(g_offsets, (std::vector<int>{28, 32}));
  release_utility_library(*fake.context);
}

// --- Entry handle and host callbacks ---------------------------------------------------

TEST(EntryHandleLayoutTest, KeyAtByteZeroActiveFlagAtByteThirtyTwo) {
  struct Case {
    const char* label;
    int flag_at;  // byte offset of a nonzero 32-bit word; -1 for none
    bool active;
  };
  const Case cases[] = {
      {"flag at 32", 32, true},
      {"word before it", 28, false},
      {"word after it", 36, false},
      {"nothing set", -1, false},
  };
  for (const Case& c : cases) {
    alignas(8) unsigned char record[48] = {};
    std::memcpy(record, "intf7", 6);
    if (c.flag_at >= 0) {
      const int32_t one = 1;
      std::memcpy(record + c.flag_at, &one, sizeof one);
    }
    auto handle = reinterpret_cast<EntryHandle>(record);
    EXPECT_EQ(entry_handle_active(handle) != 0, c.active) << c.label;
    EXPECT_EQ(static_cast<const void*>(entry_handle_key(handle)), record) << c.label;
  }
}

std::vector<std::string> g_host_lines;
int BRISEL_CDECL literal_add_line(const char* row, EntryHandle handle) {
  g_host_lines.push_back(std::string("slot 0: ") + row + " @" + entry_handle_key(handle));
  return 1;
}
int BRISEL_CDECL literal_remove_line(const char* row) {
  g_host_lines.push_back(std::string("slot 1: ") + row);
  return 1;
}

TEST(HostCallbacksLayoutTest, AddInterfaceLineIsSlotZero) {
  // The host's record as two plain pointers: slot 0 add_interface_line, slot 1 remove.
  void* record[2] = {as_slot(&literal_add_line), as_slot(&literal_remove_line)};
  fakes::EntryFixture installation;
  installation.add_board(2);
  std::snprintf(installation.context().boards.ni_version_text,
                sizeof installation.context().boards.ni_version_text, "%s", "2.0");
  installation.context().callbacks = reinterpret_cast<HostCallbacks*>(record);
  g_host_lines.clear();
  EXPECT_EQ(auto_configure_interfaces(installation.context()), 0);
  ASSERT_EQ(g_host_lines.size(), 1u);
  EXPECT_EQ(g_host_lines[0].rfind("slot 0:  GPIB2\tgpib2 @", 0), 0u) << g_host_lines[0];
}

// --- The enumeration buffer -------------------------------------------------------------

class SizeRecordingMemory final : public Memory {
 public:
  std::vector<std::size_t> sizes;
  void* allocate(std::size_t size) override {
    sizes.push_back(size);
    return std::malloc(size);
  }
  void release(void* block) override { std::free(block); }
};

// Writes records at the contract's literal layout: 268-byte records with the board number
// at byte 256, the count at byte 26800. Every other byte is 0xFF, so a read at a wrong
// place finds board -1 (ignored) or a negative count.
std::vector<int32_t> g_boards;
extern "C" int BRISEL_CDECL literal_enumerate(void* buffer) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  std::memset(bytes, 0xFF, 26804);
  for (std::size_t k = 0; k < g_boards.size(); ++k) {
    std::memcpy(bytes + 268 * k + 256, &g_boards[k], 4);
  }
  const int32_t count = static_cast<int32_t>(g_boards.size());
  std::memcpy(bytes + 26800, &count, 4);
  return 1;
}

TEST(EnumerationBufferLayoutTest, RecordsOf268BytesBoardAt256CountAt26800) {
  fakes::FakePlatform fake;
  SizeRecordingMemory memory;
  ModuleContext context(
      Platform{fake.registry, fake.profile, fake.libraries, fake.user, memory, fake.dialogs});
  fakes::FakeLibrary library;
  library.symbols["EnumerateGpibInterfaces"] = as_slot(&literal_enumerate);
  fake.libraries.libraries[fakes::kInstalledEnumerationPath] = library;
  // Board 9 in the last of the 100 records: the count and the last record both must be read.
  g_boards.assign(100, -1);
  g_boards[1] = 4;
  g_boards[2] = 7;
  g_boards[99] = 9;
  int32_t flags[10];
  char version[20];
  enumerate_ni_boards(context, flags, 10, version, sizeof version);
  EXPECT_EQ(memory.sizes, std::vector<std::size_t>{26804});
  const int32_t expected[10] = {0, 0, 0, 0, 1, 0, 0, 1, 0, 1};
  for (int b = 0; b < 10; ++b) EXPECT_EQ(flags[b], expected[b]) << "board " << b;
}

}  // namespace
}  // namespace brisel
