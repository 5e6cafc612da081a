// Interface entries in the configuration store, and the reservation of their names and
// logical units.
#pragma once

#include <cstdint>

#include "contract/binary_interface.h"
#include "entries/interface_record.h"

namespace brisel {

struct ModuleContext;

// Reads a text value with an empty default into buffer (size at least 1); the text is always
// terminated, and empty when the value is missing.
void read_entry_text(ModuleContext& context, const char* key, const char* value, char* buffer,
                     int size);

// Stores the record, then reserves the stored names and logical unit.
void write_entry_values(ModuleContext& context, const char* key, const InterfaceRecord& record);
// Stores the record as write_entry_values does, without the reservation pass: for an entry
// that validation is to accept or reject next.
void store_entry_values(ModuleContext& context, const char* key, const InterfaceRecord& record);
// The suite's flags of an entry: EnableExport kept as its low byte, binary; an empty
// EnablePassportMapping.
void store_export_flags(ModuleContext& context, const char* key);
int create_entry_for_record(ModuleContext& context, const InterfaceRecord& record,
                            EntryHandle* handle);
// 0 when the entry is unusable: a name, VISA name or type missing, a name or VISA name longer
// than the record holds, a board number outside 0 to 9 or too long to read whole.
int read_entry_values(ModuleContext& context, const char* key, InterfaceRecord& record);

// The one reading of a stored "BoardNumber", for validation, delete, the dialog and the
// board marks: a text read whole as decimal (parse_decimal_text); a value of another type
// as the library's integer reading.
enum class BoardNumberReading {
  kNumber,    // a number, in *board_number
  kMissing,   // missing or empty, or of another type the library cannot read: *board_number is 0
  kNoDigits,  // a text without digits: *board_number is 0
  kTooLong,   // longer than the module reads whole: *board_number is 0
};
BoardNumberReading read_board_number(ModuleContext& context, const char* key,
                                     int32_t* board_number);
void reserve_entry_names(ModuleContext& context, const char* key);
void release_entry_names(ModuleContext& context, const char* key);

// Decimal text as a stored board number is read: leading white space, an optional sign,
// digits up to the first other character. False (value 0) when there are no digits; values
// outside the 32-bit range are clamped to it.
bool parse_decimal_text(const char* text, int32_t* value);

void register_driver_alias(ModuleContext& context);
void register_driver_params(ModuleContext& context);

}  // namespace brisel
