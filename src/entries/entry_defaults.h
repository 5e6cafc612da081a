// The values of an interface entry that are not searched for, each named once: what a new
// entry gets, what a stored entry's missing values read as (the two differ: a missing bus
// address reads as 31, which the dialog refuses), and the bus address range the dialog holds
// the address to.
#pragma once

#include <cstdint>

#include "contract/interface_record_data.h"

namespace brisel {

// A new entry (fill_default_record). Its names and logical unit are the first free ones;
// the logical unit search starts at the names' number plus kFirstLogicalUnit.
inline constexpr int32_t kFirstLogicalUnit = 32;
inline constexpr int32_t kDefaultBusAddress = 21;
inline constexpr int32_t kDefaultSystemController = 1;
inline constexpr int32_t kDefaultStartWithRenTrue = 1;
inline constexpr int32_t kDefaultIopenTimeout = 10000;
inline constexpr int32_t kDefaultIrqLoopDelay = 30;

// The settings of a new entry: every field but its names, type, logical unit and board.
inline void fill_default_settings(InterfaceRecord& record) {
  record.busAddress = kDefaultBusAddress;
  record.systemController = kDefaultSystemController;
  record.startWithRenTrue = kDefaultStartWithRenTrue;
  record.iopenTimeout = kDefaultIopenTimeout;
  record.irqLoopDelay = kDefaultIrqLoopDelay;
}

// A stored entry without the value (read_entry_values, read_board_number).
// No logical unit: neither reserved nor released, and refused by validation and by OK.
inline constexpr int32_t kMissingLogicalUnit = -1;
inline constexpr int32_t kMissingBoardNumber = 0;
inline constexpr int32_t kMissingBusAddress = 31;
inline constexpr int32_t kMissingSystemController = 1;
inline constexpr int32_t kMissingStartWithRenTrue = 1;
inline constexpr int32_t kMissingIopenTimeout = 10000;
inline constexpr int32_t kMissingIrqLoopDelay = 30;

// The bus addresses the dialog accepts and its arrows step within.
inline constexpr int32_t kBusAddressMin = 0;
inline constexpr int32_t kBusAddressMax = 30;

}  // namespace brisel
