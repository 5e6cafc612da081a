// A list box control of an open dialog, attached by data exchange.
#pragma once

#include "platform/dialog_view.h"

namespace brisel {

class CListBox {
 public:
  void attach(DialogView& view, int id) {
    view_ = &view;
    id_ = id;
  }

  // The index at which the text landed, or kLbErr / kLbErrSpace.
  int AddString(const char* text) { return view_->list_add_string(id_, text); }
  int GetCurSel() { return view_->list_selection(id_); }
  void SetCurSel(int index) { view_->list_set_selection(id_, index); }

 private:
  DialogView* view_ = nullptr;
  int id_ = 0;
};

}  // namespace brisel
