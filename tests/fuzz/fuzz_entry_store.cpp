// Sequences of validation, reading, writing, creation, release and deletion on one stored
// entry with arbitrary values (very long texts, texts without digits, huge and negative
// numbers, binary data) and arbitrary reservations: a rejected entry reserves nothing and
// marks only the board its BoardNumber names, an accepted entry validated again changes
// nothing, a written record reads back whole, a read changes nothing, a failed creation leaves
// the store as it was, a deleted entry is gone and its board stays marked only while another
// accepted or created entry holds it or another rejected entry names it, and every text stays
// terminated within its buffer.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "boards/board_inventory.h"
#include "contract/module_context.h"
#include "entries/entry_operations.h"
#include "entries/entry_schema.h"
#include "entries/entry_store.h"
#include "entries/interface_record.h"
#include "fake_utility_library.h"
#include "reservation_record.h"

namespace {

using brisel::InterfaceRecord;
using brisel::fakes::EntryFixture;
using brisel::fakes::FakeUtilityLibrary;

void check(bool condition) {
  if (!condition) __builtin_trap();
}

// Every value an entry stores, in the order the module stores them; the corpus's inputs
// decide each in this order.
std::vector<const char*> stored_value_names() {
  std::vector<const char*> names;
  for (const brisel::EntryValue& value : brisel::kEntryValues) names.push_back(value.name);
  names.push_back(brisel::kEnableExportValue);
  names.push_back(brisel::kEnablePassportMappingValue);
  return names;
}

using brisel::fuzz::Reservations;
using brisel::fuzz::reservations;

std::vector<int32_t> marks(brisel::ModuleContext& context) {
  std::vector<int32_t> result;
  for (const brisel::BoardSlot& slot : context.boards.table.rows) result.push_back(slot.configured);
  return result;
}

// Texts near the ones that matter, long ones, and anything at all.
std::string stored_text(FuzzedDataProvider& input) {
  static const char* const kWords[] = {
      "gpib0", "GPIB0",  "GPIB", "32", "0x20", "040",  "0b100000",    "  33",
      "-1",    "0",      "9",    "10", "12",   "abc",  "99999999999", "-2147483649",
      "",      "nigpib", "1",    "31", "257",  "gpib1"};
  switch (input.ConsumeIntegralInRange(0, 4)) {
    case 0:
    case 1:
      return kWords[input.ConsumeIntegralInRange<size_t>(0, std::size(kWords) - 1)];
    case 2:
      return std::string(input.ConsumeIntegralInRange<size_t>(30, 400),
                         input.ConsumeBool() ? '7' : 'g');
    default:
      return input.ConsumeRandomLengthString(80);
  }
}

// A text of 1 to max characters without a NUL.
std::string some_text(FuzzedDataProvider& input, size_t max) {
  std::string text = input.ConsumeRandomLengthString(max);
  text = text.substr(0, text.find('\0'));
  if (text.empty()) text = input.ConsumeBool() ? "gpib7" : "x";
  return text.substr(0, max);
}

int32_t some_number(FuzzedDataProvider& input) {
  switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0:
      return input.ConsumeIntegralInRange<int32_t>(-2, 40);
    case 1:
      return input.ConsumeBool() ? INT32_MIN : INT32_MAX;
    default:
      return input.ConsumeIntegral<int32_t>();
  }
}

// A record as the dialog or the defaults give one: texts within their fields, a board
// number the table may or may not have. A logical unit of -1 reads back as missing.
InterfaceRecord some_record(FuzzedDataProvider& input) {
  InterfaceRecord record = {};
  std::snprintf(record.name, sizeof record.name, "%s", some_text(input, 31).c_str());
  std::snprintf(record.visaName, sizeof record.visaName, "%s", some_text(input, 31).c_str());
  std::snprintf(record.visaIntfType, sizeof record.visaIntfType, "%s",
                input.ConsumeBool() ? "GPIB" : some_text(input, 4).c_str());
  record.logicalUnit = some_number(input);
  // A unit that reads as missing is never stored.
  if (record.logicalUnit == brisel::kMissingLogicalUnit)
    record.logicalUnit = brisel::kFirstLogicalUnit;
  record.boardNumber = input.ConsumeIntegralInRange<int32_t>(0, 9);
  record.busAddress = some_number(input);
  record.systemController = some_number(input);
  record.startWithRenTrue = some_number(input);
  record.iopenTimeout = some_number(input);
  record.irqLoopDelay = some_number(input);
  return record;
}

bool within(const char* text, size_t size) {
  return std::memchr(text, '\0', size) != nullptr;
}

// A validation warning: task-modal, without an owner window (fuzz_host_session checks the
// texts themselves).
bool validation_warning(const brisel::fakes::FakeUser::Box& box) {
  return box.owner == nullptr && box.style == 0x2030u && !box.caption.empty() && !box.text.empty();
}

void check_terminated(const InterfaceRecord& record) {
  check(within(record.name, sizeof record.name));
  check(within(record.visaName, sizeof record.visaName));
  check(within(record.visaIntfType, sizeof record.visaIntfType));
}

// What the record reads back as while VISA is installed or not.
void check_reads_back(brisel::ModuleContext& context, const std::string& key,
                      const InterfaceRecord& written, bool visa) {
  InterfaceRecord read;
  std::memset(&read, 0x5A, sizeof read);
  check(brisel::read_entry_values(context, key.c_str(), read) == 1);
  check_terminated(read);
  check(std::strcmp(read.name, written.name) == 0);
  check(std::strcmp(read.visaName, visa ? written.visaName : "n/a") == 0);
  check(std::strcmp(read.visaIntfType, visa ? written.visaIntfType : "") == 0);
  check(read.logicalUnit == written.logicalUnit);
  check(read.boardNumber == written.boardNumber);
  check(read.busAddress == written.busAddress);
  check(read.systemController == written.systemController);
  check(read.startWithRenTrue == written.startWithRenTrue);
  check(read.iopenTimeout == written.iopenTimeout);
  check(read.irqLoopDelay == written.irqLoopDelay);
}

// The stored text as a reading of size bytes gives it.
std::string cut(const FakeUtilityLibrary& store, const std::string& key, const char* value,
                size_t size) {
  return store.text(key, value).substr(0, size - 1).c_str();
}

// The board a stored BoardNumber names: a text read whole as decimal (a text without digits
// names board 0, one over 255 characters none), another type as the library's integer
// reading (the same under two defaults). digits: it holds a number, which delete answers by.
int32_t named_board(FakeUtilityLibrary& store, const std::string& key, bool* digits) {
  *digits = false;
  const std::string text = cut(store, key, "BoardNumber", 257);
  int32_t board = 0;
  if (text.empty()) {
    board = store.get_entry_int(key.c_str(), "BoardNumber", 0);
    if (board != store.get_entry_int(key.c_str(), "BoardNumber", 1)) return -1;
    *digits = true;
    return board;
  }
  if (text.size() > 255) return -1;
  *digits = brisel::parse_decimal_text(text.c_str(), &board);
  return board;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const bool visa = input.ConsumeBool();
  EntryFixture installation(visa);
  brisel::ModuleContext& context = installation.context();
  FakeUtilityLibrary& store = installation.store;

  for (int board = 0; board < brisel::kBoardCount; ++board) {
    if (input.ConsumeBool()) installation.add_board(board, input.ConsumeBool());
  }
  for (int n = input.ConsumeIntegralInRange(0, 4); n > 0; --n) {
    store.names.insert(input.ConsumeBool()
                           ? "gpib" + std::to_string(input.ConsumeIntegralInRange(0, 3))
                           : some_text(input, 31));
    store.visa_names.insert("GPIB" + std::to_string(input.ConsumeIntegralInRange(0, 3)));
    store.logical_units.insert(some_number(input));
  }

  // The entry: each value missing, a text, or binary data.
  std::string key = store.add_entry({});
  for (const char* value : stored_value_names()) {
    switch (input.ConsumeIntegralInRange(0, 5)) {
      case 0:
        break;
      case 1:
        store.put_bytes(key, value,
                        input.ConsumeBytes<uint8_t>(input.ConsumeIntegralInRange(0, 6)));
        break;
      default:
        store.put_text(key, value, stored_text(input));
        break;
    }
  }

  // Now and then a library whose text reads fail or come back without their NUL: only the
  // checks that hold whatever the reads give apply then.
  const int reads = input.ConsumeIntegralInRange(0, 9);
  if (reads == 1) store.string_reads = FakeUtilityLibrary::StringReads::failing;
  if (reads == 2) store.string_reads = FakeUtilityLibrary::StringReads::unterminated;
  const bool faulty = reads == 1 || reads == 2;

  // The entries accepted or created so far, with their boards (-1: not known here), and the
  // entries rejected since, which hold nothing.
  std::map<std::string, int32_t> accepted;
  std::map<std::string, int32_t> rejected;  // -> the board it names, -1 for none
  // A board's mark as the entries make it: held by an accepted one or named by a rejected one.
  auto refresh = [&](std::vector<int32_t>& expected, int32_t board) {
    int row = -1;
    if (board < 0 || brisel::find_board_row(context, board, &row) == 0) return;
    bool taken = false;
    for (const auto& other : accepted) taken = taken || other.second == board;
    for (const auto& other : rejected) taken = taken || other.second == board;
    expected[row] = taken ? 1 : 0;
  };

  for (int step = input.ConsumeIntegralInRange(1, 6); step > 0; --step) {
    const Reservations before = reservations(store);
    const std::vector<int32_t> marks_before = marks(context);
    const size_t boxes_before = installation.fake.user.boxes.size();
    store.clear_calls();

    switch (input.ConsumeIntegralInRange(0, 5)) {
      case 0: {  // validation
        const bool known = accepted.count(key) != 0;
        const int result = brisel::valid_existing_interface_entry(context, key.c_str());
        check(result == 0 || result == 1);
        if (known) {  // accepted again, and nothing else
          check(result == 1);
          check(reservations(store) == before && marks(context) == marks_before);
          check(installation.fake.user.boxes.size() == boxes_before);
          check(store.changes() ==
                std::vector<std::string>{"set_entry_state(" + key + ", nigpib, 1)"});
        } else if (result == 0) {
          const auto was = rejected.find(key);
          const int32_t board_before = was != rejected.end() ? was->second : -1;
          bool digits = false;
          rejected[key] = named_board(store, key, &digits);
          std::vector<int32_t> expected = marks_before;
          refresh(expected, board_before);
          refresh(expected, rejected[key]);
          check(reservations(store) == before);
          if (!faulty) check(marks(context) == expected);
          check(installation.fake.user.boxes.size() == boxes_before + 1);
          check(validation_warning(installation.fake.user.boxes.back()));
          check(store.changes().back() == "set_entry_state(" + key + ", nigpib, 0)");
        } else if (!faulty) {
          check(installation.fake.user.boxes.size() == boxes_before);
          check(store.names.count(cut(store, key, "Name", 32)) == 1);
          bool digits = false;
          const int32_t board = named_board(store, key, &digits);
          int row = -1;
          check(brisel::find_board_row(context, board, &row) == 1 && installation.configured(row));
          check(store.handle(key) != nullptr && store.handle(key)->active == 1);
          // One board, one entry.
          for (const auto& other : accepted) check(other.second != board);
          accepted[key] = board;
          rejected.erase(key);
        } else {
          accepted[key] = -1;
          rejected.erase(key);
        }
        break;
      }
      case 1: {  // reading changes nothing
        InterfaceRecord record;
        std::memset(&record, 0x5A, sizeof record);
        const int read = brisel::read_entry_values(context, key.c_str(), record);
        check(store.changes().empty());
        if (read == 1) {
          check_terminated(record);
          check(record.name[0] != '\0');
          check(record.boardNumber >= 0 && record.boardNumber <= 9);
          if (visa) {
            check(record.visaName[0] != '\0' && record.visaIntfType[0] != '\0');
            check(std::strlen(record.visaIntfType) <= 4);
          } else {
            check(std::strcmp(record.visaName, "n/a") == 0 && record.visaIntfType[0] == '\0');
          }
        }
        break;
      }
      case 2: {  // a written record reads back whole, and is reserved
        if (!store.has_entry(key) || faulty) break;
        const InterfaceRecord record = some_record(input);
        brisel::write_entry_values(context, key.c_str(), record);
        check_reads_back(context, key, record, visa);
        check(cut(store, key, "Interface", 50) == "nigpib");
        check(store.bytes(key, "EnableExport").size() == 1);
        check(!store.has_value(key, "EnablePassportMapping"));
        check(store.names.count(record.name) == 1);
        check(store.logical_units.count(record.logicalUnit) == 1);
        if (visa) check(store.visa_names.count(record.visaName) == 1);
        break;
      }
      case 3: {  // creation, which may fail
        const InterfaceRecord record = some_record(input);
        store.failing_creates = input.ConsumeBool() ? 1 : 0;
        const std::set<std::string> keys_before = [&] {
          std::set<std::string> keys;
          for (const auto& [k, entry] : store.store) keys.insert(k);
          return keys;
        }();
        const bool fails = store.failing_creates != 0;
        int row = -1;
        const bool has_row = brisel::find_board_row(context, record.boardNumber, &row) != 0;
        EntryHandle handle = reinterpret_cast<EntryHandle>(&store);
        const int created = brisel::create_entry_for_record(context, record, &handle);
        if (fails) {
          check(created == 0 && handle == nullptr);
          check(store.changes().size() == 1);  // the creation call itself
          check(reservations(store) == before && marks(context) == marks_before);
          check(store.store.size() == keys_before.size());
          break;
        }
        std::string made;
        for (const auto& [k, entry] : store.store) {
          if (keys_before.count(k) == 0) made = k;
        }
        check(!made.empty() && made.size() < kNewEntryKeySize);
        if (created == 1) accepted[made] = record.boardNumber;
        if (created == 1) rejected.erase(made);
        if (faulty) {
          check(created == (has_row ? 1 : 0));
          key = made;
          break;
        }
        check_reads_back(context, made, record, visa);
        if (has_row) {
          check(created == 1 && handle != nullptr && made == handle->key && handle->active == 1);
          check(installation.configured(row));
        } else {
          check(created == 0 && handle == nullptr && marks(context) == marks_before);
        }
        key = made;  // later steps work on the new entry
        break;
      }
      case 4: {  // releasing frees the stored values and nothing else
        if (faulty) {
          brisel::release_entry_names(context, key.c_str());
          break;
        }
        const std::string name = cut(store, key, "Name", 32);
        const std::string visa_name = cut(store, key, "VISAName", 32);
        brisel::release_entry_names(context, key.c_str());
        Reservations expected = before;
        if (!name.empty()) {
          expected.names.erase(name);
          if (!visa_name.empty()) expected.visa_names.erase(visa_name);
          const int lu = store.get_entry_int(key.c_str(), "LU", -1);
          if (lu != -1) expected.logical_units.erase(lu);
        }
        check(reservations(store) == expected);
        break;
      }
      default: {  // deletion
        // Read whole; a text of more than 255 characters is not read at all.
        bool readable = false;
        const int32_t board = named_board(store, key, &readable);
        int row = -1;
        const bool has_row = readable && brisel::find_board_row(context, board, &row) != 0;
        const int release = input.ConsumeBool() ? 1 : 0;
        const std::string name = cut(store, key, "Name", 32);
        const auto named = rejected.find(key);
        const bool was_rejected = named != rejected.end();
        const int32_t board_named = was_rejected ? named->second : -1;
        if (was_rejected) rejected.erase(named);
        const int deleted = brisel::delete_interface_entry(context, key.c_str(), release);
        check(!store.has_entry(key));
        // The board the entry held or named keeps its mark while another entry holds or
        // names it.
        std::vector<int32_t> expected = marks_before;
        refresh(expected, board_named);
        auto held = accepted.find(key);
        if (held != accepted.end()) {
          const int32_t board_held = held->second;
          accepted.erase(held);
          refresh(expected, board_held);
        }
        if (faulty) break;
        check(deleted == (has_row ? 1 : 0));
        check(marks(context) == expected);
        // A rejected entry holds nothing, so its delete releases nothing, whatever the flag.
        if (release == 0 || was_rejected) check(reservations(store) == before);
        if (release != 0 && !was_rejected && !name.empty()) check(store.names.count(name) == 0);
        break;
      }
    }
  }
  return 0;
}
