// The values of a stored interface entry, each named once, and one table of the values the
// record holds: reading (read_entry_values), storing (store_entry_values), validation's
// presence check and the driver's PARAMS list all follow it. The table's order is the order
// the values are stored and read in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "contract/interface_record_data.h"
#include "entries/entry_defaults.h"

namespace brisel {

// The driver values.
inline constexpr char kNameValue[] = "Name";
inline constexpr char kVisaNameValue[] = "VISAName";
inline constexpr char kVisaIntfTypeValue[] = "VISAIntfType";
inline constexpr char kLogicalUnitValue[] = "LU";
inline constexpr char kInterfaceValue[] = "Interface";
inline constexpr char kBoardNumberValue[] = "BoardNumber";
inline constexpr char kBusAddressValue[] = "BusAddress";
inline constexpr char kSystemControllerValue[] = "SystemController";
inline constexpr char kStartWithRenTrueValue[] = "StartWithRENTrue";
inline constexpr char kIopenTimeoutValue[] = "IopenTimeout";
inline constexpr char kIrqLoopDelayValue[] = "IrqLoopDelay";

// The suite's own flags of an entry, binary: written after the values and on acceptance
// (store_export_flags).
inline constexpr char kEnableExportValue[] = "EnableExport";
inline constexpr char kEnablePassportMappingValue[] = "EnablePassportMapping";

// The driver's registration: its alias, and the list of its parameters, in which one place
// names no stored value.
inline constexpr char kAliasesEntry[] = "Aliases";
inline constexpr char kParamsEntry[] = "PARAMS";
inline constexpr char kUnusedParam[] = "NotUsed";
inline constexpr int kUnusedParamPosition = 3;
inline constexpr int kNotAParam = -1;

// A text read whole; the type is read as its first four characters only.
inline constexpr int kReadWhole = 0;
inline constexpr int kVisaIntfTypeReadSize = 5;

enum class ValueKind {
  kText,         // a text field of the record
  kDecimal,      // a number of the record, stored as decimal text, read as the library's
                 // integer reading
  kBoardNumber,  // a kDecimal read as read_board_number reads it
  kDriverName,   // the driver's name, kDriverName; not in the record
};

// Validation rejects an entry without a required value as missing ("Missing <name> Entry"),
// in table order; the board number is checked after the others, as its reading picks the
// board.
enum class Presence { kOptional, kRequired };

enum class Stored { kAlways, kWithVisa };

enum class ValueWrite {
  kAlways,
  kIfChanged,  // only when the stored text differs
};

struct EntryValue {
  // Pointers first, numbers after: the table's rows carry no padding.
  const char* name = nullptr;
  // kText: the record's field (its size in text_size). An entry without the text is
  // unusable; read_size kReadWhole reads it whole (a longer stored text makes the entry
  // unusable, never cut), another size cuts it.
  char* (*text)(InterfaceRecord&) = nullptr;
  const char* (*stored_text)(const InterfaceRecord&) = nullptr;
  // Stored::kWithVisa: stored and read only while VISA is installed; otherwise the record
  // holds without_visa.
  const char* without_visa = nullptr;
  // kDecimal, kBoardNumber: the record's number and what a missing value reads as.
  int32_t InterfaceRecord::*number = nullptr;
  int32_t missing = 0;
  ValueKind kind = ValueKind::kDriverName;
  Stored stored = Stored::kAlways;
  Presence presence = Presence::kOptional;
  ValueWrite write = ValueWrite::kAlways;
  int text_size = 0;
  int read_size = kReadWhole;
  int param_position = kNotAParam;  // its place in PARAMS
};

template <auto Field>
char* record_text(InterfaceRecord& record) {
  return record.*Field;
}
template <auto Field>
const char* stored_record_text(const InterfaceRecord& record) {
  return record.*Field;
}

template <auto Field>
constexpr EntryValue text_value(const char* name, int read_size, Stored stored,
                                const char* without_visa, ValueWrite write, int param_position) {
  EntryValue value;
  value.name = name;
  value.kind = ValueKind::kText;
  value.text = &record_text<Field>;
  value.stored_text = &stored_record_text<Field>;
  value.text_size = static_cast<int>(sizeof(InterfaceRecord{}.*Field));
  value.read_size = read_size;
  value.stored = stored;
  value.without_visa = without_visa;
  value.write = write;
  value.param_position = param_position;
  return value;
}

constexpr EntryValue number_value(const char* name, ValueKind kind,
                                  int32_t InterfaceRecord::*number, int32_t missing,
                                  Presence presence, ValueWrite write, int param_position) {
  EntryValue value;
  value.name = name;
  value.kind = kind;
  value.number = number;
  value.missing = missing;
  value.presence = presence;
  value.write = write;
  value.param_position = param_position;
  return value;
}

constexpr EntryValue driver_value(const char* name, ValueWrite write, int param_position) {
  EntryValue value;
  value.name = name;
  value.write = write;
  value.param_position = param_position;
  return value;
}

// The columns: the value's name, its record field (or kind and number), how it is read
// (whole, cut; what a missing number reads as), whether validation requires it, how it is
// written, its place in PARAMS.
inline constexpr EntryValue kEntryValues[] = {
    text_value<&InterfaceRecord::name>(kNameValue, kReadWhole, Stored::kAlways, nullptr,
                                       ValueWrite::kIfChanged, 1),
    text_value<&InterfaceRecord::visaName>(kVisaNameValue, kReadWhole, Stored::kWithVisa,
                                           kNotAvailable, ValueWrite::kAlways, kNotAParam),
    text_value<&InterfaceRecord::visaIntfType>(kVisaIntfTypeValue, kVisaIntfTypeReadSize,
                                               Stored::kWithVisa, "", ValueWrite::kAlways,
                                               kNotAParam),
    // A missing unit is refused by validation as an invalid entry, not as a missing value.
    number_value(kLogicalUnitValue, ValueKind::kDecimal, &InterfaceRecord::logicalUnit,
                 kMissingLogicalUnit, Presence::kOptional, ValueWrite::kIfChanged, 0),
    driver_value(kInterfaceValue, ValueWrite::kIfChanged, 2),
    number_value(kBoardNumberValue, ValueKind::kBoardNumber, &InterfaceRecord::boardNumber,
                 kMissingBoardNumber, Presence::kRequired, ValueWrite::kAlways, 5),
    number_value(kBusAddressValue, ValueKind::kDecimal, &InterfaceRecord::busAddress,
                 kMissingBusAddress, Presence::kRequired, ValueWrite::kAlways, 4),
    number_value(kSystemControllerValue, ValueKind::kDecimal, &InterfaceRecord::systemController,
                 kMissingSystemController, Presence::kRequired, ValueWrite::kAlways, 6),
    number_value(kStartWithRenTrueValue, ValueKind::kDecimal, &InterfaceRecord::startWithRenTrue,
                 kMissingStartWithRenTrue, Presence::kRequired, ValueWrite::kAlways, 7),
    number_value(kIopenTimeoutValue, ValueKind::kDecimal, &InterfaceRecord::iopenTimeout,
                 kMissingIopenTimeout, Presence::kRequired, ValueWrite::kAlways, 8),
    number_value(kIrqLoopDelayValue, ValueKind::kDecimal, &InterfaceRecord::irqLoopDelay,
                 kMissingIrqLoopDelay, Presence::kRequired, ValueWrite::kAlways, 9),
};

inline constexpr int kEntryValueCount = static_cast<int>(std::size(kEntryValues));

// The number of places in PARAMS: the values listed and the unused place.
template <std::size_t N>
constexpr int param_count(const EntryValue (&values)[N]) {
  int count = 1;
  for (const EntryValue& value : values) count += value.param_position != kNotAParam;
  return count;
}
inline constexpr int kParamCount = param_count(kEntryValues);

// What the reading and the storing rely on in a table: PARAMS names each place once (every
// position from 0 to the count less one is the unused place or exactly one value's); the
// values stored only with VISA follow one another (one sync of the VISA entry follows the
// last of them); a text read cut is read into its field.
template <std::size_t N>
constexpr bool entry_table_sound(const EntryValue (&values)[N]) {
  for (int place = 0; place < param_count(values); ++place) {
    int holders = place == kUnusedParamPosition ? 1 : 0;
    for (const EntryValue& value : values) holders += value.param_position == place;
    if (holders != 1) return false;
  }
  int visa_runs = 0;
  bool previous_with_visa = false;
  for (const EntryValue& value : values) {
    const bool with_visa = value.stored == Stored::kWithVisa;
    visa_runs += with_visa && !previous_with_visa;
    previous_with_visa = with_visa;
    if (value.read_size > value.text_size) return false;
  }
  return visa_runs <= 1;
}
static_assert(entry_table_sound(kEntryValues), "the entry table is sound");

}  // namespace brisel
