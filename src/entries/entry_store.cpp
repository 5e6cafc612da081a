#include "entries/entry_store.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "boards/board_inventory.h"
#include "contract/host_contract.h"
#include "contract/module_context.h"
#include "contract/utility_view.h"
#include "entries/entry_defaults.h"
#include "entries/remembered_entries.h"
#include "settings/install_settings.h"

namespace brisel {

namespace {

constexpr char kDriverParams[] =
    "LU,Name,Interface,NotUsed,BusAddress,BoardNumber,SystemController,StartWithRENTrue,"
    "IopenTimeout,IrqLoopDelay";

// Sizes of the read buffers: the longest text read, plus its NUL.
enum : int {
  kCompareTextSize = 50,
  kNameTextSize = 32,
  kVisaIntfTypeTextSize = 5,
  kDecimalTextSize = 12,
  // A text one longer than its field holds, so that a longer stored text shows.
  kWholeNameTextSize = kNameTextSize + 1,
  // The longest "BoardNumber" text read whole, and its buffer with room to see a longer one.
  kLongestBoardNumberText = 255,
  kBoardNumberTextSize = kLongestBoardNumberText + 2,
  // Two defaults for the integer reading of a value that is not text.
  kNoReadingFirst = 0,
  kNoReadingSecond = 1,
};

void read_text(const UtilityView& store, const char* key, const char* value, char* buffer,
               int size) {
  buffer[0] = '\0';
  store.get_entry_string(key, value, "", buffer, size);
  buffer[size - 1] = '\0';
}

// Reads a name into its record field; false when the stored text is longer than the field
// holds (it is then never shown cut, nor written back cut).
bool read_whole_name(const UtilityView& store, const char* key, const char* value, char* field) {
  char text[kWholeNameTextSize];
  read_text(store, key, value, text, sizeof text);
  if (std::strlen(text) >= kNameTextSize) return false;
  std::memcpy(field, text, std::strlen(text) + 1);
  return true;
}

void write_decimal(const UtilityView& store, const char* key, const char* value, int32_t number) {
  char text[kDecimalTextSize];
  std::snprintf(text, sizeof text, "%d", number);
  store.set_entry_string(key, value, text);
}

// Writes the value only when its stored text differs.
void write_if_changed(const UtilityView& store, const char* key, const char* value,
                      const char* text) {
  char stored[kCompareTextSize];
  read_text(store, key, value, stored, sizeof stored);
  if (std::strcmp(stored, text) != 0) store.set_entry_string(key, value, text);
}

}  // namespace

void read_entry_text(ModuleContext& context, const char* key, const char* value, char* buffer,
                     int size) {
  read_text(utility(context), key, value, buffer, size);
}

void write_entry_values(ModuleContext& context, const char* key, const InterfaceRecord& record) {
  store_entry_values(context, key, record);
  reserve_entry_names(context, key);
}

void store_entry_values(ModuleContext& context, const char* key, const InterfaceRecord& record) {
  const UtilityView store = utility(context);

  write_if_changed(store, key, "Name", record.name);

  if (visa_present(context) != 0) {
    store.set_entry_string(key, "VISAName", record.visaName);
    store.set_entry_string(key, "VISAIntfType", record.visaIntfType);
    store.sync_visa_entry(0, key);
  }

  char lu_text[kDecimalTextSize];
  std::snprintf(lu_text, sizeof lu_text, "%d", record.logicalUnit);
  write_if_changed(store, key, "LU", lu_text);

  write_if_changed(store, key, "Interface", kDriverName);

  write_decimal(store, key, "BoardNumber", record.boardNumber);
  write_decimal(store, key, "BusAddress", record.busAddress);
  write_decimal(store, key, "SystemController", record.systemController);
  write_decimal(store, key, "StartWithRENTrue", record.startWithRenTrue);
  write_decimal(store, key, "IopenTimeout", record.iopenTimeout);
  write_decimal(store, key, "IrqLoopDelay", record.irqLoopDelay);

  const uint8_t enable_export =
      static_cast<uint8_t>(store.get_entry_int(key, "EnableExport", 0) & 0xFF);
  store.set_entry_value(key, "EnableExport", kRegistryBinaryType, &enable_export, 1);
  store.set_entry_value(key, "EnablePassportMapping", kRegistryBinaryType, nullptr, 0);
}

int create_entry_for_record(ModuleContext& context, const InterfaceRecord& record,
                            EntryHandle* handle) {
  *handle = nullptr;
  const UtilityView store = utility(context);

  char key[kNewEntryKeySize] = {};
  if (store.create_interface_entry(key) == 0) return 0;
  key[kNewEntryKeySize - 1] = '\0';

  register_driver_alias(context);
  register_driver_params(context);
  write_entry_values(context, key, record);

  int row = 0;
  if (find_board_row(context, record.boardNumber, &row) == 0) return 0;
  context.boards.table.rows[row].configured = 1;
  remember_entry(context, key, record.boardNumber);

  *handle = store.set_entry_state(key, kDriverName, 1);
  return 1;
}

int read_entry_values(ModuleContext& context, const char* key, InterfaceRecord& record) {
  const UtilityView store = utility(context);

  if (!read_whole_name(store, key, "Name", record.name)) return 0;
  if (record.name[0] == '\0') return 0;

  if (visa_present(context) != 0) {
    if (!read_whole_name(store, key, "VISAName", record.visaName)) return 0;
    if (record.visaName[0] == '\0') return 0;
    read_text(store, key, "VISAIntfType", record.visaIntfType, kVisaIntfTypeTextSize);
    if (record.visaIntfType[0] == '\0') return 0;
  } else {
    std::snprintf(record.visaName, sizeof record.visaName, "%s", kNotAvailable);
    record.visaIntfType[0] = '\0';
  }

  record.logicalUnit = store.get_entry_int(key, "LU", kMissingLogicalUnit);
  // Read as validation and delete read it; missing or without digits it is board 0.
  if (read_board_number(context, key, &record.boardNumber) == BoardNumberReading::kTooLong) {
    return 0;
  }
  if (record.boardNumber < 0 || record.boardNumber > 9) return 0;

  record.busAddress = store.get_entry_int(key, "BusAddress", kMissingBusAddress);
  record.systemController = store.get_entry_int(key, "SystemController", kMissingSystemController);
  record.startWithRenTrue = store.get_entry_int(key, "StartWithRENTrue", kMissingStartWithRenTrue);
  record.iopenTimeout = store.get_entry_int(key, "IopenTimeout", kMissingIopenTimeout);
  record.irqLoopDelay = store.get_entry_int(key, "IrqLoopDelay", kMissingIrqLoopDelay);
  return 1;
}

// Both passes work from the stored values and stop when the name is missing. A missing VISA
// name (none is stored while VISA is not installed) is skipped, so the logical unit stays
// unique either way. The unit is the utility library's integer reading, the one validation
// checks; kMissingLogicalUnit stands for a missing unit and is neither reserved nor released.
void reserve_entry_names(ModuleContext& context, const char* key) {
  const UtilityView store = utility(context);
  char text[kNameTextSize];

  read_text(store, key, "Name", text, sizeof text);
  if (text[0] == '\0') return;
  store.reserve_name(text);

  read_text(store, key, "VISAName", text, sizeof text);
  if (text[0] != '\0') store.reserve_visa_name(text);

  const int logical_unit = store.get_entry_int(key, "LU", kMissingLogicalUnit);
  if (logical_unit != kMissingLogicalUnit) store.reserve_lu(logical_unit);
}

void release_entry_names(ModuleContext& context, const char* key) {
  const UtilityView store = utility(context);
  char text[kNameTextSize];

  read_text(store, key, "Name", text, sizeof text);
  if (text[0] == '\0') return;
  store.release_name(text);

  read_text(store, key, "VISAName", text, sizeof text);
  if (text[0] != '\0') store.release_visa_name(text);

  const int logical_unit = store.get_entry_int(key, "LU", kMissingLogicalUnit);
  if (logical_unit != kMissingLogicalUnit) store.release_lu(logical_unit);
}

bool parse_decimal_text(const char* text, int32_t* value) {
  *value = 0;
  if (text == nullptr) return false;
  while (std::isspace(static_cast<unsigned char>(*text)) != 0) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  if (std::isdigit(static_cast<unsigned char>(*text)) == 0) return false;
  // Past the 32-bit range the number only needs to stay past it.
  int64_t number = 0;
  for (; std::isdigit(static_cast<unsigned char>(*text)) != 0; ++text) {
    number = std::min<int64_t>(number * 10 + (*text - '0'), int64_t{INT32_MAX} + 1);
  }
  if (negative) number = -number;
  number = std::clamp<int64_t>(number, INT32_MIN, INT32_MAX);
  *value = static_cast<int32_t>(number);
  return true;
}

BoardNumberReading read_board_number(ModuleContext& context, const char* key,
                                     int32_t* board_number) {
  *board_number = kMissingBoardNumber;
  char text[kBoardNumberTextSize];
  const UtilityView store = utility(context);
  read_text(store, key, "BoardNumber", text, sizeof text);
  if (text[0] == '\0') {
    // No text: a value of another type (a copied store may hold a binary one) is the
    // library's integer reading, as the logical unit is. The library answers the default
    // only for a value it cannot read, so two defaults tell a reading from none.
    const int first = store.get_entry_int(key, "BoardNumber", kNoReadingFirst);
    const int second = store.get_entry_int(key, "BoardNumber", kNoReadingSecond);
    if (first != second) return BoardNumberReading::kMissing;
    *board_number = first;
    return BoardNumberReading::kNumber;
  }
  if (std::strlen(text) > kLongestBoardNumberText) return BoardNumberReading::kTooLong;
  return parse_decimal_text(text, board_number) ? BoardNumberReading::kNumber
                                                : BoardNumberReading::kNoDigits;
}

void register_driver_alias(ModuleContext& context) {
  utility(context).set_entry_string("Aliases", kDriverName, kDriverName);
}

void register_driver_params(ModuleContext& context) {
  utility(context).set_entry_string("PARAMS", kDriverName, kDriverParams);
}

}  // namespace brisel
