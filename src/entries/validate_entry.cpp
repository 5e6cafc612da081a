// Validation of an entry found in the configuration store: the checks run in a fixed order
// and the first problem found is shown to the user in one warning box.
#include <string>

#include "boards/board_inventory.h"
#include "contract/entry_naming.h"
#include "contract/host_contract.h"
#include "contract/message.h"
#include "contract/module_context.h"
#include "contract/utility_view.h"
#include "entries/entry_defaults.h"
#include "entries/entry_operations.h"
#include "entries/entry_schema.h"
#include "entries/entry_store.h"
#include "entries/numbered_name.h"
#include "entries/remembered_entries.h"
#include "entries/taken_values.h"
#include "settings/install_settings.h"

namespace brisel {

namespace {

enum : int {
  kDriverValueTextSize = 256,
};

void warn(ModuleContext& context, const Message& warning) {
  show_message(context.platform.user, warning, kBoxTaskModalWarning);
}

// The board a stored BoardNumber names as validation reads it; kNoBoardNamed when there is
// none to read.
int32_t board_named(ModuleContext& context, const char* key) {
  int32_t board_number = 0;
  const BoardNumberReading reading = read_board_number(context, key, &board_number);
  const bool named =
      reading == BoardNumberReading::kNumber || reading == BoardNumberReading::kNoDigits;
  return named ? board_number : kNoBoardNamed;
}

// After the warning: the entry is reported rejected and nothing of it is reserved. It stays
// known as rejected, so that deleting it frees nothing, whatever the host asks; the board it
// names is offered to no other entry while it is stored.
int reject(ModuleContext& context, const char* key) {
  remember_rejected_entry(context, key, board_named(context, key));
  utility(context).set_entry_state(key, kDriverName, 0);
  return 0;
}

int reject_with(ModuleContext& context, const char* key, const Message& warning) {
  warn(context, warning);
  return reject(context, key);
}

// A driver value that must be present is missing.
int reject_missing(ModuleContext& context, const char* key, const char* name, const char* value) {
  const Message warning{
      format_text("Missing %s Entry", value),
      format_text("The '%s' interface entry is invalid.  The '%s' entry in the registry is "
                  "missing.  Delete this interface and re-add it.  ",
                  name, value)};
  return reject_with(context, key, warning);
}

Message name_conflict_warning(const char* name) {
  return Message{
      format_text("%s - Name Conflict", name),
      format_text("The interface name %s is already being used by another interface.  Please "
                  "edit or remove an interface entry to correct the problem. ",
                  name)};
}

// Fills a missing VISA name with the lowest free VISA name and a missing type with the VISA
// interface type. False, with the conflict's warning, when the stored VISA name is in use.
bool check_visa_values(ModuleContext& context, const char* key, Message& conflict) {
  const UtilityView store = utility(context);
  char visa_name[kVisaNameTextSize];
  read_entry_text(context, key, kVisaNameValue, visa_name, sizeof visa_name);
  if (visa_name[0] == '\0') {
    const TakenValues taken(context, key);
    for (int number = 0;; ++number) {
      format_numbered_name(visa_name, sizeof visa_name, kVisaPrefix, number);
      if (taken.visa_name_free(visa_name)) break;
    }
    store.set_entry_string(key, kVisaNameValue, visa_name);
  }
  if (store.visa_name_is_available(visa_name) == 0) {
    conflict = name_conflict_warning(visa_name);
    return false;
  }

  char visa_type[kVisaIntfTypeReadSize];
  read_entry_text(context, key, kVisaIntfTypeValue, visa_type, sizeof visa_type);
  if (visa_type[0] == '\0') store.set_entry_string(key, kVisaIntfTypeValue, kVisaInterfaceType);
  store.sync_visa_entry(0, key);
  return true;
}

}  // namespace

void report_invalid_entry(ModuleContext& context, const char* name) {
  const Message warning{
      format_text("%s - Invalid Entry", name),
      format_text("An invalid interface configuration entry was found in the registry for %s.  "
                  "Please edit or remove this entry to correct the problem. ",
                  name)};
  warn(context, warning);
}

int valid_existing_interface_entry(ModuleContext& context, const char* key) {
  const UtilityView store = utility(context);
  // An entry accepted (or created) before already holds its names, unit and board; checked
  // again it would conflict with itself.
  if (entry_remembered(context, key)) {
    store.set_entry_state(key, kDriverName, 1);
    return 1;
  }

  detected_board_count(context);

  char name[kNameTextSize];
  read_entry_text(context, key, kNameValue, name, sizeof name);
  if (name[0] == '\0') {
    const Message warning{"Invalid Interface Entry",
                          "No interface name was specified in an interface entry contained in "
                          "the registry. "};
    return reject_with(context, key, warning);
  }

  if (store.name_is_valid(name) == 0) {
    const Message warning{
        format_text("%s - Invalid ZERN Name", name),
        format_text("The interface name \"%s\" is not a valid ZERN name. Please edit or remove "
                    "the interface entry to correct the problem. ",
                    name)};
    return reject_with(context, key, warning);
  }

  if (store.name_is_available(name) == 0) {
    return reject_with(context, key, name_conflict_warning(name));
  }

  if (visa_present(context) == 1) {
    Message conflict;
    if (!check_visa_values(context, key, conflict)) return reject_with(context, key, conflict);
  }

  const int logical_unit = store.get_entry_int(key, kLogicalUnitValue, kMissingLogicalUnit);
  if (logical_unit == kMissingLogicalUnit) {
    report_invalid_entry(context, name);
    return reject(context, key);
  }

  if (store.lu_is_available(logical_unit) == 0) {
    const Message warning{
        format_text("%s - Logical Unit Number Conflict", name),
        format_text("An invalid logical unit number is specified for %s. The logical unit "
                    "number %ld is already being used by another interface.  Please edit or "
                    "remove an interface entry to correct the problem.",
                    name, static_cast<long>(logical_unit))};
    return reject_with(context, key, warning);
  }

  // Only presence is tested here; the contents are neither parsed nor range-tested. The
  // board number is read whole, as the dialog and delete read it: a text without digits
  // counts as board 0, one too long to read whole makes the entry invalid.
  char text[kDriverValueTextSize];
  for (const EntryValue& value : kEntryValues) {
    const bool checked_here =
        value.presence == Presence::kRequired && value.kind != ValueKind::kBoardNumber;
    if (!checked_here) continue;
    read_entry_text(context, key, value.name, text, sizeof text);
    if (text[0] == '\0') return reject_missing(context, key, name, value.name);
  }
  int32_t board_number = 0;
  const BoardNumberReading board_reading = read_board_number(context, key, &board_number);
  if (board_reading == BoardNumberReading::kMissing) {
    return reject_missing(context, key, name, kBoardNumberValue);
  }
  if (board_reading == BoardNumberReading::kTooLong) {
    report_invalid_entry(context, name);
    return reject(context, key);
  }

  int row = 0;
  if (find_board_row(context, board_number, &row) == 0) {
    const Message warning{
        format_text("%s - BoardNumber %d not found", name, board_number),
        format_text("The interface %s with BoardNumber %d is no longer present. Please edit or "
                    "remove an interface entry to correct the problem.",
                    name, board_number)};
    return reject_with(context, key, warning);
  }

  // One board, one entry: the first entry accepted for a board keeps it.
  const std::string holder = board_holder(context, board_number, key);
  if (!holder.empty()) {
    char holder_name[kNameTextSize];
    read_entry_text(context, holder.c_str(), kNameValue, holder_name, sizeof holder_name);
    const Message warning{
        format_text("%s - BoardNumber %d already configured", name, board_number),
        format_text("The interface %s is configured for BoardNumber %d, which the interface %s "
                    "already uses.  Only 1 configuration entry can exist for each interface.  "
                    "Please remove one of the two interface entries to correct the problem. ",
                    name, board_number, holder_name)};
    return reject_with(context, key, warning);
  }

  context.boards.table.rows[row].configured = 1;
  remember_entry(context, key, board_number);
  reserve_entry_names(context, key);
  store.set_entry_state(key, kDriverName, 1);
  store_export_flags(context, key);
  return 1;
}

}  // namespace brisel
