// What the configuration dialog shows, read from its controls as a user reads them, so that
// the fuzz targets can compare it with what was stored.
#pragma once

#include <string>

#include "dialogs/dialog_ids.h"
#include "fake_dialog_view.h"

namespace brisel::fuzz {

struct DialogValues {
  std::string name, visa_name, unit, bus_address, board;
  int system_controller = 0;
};

inline DialogValues dialog_values(fakes::FakeDialogView& dialog) {
  DialogValues values;
  values.name = dialog.text(kIdConfigName);
  values.visa_name = dialog.text(kIdConfigVisaName);
  values.unit = dialog.text(kIdConfigLogicalUnit);
  values.bus_address = dialog.text(kIdConfigBusAddress);
  values.board = dialog.text(kIdConfigBoard);
  values.system_controller = dialog.check(kIdConfigSystemController);
  return values;
}

}  // namespace brisel::fuzz
