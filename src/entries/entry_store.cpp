#include "entries/entry_store.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "boards/board_inventory.h"
#include "contract/board_table.h"
#include "contract/entry_naming.h"
#include "contract/host_contract.h"
#include "contract/module_context.h"
#include "contract/utility_view.h"
#include "entries/entry_defaults.h"
#include "entries/entry_schema.h"
#include "entries/remembered_entries.h"
#include "settings/install_settings.h"

namespace brisel {

namespace {

// Sizes of the read buffers: the longest text read, plus its NUL.
enum : int {
  kCompareTextSize = 50,
  kDecimalTextSize = 12,
  // The longest "BoardNumber" text read whole, and its buffer with room to see a longer one.
  kLongestBoardNumberText = 255,
  kBoardNumberTextSize = kLongestBoardNumberText + 2,
  // Two defaults for the integer reading of a value that is not text.
  kNoReadingFirst = 0,
  kNoReadingSecond = 1,
  // Room for the longest text field and one character more, so that a longer text shows.
  kWholeTextSize =
      [] {
        int size = 0;
        for (const EntryValue& value : kEntryValues) size = std::max(size, value.text_size);
        return size + 1;
      }(),
};

void read_text(const UtilityView& store, const char* key, const char* value, char* buffer,
               int size) {
  // The buffer is terminated before the call in case nothing is written to it, and after it in
  // case the text fills it completely. A size below 1 would write outside the buffer.
  buffer[0] = '\0';
  store.get_entry_string(key, value, "", buffer, size);
  buffer[size - 1] = '\0';
}

// Reads a text value into its record field, whole or cut as the table says; false when it
// is missing, or longer than the field holds where it is read whole (it is then never shown
// cut, nor written back cut).
bool read_text_value(const UtilityView& store, const char* key, const EntryValue& value,
                     InterfaceRecord& record) {
  char* field = value.text(record);
  if (value.read_size != kReadWhole) {
    read_text(store, key, value.name, field, value.read_size);
    return field[0] != '\0';
  }
  char text[kWholeTextSize];
  read_text(store, key, value.name, text, value.text_size + 1);
  const std::size_t length = std::strlen(text);
  if (length >= static_cast<std::size_t>(value.text_size)) return false;
  std::memcpy(field, text, length + 1);
  return length != 0;
}

// Writes the value only when its stored text differs.
void write_if_changed(const UtilityView& store, const char* key, const char* value,
                      const char* text) {
  // Holds 49 characters, so a longer new text never compares equal and is written each time.
  char stored[kCompareTextSize];
  read_text(store, key, value, stored, sizeof stored);
  if (std::strcmp(stored, text) != 0) store.set_entry_string(key, value, text);
}

void write_value(const UtilityView& store, const char* key, const EntryValue& value,
                 const InterfaceRecord& record) {
  char decimal[kDecimalTextSize];
  const char* text = kDriverName;
  if (value.kind == ValueKind::kText) {
    text = value.stored_text(record);
  } else if (value.kind != ValueKind::kDriverName) {
    std::snprintf(decimal, sizeof decimal, "%d", record.*value.number);
    text = decimal;
  }
  if (value.write == ValueWrite::kIfChanged) {
    write_if_changed(store, key, value.name, text);
  } else {
    store.set_entry_string(key, value.name, text);
  }
}

// The PARAMS text: the places' names in order, separated by commas.
std::string driver_params_text() {
  std::string text;
  for (int place = 0; place < kParamCount; ++place) {
    if (place != 0) text += ',';
    if (place == kUnusedParamPosition) text += kUnusedParam;
    for (const EntryValue& value : kEntryValues) {
      if (value.param_position == place) text += value.name;
    }
  }
  return text;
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
  const bool with_visa = visa_present(context) != 0;
  for (int index = 0; index < kEntryValueCount; ++index) {
    const EntryValue& value = kEntryValues[index];
    if (value.stored == Stored::kAlways) {
      write_value(store, key, value, record);
      continue;
    }
    if (!with_visa) continue;
    write_value(store, key, value, record);
    // The VISA entry follows the last VISA value.
    const bool last_visa_value =
        index + 1 == kEntryValueCount || kEntryValues[index + 1].stored == Stored::kAlways;
    if (last_visa_value) store.sync_visa_entry(0, key);
  }
  store_export_flags(context, key);
}

void store_export_flags(ModuleContext& context, const char* key) {
  const UtilityView store = utility(context);
  const uint8_t enable_export =
      static_cast<uint8_t>(store.get_entry_int(key, kEnableExportValue, 0) & 0xFF);
  store.set_entry_value(key, kEnableExportValue, kRegistryBinaryType, &enable_export, 1);
  store.set_entry_value(key, kEnablePassportMappingValue, kRegistryBinaryType, nullptr, 0);
}

int create_entry_for_record(ModuleContext& context, const InterfaceRecord& record,
                            EntryHandle* handle) {
  *handle = nullptr;
  const UtilityView store = utility(context);

  char key[kNewEntryKeySize] = {};
  if (store.create_interface_entry(key) == 0) return 0;
  key[kNewEntryKeySize - 1] = '\0';

  // Alias and parameter list belong to the driver, not to this key, so each new entry writes the
  // same two texts again.
  register_driver_alias(context);
  register_driver_params(context);
  write_entry_values(context, key, record);

  int row = 0;
  if (find_board_row(context, record.boardNumber, &row) == 0) return 0;
  // auto_configure_interfaces skips rows with this mark, so the board is not given a second entry.
  context.boards.table.rows[row].configured = 1;
  remember_entry(context, key, record.boardNumber);

  *handle = store.set_entry_state(key, kDriverName, 1);
  return 1;
}

int read_entry_values(ModuleContext& context, const char* key, InterfaceRecord& record) {
  const UtilityView store = utility(context);
  const bool with_visa = visa_present(context) != 0;
  for (const EntryValue& value : kEntryValues) {
    switch (value.kind) {
      case ValueKind::kText:
        if (value.stored == Stored::kWithVisa && !with_visa) {
          std::snprintf(value.text(record), value.text_size, "%s", value.without_visa);
        } else if (!read_text_value(store, key, value, record)) {
          return 0;
        }
        break;
      case ValueKind::kDecimal:
        record.*value.number = store.get_entry_int(key, value.name, value.missing);
        break;
      case ValueKind::kBoardNumber:
        // Read as validation and delete read it; missing or without digits it is board 0.
        if (read_board_number(context, key, &(record.*value.number)) ==
            BoardNumberReading::kTooLong) {
          return 0;
        }
        if (record.*value.number < 0 || record.*value.number >= kBoardCount) return 0;
        break;
      case ValueKind::kDriverName:
        break;
    }
  }
  return 1;
}

// Both passes work from the stored values and stop when the name is missing. A missing VISA
// name (none is stored while VISA is not installed) is skipped, so the logical unit stays
// unique either way. The unit is the utility library's integer reading, the one validation
// checks; kMissingLogicalUnit stands for a missing unit and is neither reserved nor released.
void reserve_entry_names(ModuleContext& context, const char* key) {
  const UtilityView store = utility(context);
  char name[kNameTextSize];
  read_text(store, key, kNameValue, name, sizeof name);
  if (name[0] == '\0') return;
  store.reserve_name(name);

  char visa_name[kVisaNameTextSize];
  read_text(store, key, kVisaNameValue, visa_name, sizeof visa_name);
  if (visa_name[0] != '\0') store.reserve_visa_name(visa_name);

  const int logical_unit = store.get_entry_int(key, kLogicalUnitValue, kMissingLogicalUnit);
  if (logical_unit != kMissingLogicalUnit) store.reserve_lu(logical_unit);
}

void release_entry_names(ModuleContext& context, const char* key) {
  const UtilityView store = utility(context);
  char name[kNameTextSize];
  read_text(store, key, kNameValue, name, sizeof name);
  if (name[0] == '\0') return;
  store.release_name(name);

  char visa_name[kVisaNameTextSize];
  read_text(store, key, kVisaNameValue, visa_name, sizeof visa_name);
  if (visa_name[0] != '\0') store.release_visa_name(visa_name);

  const int logical_unit = store.get_entry_int(key, kLogicalUnitValue, kMissingLogicalUnit);
  if (logical_unit != kMissingLogicalUnit) store.release_lu(logical_unit);
}

bool parse_decimal_text(const char* text, int32_t* value) {
  *value = 0;
  if (text == nullptr) return false;
  while (std::isspace(static_cast<unsigned char>(*text)) != 0) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  // Refuses an empty text or a lone sign. The cast is needed because isdigit is undefined for
  // negative char values.
  if (std::isdigit(static_cast<unsigned char>(*text)) == 0) return false;
  // Past the 32-bit range the number only needs to stay past it.
  int64_t number = 0;
  for (; std::isdigit(static_cast<unsigned char>(*text)) != 0; ++text) {
    // Holding the number at 2147483648 keeps any count of digits from overflowing int64_t, and
    // still lets "-2147483648" come out exactly.
    number = std::min<int64_t>(number * 10 + (*text - '0'), int64_t{INT32_MAX} + 1);
  }
  if (negative) number = -number;
  // A positive 2147483648 is lowered to 2147483647 here.
  number = std::clamp<int64_t>(number, INT32_MIN, INT32_MAX);
  *value = static_cast<int32_t>(number);
  return true;
}

BoardNumberReading read_board_number(ModuleContext& context, const char* key,
                                     int32_t* board_number) {
  *board_number = kMissingBoardNumber;
  char text[kBoardNumberTextSize];
  const UtilityView store = utility(context);
  read_text(store, key, kBoardNumberValue, text, sizeof text);
  if (text[0] == '\0') {
    // No text: a value of another type (a copied store may hold a binary one) is the
    // library's integer reading, as the logical unit is. The library answers the default
    // only for a value it cannot read, so two defaults tell a reading from none.
    const int first = store.get_entry_int(key, kBoardNumberValue, kNoReadingFirst);
    const int second = store.get_entry_int(key, kBoardNumberValue, kNoReadingSecond);
    if (first != second) return BoardNumberReading::kMissing;
    *board_number = first;
    return BoardNumberReading::kNumber;
  }
  if (std::strlen(text) > kLongestBoardNumberText) return BoardNumberReading::kTooLong;
  return parse_decimal_text(text, board_number) ? BoardNumberReading::kNumber
                                                : BoardNumberReading::kNoDigits;
}

void register_driver_alias(ModuleContext& context) {
  utility(context).set_entry_string(kAliasesEntry, kDriverName, kDriverName);
}

void register_driver_params(ModuleContext& context) {
  utility(context).set_entry_string(kParamsEntry, kDriverName, driver_params_text().c_str());
}

}  // namespace brisel
