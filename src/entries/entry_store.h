// Interface entries in the configuration store, and the reservation of their names and
// logical units.
#pragma once

#include <cstdint>

#include "entries/interface_record.h"
#include "plugin/binary_interface.h"

namespace brisel {

struct ModuleContext;

void write_entry_values(ModuleContext& context, const char* key, const InterfaceRecord& record);
int create_entry_for_record(ModuleContext& context, const InterfaceRecord& record,
                            EntryHandle* handle);
int read_entry_values(ModuleContext& context, const char* key, InterfaceRecord& record);
void reserve_entry_names(ModuleContext& context, const char* key);
void release_entry_names(ModuleContext& context, const char* key);
uint32_t parse_unsigned_text(const char* text);
void register_driver_alias(ModuleContext& context);
void register_driver_params(ModuleContext& context);

}  // namespace brisel
