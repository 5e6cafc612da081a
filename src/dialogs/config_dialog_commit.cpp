// OK of the configuration dialog: the record takes the controls' values, is checked against
// the suite's reservations and stored, and the host's list is kept in step.
#include <cstdio>
#include <cstring>

#include "contract/entry_naming.h"
#include "contract/message.h"
#include "contract/module_context.h"
#include "contract/utility_view.h"
#include "dialogs/config_dialog.h"
#include "dialogs/dialog_ids.h"
#include "entries/entry_defaults.h"
#include "entries/entry_operations.h"
#include "entries/entry_schema.h"
#include "entries/entry_store.h"
#include "entries/interface_record.h"
#include "entries/remembered_entries.h"
#include "entries/taken_values.h"
#include "settings/install_settings.h"

namespace brisel {

namespace {

// The texts whose control may hold more than the record's field takes.
bool is_text_field(int control) {
  return control == kIdConfigName || control == kIdConfigVisaName;
}

void add_line(HostCallbacks* callbacks, const InterfaceRecord& record, EntryHandle handle) {
  if (callbacks == nullptr || callbacks->add_interface_line == nullptr) return;
  InterfaceRow row = format_interface_row(record.visaName, record.name);
  callbacks->add_interface_line(row.text, handle);
}

void remove_line(HostCallbacks* callbacks, const InterfaceRecord& record) {
  if (callbacks == nullptr || callbacks->remove_interface_line == nullptr) return;
  InterfaceRow row = format_interface_row(record.visaName, record.name);
  callbacks->remove_interface_line(row.text);
}

}  // namespace

void CConfigDialog::OnCommit() {
  if (m_noRecord) return;  // nothing complete to write
  // A failed validation has shown its prompt, and the checks below decide; but a text too
  // long for its field was not taken, and is never cut short: nothing is committed.
  if (!UpdateData(true) && is_text_field(failed_control())) return;
  InterfaceRecord record = m_record;
  std::snprintf(record.visaIntfType, sizeof record.visaIntfType, "%s", kVisaInterfaceType);
  record.systemController = record.systemController != 0 ? 1 : 0;
  record.startWithRenTrue = record.startWithRenTrue != 0 ? 1 : 0;
  if (!check_record(record)) return;

  HostCallbacks* callbacks = context().callbacks;
  if (m_existing) {
    const char* key = entry_handle_key(m_handle);
    if (m_openedInactive) {
      // Stored, the new values would win the board from its holder at the next start-up
      // whenever this entry comes first in key order: nothing is stored while another
      // accepted entry holds the board.
      const std::string holder = board_holder(context(), record.boardNumber, key);
      if (!holder.empty()) {
        refuse_board_held(record, holder);
        return;
      }
      // An entry that held nothing ends as the next start-up's validation leaves its new
      // values: accepted, holding its board, names and unit once, or rejected with the
      // warning validation shows, holding nothing.
      store_entry_values(context(), key, record);
      valid_existing_interface_entry(context(), key);
    } else {
      write_entry_values(context(), key, record);
      m_namesReleased = false;  // the write reserved the new values
    }
    // The host's line shows only the two names: it is replaced only when one changed.
    const InterfaceRecord& opened = m_opened;
    if (std::strcmp(record.name, opened.name) != 0 ||
        std::strcmp(record.visaName, opened.visaName) != 0) {
      remove_line(callbacks, opened);
      add_line(callbacks, record, m_handle);
    }
  } else {
    EntryHandle created = nullptr;
    if (create_entry_for_record(context(), record, &created) != 1) {
      refuse_not_stored(record);
      return;
    }
    add_line(callbacks, record, created);
  }
  CDialog::OnOK();
}

const char* CConfigDialog::own_key() const {
  return m_existing && m_handle != nullptr ? entry_handle_key(m_handle) : nullptr;
}

bool CConfigDialog::check_record(const InterfaceRecord& record) {
  const UtilityView store = utility(context());
  const TakenValues taken(context(), own_key());
  Message refusal;
  int mend_control = kIdConfigName;
  if (store.name_is_valid(record.name) == 0) {
    refusal = {format_text("%s - Invalid ZERN Name", record.name),
               format_text("The Interface Name \"%s\" is not a valid ZERN name. Please enter a "
                           "correct name. ",
                           record.name)};
  } else if (!taken.name_free(record.name)) {
    refusal = {format_text("%s - Interface Name Conflict", record.name),
               format_text("The Interface Name %s is already being used by another interface.  "
                           "Please choose another name. ",
                           record.name)};
  } else if (visa_present(context()) != 0 && !taken.visa_name_free(record.visaName)) {
    refusal = {format_text("%s - Interface Name Conflict", record.visaName),
               format_text("The VISA Interface Name %s is already being used by  another "
                           "interface.  Please choose another name. ",
                           record.visaName)};
    mend_control = kIdConfigVisaArrows;
  } else if (record.logicalUnit == kMissingLogicalUnit) {
    // What an entry without a logical unit reads as; stored, validation rejects it.
    refusal = {format_text("%s - Invalid Logical Unit Number", record.name),
               format_text("The Logical Unit Number %d stands for a missing logical unit and "
                           "cannot be stored.  Please choose another Logical Unit Number. ",
                           static_cast<int>(record.logicalUnit))};
    mend_control = kIdConfigLogicalUnitArrows;
  } else if (!taken.unit_free(record.logicalUnit)) {
    refusal = {format_text("%s - Logical Unit Number Conflict", record.name),
               format_text("The Logical Unit Number %d is already being used by another "
                           "interface.  Please choose another name. ",
                           static_cast<int>(record.logicalUnit))};
    mend_control = kIdConfigLogicalUnitArrows;
  } else if (record.busAddress < kBusAddressMin || record.busAddress > kBusAddressMax) {
    refusal = {format_text("%s - Invalid Bus Address", record.name),
               format_text("The Bus Address must be between %d and %d.  Please choose another "
                           "Bus Address ",
                           static_cast<int>(kBusAddressMin), static_cast<int>(kBusAddressMax))};
    mend_control = kIdConfigBusAddressArrows;
  } else {
    return true;
  }
  refuse(refusal, mend_control);
  return false;
}

// The utility library gave no new entry: without this box OK would seem to do nothing.
void CConfigDialog::refuse_not_stored(const InterfaceRecord& record) {
  const Message refusal{format_text("%s - Interface Not Stored", record.name),
                        format_text("The Interface %s could not be stored in the configuration "
                                    "store.  Nothing was changed. ",
                                    record.name)};
  show_message(view(), refusal);
}

// The board cannot be changed here: the box says which entry holds it, the input stays for
// the user to cancel, or to commit once that entry is removed.
void CConfigDialog::refuse_board_held(const InterfaceRecord& record, const std::string& holder) {
  char holder_name[kNameTextSize];
  read_entry_text(context(), holder.c_str(), kNameValue, holder_name, sizeof holder_name);
  const Message refusal{
      format_text("%s - BoardNumber %d already configured", record.name,
                  static_cast<int>(record.boardNumber)),
      format_text("The interface %s is configured for BoardNumber %d, which the interface %s "
                  "already uses.  Only 1 configuration entry can exist for each interface.  "
                  "Please remove one of the two interface entries to correct the problem. ",
                  record.name, static_cast<int>(record.boardNumber), holder_name)};
  refuse(refusal, kIdCancel);
}

// The read-only fields are mended with their arrows, so those take the focus; the name
// field takes it with its text selected, ready to be typed over.
void CConfigDialog::refuse(const Message& refusal, int mend_control) {
  show_message(view(), refusal);
  view().focus(mend_control);
}

}  // namespace brisel
