// The board selection dialog (template 109): lists the present NI GPIB boards that have no
// entry yet, preselects the first, and hands back the chosen name.
#pragma once

#include <string>

#include "dialogs/dialog.h"
#include "dialogs/list_box.h"

namespace brisel {

class CBoardSelectDialog : public CDialog {
 public:
  CBoardSelectDialog(ModuleContext& context, WindowHandle parent);
  ~CBoardSelectDialog() override;

  CListBox m_boardList;
  std::string m_selection;  // empty at construction and after Cancel

  // The callback of the board enumeration: adds the name to the list of the dialog being
  // filled, the user pointer. Answers 0 without a dialog.
  static int AddBoardToList(ModuleContext& context, const char* name, void* dialog);

  void OnHelp();
  void OnListErrSpace();
  void OnListSelChange();
  void OnListDblClk();

 protected:
  MessageMap GetMessageMap() const override;
  void DoDataExchange(DataExchange& exchange) override;
  int OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
};

}  // namespace brisel
