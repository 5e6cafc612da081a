#include "dialogs/board_select_dialog.h"

#include <iterator>
#include <string>

#include "boards/board_inventory.h"
#include "contract/host_contract.h"
#include "contract/message.h"
#include "contract/module_context.h"
#include "dialogs/data_exchange.h"
#include "dialogs/dialog_ids.h"
#include "platform/user.h"

namespace brisel {

namespace {

constexpr MessageMapEntry kBoardSelectMessageMap[] = {
    on_command<CBoardSelectDialog, &CBoardSelectDialog::OnHelp>(kIdSelectHelp, kBnClicked),
    on_command<CBoardSelectDialog, &CBoardSelectDialog::OnListErrSpace>(kIdSelectBoardList,
                                                                        kLbnErrSpace),
    on_command<CBoardSelectDialog, &CBoardSelectDialog::OnListSelChange>(kIdSelectBoardList,
                                                                         kLbnSelChange),
    on_command<CBoardSelectDialog, &CBoardSelectDialog::OnListDblClk>(kIdSelectBoardList,
                                                                      kLbnDblClk),
};

}  // namespace

CBoardSelectDialog::CBoardSelectDialog(ModuleContext& context, WindowHandle parent)
    : CDialog(context, kBoardSelectTemplate, parent) {}

CBoardSelectDialog::~CBoardSelectDialog() = default;

MessageMap CBoardSelectDialog::GetMessageMap() const {
  return MessageMap{kBoardSelectMessageMap, static_cast<int>(std::size(kBoardSelectMessageMap))};
}

void CBoardSelectDialog::DoDataExchange(DataExchange& exchange) {
  DDX_Control(exchange, kIdSelectBoardList, m_boardList);
  DDX_LBString(exchange, kIdSelectBoardList, m_selection);
}

int CBoardSelectDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  enumerate_unconfigured_boards(context(), &CBoardSelectDialog::AddBoardToList, this);

  const std::string explanation = format_text(
      "The list box below identifies all %s interfaces that have not been "
      "configured.  Select the %s interface you want to configure from the list.",
      kInterfaceDescription, kInterfaceDescription);
  view().set_text(kIdSelectExplanation, explanation.c_str());
  return 1;
}

int CBoardSelectDialog::AddBoardToList(ModuleContext&, const char* name, void* dialog) {
  auto* target = static_cast<CBoardSelectDialog*>(dialog);
  if (target == nullptr) return 0;
  // The list sorts; whatever lands first is selected, so the first board in sorted order
  // ends up selected and in m_selection. A refused name (kLbErr, kLbErrSpace) is skipped.
  if (target->m_boardList.AddString(name) == 0) {
    target->m_boardList.SetCurSel(0);
    target->UpdateData(true);
  }
  return 1;
}

void CBoardSelectDialog::OnOK() {
  // With no line selected the exchange is skipped and m_selection keeps what it held.
  if (m_boardList.GetCurSel() != kLbErr) UpdateData(true);
  CDialog::OnOK();
}

void CBoardSelectDialog::OnCancel() {
  // The opening may already have stored the preselected board here.
  m_selection.clear();
  CDialog::OnCancel();
}

void CBoardSelectDialog::OnHelp() {
  const Message help{format_text("%s Help", kInterfaceDescription),
                     format_text("The %s interface provides Quorra support for\nNational "
                                 "Instruments GPIB cards.\n\n",
                                 kInterfaceDescription)};
  show_message(context().platform.user, help, kBoxTaskModal);
}

void CBoardSelectDialog::OnListErrSpace() {}

void CBoardSelectDialog::OnListSelChange() {
  UpdateData(true);
}

// A double-click chooses the board it selected, as OK does; with nothing selected it
// chooses nothing.
void CBoardSelectDialog::OnListDblClk() {
  if (m_boardList.GetCurSel() == kLbErr) return;
  // OnOK reads the list itself, so no exchange is needed first.
  OnOK();
}

}  // namespace brisel
