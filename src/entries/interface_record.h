// The value record of one interface entry, its defaults and its list row.
#pragma once

#include <cstdint>

namespace brisel {

struct ModuleContext;

inline constexpr char kNotAvailable[] = "n/a";

struct InterfaceRecord {
  char name[32];
  char visaName[32];
  char visaIntfType[8];
  int32_t logicalUnit;
  int32_t boardNumber;
  int32_t busAddress;
  int32_t systemController;
  int32_t startWithRenTrue;
  int32_t iopenTimeout;
  int32_t irqLoopDelay;
};

enum : int { kInterfaceRowSize = 80 };

// The list text of an entry: the VISA column, a TAB, the ZERN column.
struct InterfaceRow {
  char text[kInterfaceRowSize];
};

// Fills every field but boardNumber, which the caller sets first, with free names and a
// free logical unit; reserves nothing.
void fill_default_record(ModuleContext& context, InterfaceRecord& record);

InterfaceRow format_interface_row(const char* visa_name, const char* name);

}  // namespace brisel
