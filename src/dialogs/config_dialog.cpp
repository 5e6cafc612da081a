#include "dialogs/config_dialog.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "contract/entry_naming.h"
#include "contract/message.h"
#include "contract/module_context.h"
#include "contract/utility_view.h"
#include "dialogs/data_exchange.h"
#include "dialogs/dialog_ids.h"
#include "entries/entry_defaults.h"
#include "entries/entry_store.h"
#include "entries/interface_record.h"
#include "entries/remembered_entries.h"
#include "platform/user.h"

namespace brisel {

namespace {

// Serves as a format string with one %s for the title, so a literal percent sign added here must
// be doubled.
constexpr char kHelpText[] =
    "The '%s' interface allows you to use ZERN and Corvane VISA\nwith an NI GPIB board.  Note "
    "that National Instruments GPIB software must\nfirst be installed and configured on your "
    "computer before you can access\nthe NI GPIB card.\n\nYou can configure the following "
    "information:\n\n - ZERN Interface Name: A unique symbolic name that ZERN uses to\n    "
    "identify this interface. It must be an alphanumeric string beginning\n    with a "
    "letter.\n\n - VISA Interface Name: A unique symbolic name that VISA uses to\n    identify "
    "this interface. It is of the form GPIBn, where 'n' is a number.\n\n - Logical Unit: A "
    "unique number that is used to identify this\n    interface. It is an integer in the range "
    "of 1-10000.\n\n - Bus Address: The address of this GPIB interface card. Be sure that\n    "
    "each device on a given bus has a unique GPIB address.\n\n - System Controller: Determines "
    "if this interface addresses listeners\n    and talkers on the GPIB. Only one device on a "
    "given bus can be\n    the System Controller.\n\n";

constexpr char kUnreadableText[] =
    "The settings of this interface cannot be read from the configuration store, so they "
    "cannot be changed here.  Press Cancel to close this window. ";
constexpr char kUnreadableCaption[] = "%s - Interface Cannot Be Read";

constexpr int kVisaRangeMax = 32767;

int32_t as_flag(int32_t value) {
  return value != 0 ? 1 : 0;
}

// The board control shows the board name of the number and gives back the number of the
// name it shows.
void DDX_BoardName(DataExchange& exchange, int id, int32_t& board_number) {
  if (exchange.failed()) return;
  exchange.prepare(id);
  if (exchange.saving()) {
    board_number = board_number_of(exchange.view().text(id));
  } else {
    char name[kBoardNameTextSize];
    format_board_name(name, sizeof name, board_number);
    exchange.view().set_text(id, name);
  }
}

constexpr MessageMapEntry kConfigMessageMap[] = {
    on_command<CConfigDialog, &CConfigDialog::OnCommit>(kIdConfigOk, kBnClicked),
    on_command<CConfigDialog, &CConfigDialog::OnHelp>(kIdConfigHelp, kBnClicked),
    on_command<CConfigDialog, &CConfigDialog::OnDefaults>(kIdConfigDefaults, kBnClicked),
    on_command<CConfigDialog, &CConfigDialog::OnNameChange>(kIdConfigName, kEnChange),
    on_vscroll<CConfigDialog, &CConfigDialog::OnVScroll>(),
    on_command<CConfigDialog, &CConfigDialog::OnEditVisaConfig>(kIdConfigEditVisa, kBnClicked),
};

}  // namespace

CConfigDialog::CConfigDialog(ModuleContext& context, WindowHandle parent, NewEntry entry)
    : CDialog(context, kConfigDialogTemplate, parent),
      m_existing(false),
      m_handle(nullptr),
      m_noRecord(false) {
  m_record.boardNumber = entry.boardNumber;
}

CConfigDialog::CConfigDialog(ModuleContext& context, WindowHandle parent, ExistingEntry entry)
    : CDialog(context, kConfigDialogTemplate, parent),
      m_existing(true),
      m_handle(entry.handle),
      m_noRecord(true) {}

CConfigDialog::~CConfigDialog() = default;

MessageMap CConfigDialog::GetMessageMap() const {
  return MessageMap{kConfigMessageMap, static_cast<int>(std::size(kConfigMessageMap))};
}

void CConfigDialog::DoDataExchange(DataExchange& exchange) {
  DDX_Text(exchange, kIdConfigName, m_record.name);
  DDV_MaxChars(exchange, m_record.name, kMaxNameLength);
  DDX_Text(exchange, kIdConfigLogicalUnit, m_record.logicalUnit);
  DDX_Check(exchange, kIdConfigSystemController, m_record.systemController);
  DDX_Text(exchange, kIdConfigBusAddress, m_record.busAddress);
  DDV_MinMaxInt(exchange, m_record.busAddress, kBusAddressMin, kBusAddressMax);
  DDX_Text(exchange, kIdConfigVisaName, m_record.visaName);
  if (!m_noRecord) DDX_BoardName(exchange, kIdConfigBoard, m_record.boardNumber);
}

int CConfigDialog::OnInitDialog() {
  // The arrows have no text of their own: each is named by its field's label.
  view().pair_arrows(kIdConfigVisaArrows, kIdConfigVisaName, "VISA Interface Name");
  view().pair_arrows(kIdConfigLogicalUnitArrows, kIdConfigLogicalUnit, "Logical Unit");
  view().pair_arrows(kIdConfigBusAddressArrows, kIdConfigBusAddress, "Bus Address");
  CDialog::OnInitDialog();
  if (m_existing) {
    open_existing_entry();
  } else {
    OnDefaults();
  }
  view().set_scroll_range(kIdConfigVisaArrows, 0, kVisaRangeMax, false);
  keep_visa_number_in_bar(false);
  view().show(kIdConfigBoard, kSwShowNormal);
  view().show(kIdConfigBoardLabel, kSwShowNormal);
  return 1;
}

void CConfigDialog::OnShown() {
  if (!m_noRecord) return;
  // Told once the dialog is on screen: the text names its Cancel button.
  show_message(view(), Message{format_text(kUnreadableCaption, kConfigTitle), kUnreadableText});
  view().focus(kIdCancel);
}

// Bar 136 shows the number of the VISA name as far as its range reaches; the arrows step
// from the name itself.
void CConfigDialog::keep_visa_number_in_bar(bool redraw) {
  view().set_scroll_position(kIdConfigVisaArrows, visa_name_number(m_record.visaName), redraw);
}

void CConfigDialog::open_existing_entry() {
  InterfaceRecord record = {};
  if (m_handle != nullptr) {
    if (utility(context()).visa_config_available(m_handle) != 0) {
      view().show(kIdConfigEditVisa, kSwShow);
    }
  }
  if (m_handle == nullptr ||
      read_entry_values(context(), entry_handle_key(m_handle), record) == 0) {
    // Without a complete record there is nothing to commit: OK and Defaults stay off, and
    // the user is told why once the dialog is shown. Nothing was released, so Cancel
    // reserves nothing.
    view().enable(kIdConfigOk, false);
    view().enable(kIdConfigDefaults, false);
    return;
  }
  m_noRecord = false;
  show_record(record);
  m_opened = record;
  // While the user edits them, the entry's own names and logical unit count as free.
  if (entry_handle_active(m_handle) != 0) {
    release_entry_names(context(), entry_handle_key(m_handle));
    m_namesReleased = true;
  } else if (!entry_remembered(context(), entry_handle_key(m_handle))) {
    m_openedInactive = true;
  }
}

void CConfigDialog::show_record(const InterfaceRecord& record) {
  m_record = record;
  m_record.systemController = as_flag(record.systemController);
  m_record.startWithRenTrue = as_flag(record.startWithRenTrue);
  UpdateData(false);
}

void CConfigDialog::OnDefaults() {
  if (m_noRecord) return;  // no board number to start from
  InterfaceRecord record = {};
  record.boardNumber = m_record.boardNumber;
  fill_default_record(context(), record, own_key());
  show_record(record);
  keep_visa_number_in_bar(true);
}

void CConfigDialog::OnNameChange() {
  bool has_name = view().line_length(kIdConfigName) != 0;
  view().enable(kIdConfigOk, has_name && !m_noRecord);
}

void CConfigDialog::OnHelp() {
  const Message help{format_text("'%s' Help", kConfigTitle), format_text(kHelpText, kConfigTitle)};
  show_message(context().platform.user, help, kBoxTaskModal);
}

void CConfigDialog::OnEditVisaConfig() {
  // Passes only the stored entry's handle; values typed here and not yet committed are not handed
  // over.
  utility(context()).edit_visa_config(view().window(), m_handle);
}

void CConfigDialog::OnCancel() {
  // Puts back exactly what the opening released, from the unchanged entry.
  if (m_namesReleased) {
    reserve_entry_names(context(), entry_handle_key(m_handle));
    m_namesReleased = false;
  }
  CDialog::OnCancel();
}

}  // namespace brisel
