/*
 * Runs a modal dialog and turns the view's events into calls of virtual methods. DoModal passes
 * this object to run_modal; on_init_dialog stores the view, which data exchange and EndDialog
 * need. Commands and scrolls are looked up in the derived class's message map, and unmapped clicks
 * on OK and Cancel fall back to OnOK and OnCancel.
 */
#include "dialogs/dialog.h"

#include "contract/module_context.h"
#include "dialogs/data_exchange.h"

namespace brisel {

CDialog::CDialog(ModuleContext& context, int template_id, WindowHandle parent)
    : context_(context), template_id_(template_id), parent_(parent) {}

CDialog::~CDialog() = default;

int CDialog::DoModal() {
  int result =
      context_.platform.dialogs.run_modal(template_id_, parent_, context_.dialog_colours, *this);
  // Later calls of UpdateData and EndDialog then find no view and do nothing.
  view_ = nullptr;
  return result;
}

bool CDialog::UpdateData(bool save_and_validate) {
  if (view_ == nullptr) return false;
  DataExchange exchange(*view_, save_and_validate);
  DoDataExchange(exchange);
  failed_control_ = exchange.failed_control();
  return !exchange.failed();
}

void CDialog::UpdateDataUnchecked() {
  if (view_ == nullptr) return;
  DataExchange exchange(*view_, true, false);
  // failed_control_ keeps the result of the last UpdateData.
  DoDataExchange(exchange);
}

void CDialog::EndDialog(int result) {
  if (view_ != nullptr) view_->end_dialog(result);
}

void CDialog::DoDataExchange(DataExchange&) {}

int CDialog::OnInitDialog() {
  UpdateData(false);
  return 1;
}

void CDialog::OnOK() {
  // Reads the controls again even if a derived handler just did, so member changes not shown in a
  // control are overwritten.
  if (!UpdateData(true)) return;  // the failed step has put the focus on its control
  EndDialog(kIdOk);
}

void CDialog::OnCancel() {
  EndDialog(kIdCancel);
}

int CDialog::on_init_dialog(DialogView& view) {
  view_ = &view;
  return OnInitDialog();
}

void CDialog::on_shown() {
  if (view_ != nullptr) OnShown();
}

bool CDialog::on_command(int control, int notification) {
  MessageMap map = GetMessageMap();
  for (int index = 0; index < map.count; ++index) {
    const MessageMapEntry& entry = map.entries[index];
    // The first match wins, so an entry for a click on kIdOk replaces OnOK.
    if (entry.message == DialogMessage::kCommand && entry.control == control &&
        entry.notification == notification) {
      entry.handler(*this, notification, control);
      return true;
    }
  }
  if (notification != kBnClicked) return false;
  if (control == kIdOk) {
    OnOK();
    return true;
  }
  if (control == kIdCancel) {
    OnCancel();
    return true;
  }
  return false;
}

bool CDialog::on_vscroll(int code, int bar) {
  MessageMap map = GetMessageMap();
  for (int index = 0; index < map.count; ++index) {
    const MessageMapEntry& entry = map.entries[index];
    // A kAnyControl entry hides the scroll entries after it.
    if (entry.message == DialogMessage::kVScroll &&
        (entry.control == kAnyControl || entry.control == bar)) {
      entry.handler(*this, code, bar);
      return true;
    }
  }
  return false;
}

}  // namespace brisel
