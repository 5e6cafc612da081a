// The value record of one interface entry and its list row: data only, used by every part
// (the configuration dialog keeps the entry it opened as one).
#pragma once

#include <cstdint>

namespace brisel {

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

}  // namespace brisel
