// Template and control ids of the module's dialogs, as the resource file gives them.
#pragma once

namespace brisel {

enum : int {
  kConfigDialogTemplate = 104,
  kBoardSelectTemplate = 109,
};

// Configuration dialog (template 104).
enum : int {
  kIdConfigName = 131,
  kIdConfigLogicalUnit = 132,
  kIdConfigLogicalUnitArrows = 133,
  kIdConfigVisaName = 135,
  kIdConfigVisaArrows = 136,
  kIdConfigOk = 137,
  kIdConfigHelp = 108,
  kIdConfigDefaults = 125,
  kIdConfigEditVisa = 1000,
  kIdConfigBoard = 1002,
  kIdConfigBoardLabel = 1004,
  kIdConfigBusAddress = 1009,
  kIdConfigBusAddressArrows = 1010,
  kIdConfigSystemController = 1011,
  // The "System Controller" label has the static id; it is the template's only static that
  // notifies (SS_NOTIFY), so the only one whose clicks reach the dialog.
  kIdConfigSystemControllerLabel = -1,
};

// Board selection dialog (template 109).
enum : int {
  kIdSelectBoardList = 139,
  kIdSelectHelp = 108,
  kIdSelectExplanation = 1001,
};

}  // namespace brisel
