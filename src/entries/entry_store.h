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

void write_entry_values(ModuleContext& context, const char* key, const InterfaceRecord& record);
int create_entry_for_record(ModuleContext& context, const InterfaceRecord& record,
                            EntryHandle* handle);
int read_entry_values(ModuleContext& context, const char* key, InterfaceRecord& record);
void reserve_entry_names(ModuleContext& context, const char* key);
void release_entry_names(ModuleContext& context, const char* key);

// Decimal text as a stored board number is read: leading white space, an optional sign,
// digits up to the first other character. False (value 0) when there are no digits; values
// outside the 32-bit range are clamped to it.
bool parse_decimal_text(const char* text, int32_t* value);

void register_driver_alias(ModuleContext& context);
void register_driver_params(ModuleContext& context);

}  // namespace brisel
