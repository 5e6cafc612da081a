// The values of a stored interface entry, each named once, and one table of the values the
// record holds: reading (read_entry_values), storing (store_entry_values), validation's
// presence check and the driver's PARAMS list all follow it. The table's order is the order
// the values are stored and read in.
#pragma once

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

// The type is read as its first four characters only.
inline constexpr int kVisaIntfTypeReadSize = 5;

enum class ValueKind {
  kText,         // a text field of the record
  kDecimal,      // a number of the record, stored as decimal text, read as the library's
                 // integer reading
  kBoardNumber,  // a kDecimal read as read_board_number reads it
  kDriverName,   // the driver's name, kDriverName; not in the record
};

enum class ValueWrite {
  kAlways,
  kIfChanged,  // only when the stored text differs
};

struct EntryValue {
  const char* name;
  ValueKind kind;
  // kText: the record's field and its size. An entry without the text is unusable; read_size
  // 0 reads it whole (a longer stored text makes the entry unusable, never cut), another
  // size cuts it.
  char* (*text)(InterfaceRecord&);
  const char* (*stored_text)(const InterfaceRecord&);
  int text_size;
  int read_size;
  // Non-null: stored and read only while VISA is installed; otherwise the record holds this.
  const char* without_visa;
  // kDecimal, kBoardNumber: the record's number and what a missing value reads as.
  int32_t InterfaceRecord::*number;
  int32_t missing;
  // Validation rejects the entry without it as missing ("Missing <name> Entry"), in table
  // order; the board number is checked after the others, as its reading picks the board.
  bool required;
  ValueWrite write;
  int param_position;  // its place in PARAMS, or kNotAParam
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
constexpr EntryValue text_value(const char* name, int read_size, const char* without_visa,
                                ValueWrite write, int param_position) {
  return {name,
          ValueKind::kText,
          &record_text<Field>,
          &stored_record_text<Field>,
          static_cast<int>(sizeof(InterfaceRecord{}.*Field)),
          read_size,
          without_visa,
          nullptr,
          0,
          false,
          write,
          param_position};
}

constexpr EntryValue number_value(const char* name, ValueKind kind,
                                  int32_t InterfaceRecord::*number, int32_t missing, bool required,
                                  ValueWrite write, int param_position) {
  return {name,    kind,   nullptr, nullptr,  0,     0,
          nullptr, number, missing, required, write, param_position};
}

constexpr EntryValue driver_value(const char* name, ValueWrite write, int param_position) {
  return {name,  ValueKind::kDriverName, nullptr, nullptr, 0, 0, nullptr, nullptr, 0, false,
          write, param_position};
}

// clang-format off
inline constexpr EntryValue kEntryValues[] = {
    text_value<&InterfaceRecord::name>(kNameValue, 0, nullptr, ValueWrite::kIfChanged, 1),
    text_value<&InterfaceRecord::visaName>(
        kVisaNameValue, 0, kNotAvailable, ValueWrite::kAlways, kNotAParam),
    text_value<&InterfaceRecord::visaIntfType>(
        kVisaIntfTypeValue, kVisaIntfTypeReadSize, "", ValueWrite::kAlways, kNotAParam),
    // A missing unit is refused by validation as an invalid entry, not as a missing value.
    number_value(kLogicalUnitValue, ValueKind::kDecimal, &InterfaceRecord::logicalUnit,
                 kMissingLogicalUnit, false, ValueWrite::kIfChanged, 0),
    driver_value(kInterfaceValue, ValueWrite::kIfChanged, 2),
    number_value(kBoardNumberValue, ValueKind::kBoardNumber, &InterfaceRecord::boardNumber,
                 kMissingBoardNumber, true, ValueWrite::kAlways, 5),
    number_value(kBusAddressValue, ValueKind::kDecimal, &InterfaceRecord::busAddress,
                 kMissingBusAddress, true, ValueWrite::kAlways, 4),
    number_value(kSystemControllerValue, ValueKind::kDecimal,
                 &InterfaceRecord::systemController, kMissingSystemController, true,
                 ValueWrite::kAlways, 6),
    number_value(kStartWithRenTrueValue, ValueKind::kDecimal,
                 &InterfaceRecord::startWithRenTrue, kMissingStartWithRenTrue, true,
                 ValueWrite::kAlways, 7),
    number_value(kIopenTimeoutValue, ValueKind::kDecimal, &InterfaceRecord::iopenTimeout,
                 kMissingIopenTimeout, true, ValueWrite::kAlways, 8),
    number_value(kIrqLoopDelayValue, ValueKind::kDecimal, &InterfaceRecord::irqLoopDelay,
                 kMissingIrqLoopDelay, true, ValueWrite::kAlways, 9),
};
// clang-format on

inline constexpr int kEntryValueCount = static_cast<int>(std::size(kEntryValues));

// The number of places in PARAMS: the values listed and the unused place.
inline constexpr int kParamCount = [] {
  int count = 1;
  for (const EntryValue& value : kEntryValues) count += value.param_position != kNotAParam;
  return count;
}();

// PARAMS names each place once: every position from 0 to kParamCount - 1 is the unused
// place or exactly one value's.
inline constexpr bool params_are_places() {
  for (int place = 0; place < kParamCount; ++place) {
    int holders = place == kUnusedParamPosition ? 1 : 0;
    for (const EntryValue& value : kEntryValues) holders += value.param_position == place;
    if (holders != 1) return false;
  }
  return true;
}
static_assert(params_are_places(), "each place of PARAMS is held once");

// The values stored only with VISA follow one another: one sync of the VISA entry follows
// the last of them.
inline constexpr bool visa_values_adjoin() {
  int runs = 0;
  bool previous = false;
  for (const EntryValue& value : kEntryValues) {
    const bool with_visa = value.without_visa != nullptr;
    runs += with_visa && !previous;
    previous = with_visa;
  }
  return runs <= 1;
}
static_assert(visa_values_adjoin(), "the VISA values adjoin");

}  // namespace brisel
