// The configuration dialog (template 104): one GPIB interface entry, new or existing, for
// one fixed NI GPIB board. Its controls exchange data with the fields of the entry's record.
#pragma once

#include <cstdint>
#include <string>

#include "contract/binary_interface.h"
#include "contract/interface_record_data.h"
#include "contract/message.h"
#include "dialogs/dialog.h"

namespace brisel {

inline constexpr char kConfigTitle[] = "GPIB Using NI-488.2";

class CConfigDialog : public CDialog {
 public:
  // The dialog's two uses, one for each constructor.
  struct NewEntry {
    int32_t boardNumber;  // the board the entry is for; the opening shows its defaults
  };
  struct ExistingEntry {
    EntryHandle handle;  // the entry to edit; the opening shows its stored values
  };

  CConfigDialog(ModuleContext& context, WindowHandle parent, NewEntry entry);
  CConfigDialog(ModuleContext& context, WindowHandle parent, ExistingEntry entry);
  ~CConfigDialog() override;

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
  // The record becomes the one shown, its flags as 0 or 1, and loads the controls.
  void show_record(const InterfaceRecord& record);
  void keep_visa_number_in_bar(bool redraw);
  void step_logical_unit(int code);
  void step_bus_address(int code);
  void step_visa_name(int code);
  bool check_record(const InterfaceRecord& record);
  // A box owned by the dialog, then the focus on the control that mends the input.
  void refuse(const Message& refusal, int mend_control);
  void refuse_not_stored(const InterfaceRecord& record);
  void refuse_board_held(const InterfaceRecord& record, const std::string& holder);
  // The key of the entry being edited; null for a new entry.
  const char* own_key() const;

  const bool m_existing;       // edits the entry of m_handle, not a new one
  const EntryHandle m_handle;  // null for a new entry
  // The entry as the controls show it, exchanged with them field by field.
  InterfaceRecord m_record = {};
  // The existing entry as the opening read it, whole: the commit compares the names with it
  // and removes the host's line built from it.
  InterfaceRecord m_opened = {};
  // No complete record to show a board for or to commit: an existing entry before the
  // opening read it, or one that could not be read.
  bool m_noRecord;
  bool m_namesReleased = false;  // the opening released the entry's names and logical unit
  // The existing entry was inactive (rejected, or never validated) when the dialog opened:
  // OK then leaves it as validation leaves its new values.
  bool m_openedInactive = false;
};

}  // namespace brisel
