// The configuration dialog (template 104): one GPIB interface entry, new or existing, for
// one fixed NI GPIB board.
#pragma once

#include <cstdint>
#include <string>

#include "contract/binary_interface.h"
#include "contract/entry_naming.h"
#include "contract/interface_record_data.h"
#include "contract/message.h"
#include "dialogs/dialog.h"

namespace brisel {

// Bits of m_mode the dialog gives meaning to; the others come from the host.
enum : int32_t {
  MODE_UPDATE = 1,  // edits an existing entry (tested by the commit and Cancel)
  MODE_NEW = 2,     // opens with defaults (tested by the opening)
};

inline constexpr char kConfigTitle[] = "GPIB Using NI-488.2";

class CConfigDialog : public CDialog {
 public:
  CConfigDialog(ModuleContext& context, WindowHandle parent);
  ~CConfigDialog() override;

  std::string m_boardName;  // the board's name (format_board_name)
  std::string m_name;
  int32_t m_logicalUnit = 0;
  std::string m_visaName;  // "n/a" while VISA is not installed
  int32_t m_systemController = 0;
  int32_t m_startWithRenTrue = 0;
  int32_t m_iopenTimeout = 0;
  int32_t m_irqLoopDelay = 0;
  int32_t m_busAddress = 0;
  EntryHandle m_handle = nullptr;  // null for a new entry until the commit creates it
  int32_t m_mode = 0;
  // The existing entry as the opening read it, whole: the commit compares the names with it
  // and removes the host's line built from it. Empty for a new entry.
  InterfaceRecord m_editSnapshot = {};

  // Handlers of the message map.
  void OnCommit();
  void OnHelp();
  void OnDefaults();
  void OnNameChange();
  void OnVScroll(int code, int bar);
  void OnEditVisaConfig();

 protected:
  MessageMap GetMessageMap() const override;
  void DoDataExchange(DataExchange& exchange) override;
  int OnInitDialog() override;
  void OnShown() override;
  void OnCancel() override;

 private:
  void open_existing_entry();
  void show_record(const InterfaceRecord& record);
  void keep_visa_number_in_bar(bool redraw);
  void step_logical_unit(int code);
  void step_bus_address(int code);
  void step_visa_name(int code);
  bool build_record(InterfaceRecord& record);
  bool check_record(const InterfaceRecord& record);
  // A box owned by the dialog, then the focus on the control that mends the input.
  void refuse(const Message& refusal, int mend_control);
  void refuse_not_stored(const InterfaceRecord& record);
  void refuse_board_held(const InterfaceRecord& record, const std::string& holder);
  // The key of the entry being edited; null for a new entry.
  const char* own_key() const;

  bool m_entryUnreadable = false;  // the existing entry could not be read: no commit
  bool m_namesReleased = false;    // the opening released the entry's names and logical unit
  // The existing entry was inactive (rejected, or never validated) when the dialog opened:
  // OK then leaves it as validation leaves its new values.
  bool m_openedInactive = false;
};

}  // namespace brisel
