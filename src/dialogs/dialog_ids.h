// Template and control ids of the module's dialogs: the one header that the resource script
// (src/resources/brisel32.rc) and the code take them from. The resource compiler reads only
// the #defines; the code uses the constants below them. OK and Cancel of the board selection
// are the system's IDOK and IDCANCEL, unnamed statics IDC_STATIC (-1).
#pragma once

#define IDD_CONFIG 104
#define IDD_BOARD_SELECT 109

// Configuration dialog (template 104). There is no control with id IDOK: its OK is 137.
#define IDC_CONFIG_HELP 108
#define IDC_CONFIG_DEFAULTS 125
#define IDC_CONFIG_NAME 131
#define IDC_CONFIG_LOGICAL_UNIT 132
#define IDC_CONFIG_LOGICAL_UNIT_ARROWS 133
#define IDC_CONFIG_VISA_NAME 135
#define IDC_CONFIG_VISA_ARROWS 136
#define IDC_CONFIG_OK 137
#define IDC_CONFIG_EDIT_VISA 1000
#define IDC_CONFIG_BOARD 1002
#define IDC_CONFIG_BOARD_LABEL 1004
#define IDC_CONFIG_BUS_ADDRESS_LABEL 1008
#define IDC_CONFIG_BUS_ADDRESS 1009
#define IDC_CONFIG_BUS_ADDRESS_ARROWS 1010
#define IDC_CONFIG_SYSTEM_CONTROLLER 1011

// Board selection dialog (template 109).
#define IDC_SELECT_HELP 108
#define IDC_SELECT_BOARD_LIST 139
#define IDC_SELECT_EXPLANATION 1001

#ifndef RC_INVOKED

namespace brisel {

enum : int {
  kConfigDialogTemplate = IDD_CONFIG,
  kBoardSelectTemplate = IDD_BOARD_SELECT,
};

// Configuration dialog (template 104).
enum : int {
  kIdConfigName = IDC_CONFIG_NAME,
  kIdConfigLogicalUnit = IDC_CONFIG_LOGICAL_UNIT,
  kIdConfigLogicalUnitArrows = IDC_CONFIG_LOGICAL_UNIT_ARROWS,
  kIdConfigVisaName = IDC_CONFIG_VISA_NAME,
  kIdConfigVisaArrows = IDC_CONFIG_VISA_ARROWS,
  kIdConfigOk = IDC_CONFIG_OK,
  kIdConfigHelp = IDC_CONFIG_HELP,
  kIdConfigDefaults = IDC_CONFIG_DEFAULTS,
  kIdConfigEditVisa = IDC_CONFIG_EDIT_VISA,
  kIdConfigBoard = IDC_CONFIG_BOARD,
  kIdConfigBoardLabel = IDC_CONFIG_BOARD_LABEL,
  kIdConfigBusAddressLabel = IDC_CONFIG_BUS_ADDRESS_LABEL,
  kIdConfigBusAddress = IDC_CONFIG_BUS_ADDRESS,
  kIdConfigBusAddressArrows = IDC_CONFIG_BUS_ADDRESS_ARROWS,
  kIdConfigSystemController = IDC_CONFIG_SYSTEM_CONTROLLER,
};

// Board selection dialog (template 109).
enum : int {
  kIdSelectBoardList = IDC_SELECT_BOARD_LIST,
  kIdSelectHelp = IDC_SELECT_HELP,
  kIdSelectExplanation = IDC_SELECT_EXPLANATION,
};

}  // namespace brisel

#endif  // RC_INVOKED
