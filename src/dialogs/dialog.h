// The module's dialog framework: a modal dialog over the dialog seam, with data exchange
// between members and controls and a message map from (message, control, notification)
// to handlers.
#pragma once

#include "contract/binary_interface.h"
#include "platform/dialog_view.h"

namespace brisel {

struct ModuleContext;
class CDialog;
class DataExchange;

enum class DialogMessage { kCommand, kVScroll };

// A handler gets the notification or scroll code and the control that sent it.
using DialogHandler = void (*)(CDialog& dialog, int code, int control);

enum : int { kAnyControl = -0x7FFFFFFF };

struct MessageMapEntry {
  DialogMessage message;
  int control;       // kAnyControl: every control (scroll bars)
  int notification;  // WM_COMMAND notification code; unused for WM_VSCROLL
  DialogHandler handler;
};

struct MessageMap {
  const MessageMapEntry* entries;
  int count;
};

template <typename Dialog, void (Dialog::*Handler)()>
void call_command_handler(CDialog& dialog, int, int) {
  (static_cast<Dialog&>(dialog).*Handler)();
}

template <typename Dialog, void (Dialog::*Handler)(int, int)>
void call_scroll_handler(CDialog& dialog, int code, int bar) {
  (static_cast<Dialog&>(dialog).*Handler)(code, bar);
}

// WM_COMMAND with this notification from this control.
template <typename Dialog, void (Dialog::*Handler)()>
constexpr MessageMapEntry on_command(int control, int notification) {
  return MessageMapEntry{DialogMessage::kCommand, control, notification,
                         &call_command_handler<Dialog, Handler>};
}

// WM_VSCROLL from any scroll bar: the handler gets the scroll code and the bar's id.
template <typename Dialog, void (Dialog::*Handler)(int, int)>
constexpr MessageMapEntry on_vscroll() {
  return MessageMapEntry{DialogMessage::kVScroll, kAnyControl, 0,
                         &call_scroll_handler<Dialog, Handler>};
}

class CDialog : public DialogClient {
 public:
  CDialog(ModuleContext& context, int template_id, WindowHandle parent);
  ~CDialog() override;
  CDialog(const CDialog&) = delete;
  CDialog& operator=(const CDialog&) = delete;

  // Runs the dialog modally: the code it ended with, or kDialogFailed.
  int DoModal();

  // Exchanges every member with its control: true takes the values from the controls and
  // validates them, false loads the controls. False when a validation failed (its prompt
  // was shown) or the dialog is not open.
  bool UpdateData(bool save_and_validate = true);
  // Takes the values from the controls without validating them: no prompt, and a member
  // whose control holds no valid value keeps its value.
  void UpdateDataUnchecked();
  // The control whose validation failed in the last UpdateData; 0 when none did.
  int failed_control() const { return failed_control_; }

  void EndDialog(int result);

  bool is_open() const { return view_ != nullptr; }
  // The open dialog's controls; only while the dialog is open.
  DialogView& view() { return *view_; }
  ModuleContext& context() { return context_; }

 protected:
  virtual void DoDataExchange(DataExchange& exchange);
  virtual MessageMap GetMessageMap() const { return MessageMap{nullptr, 0}; }

  // Loads the controls; answers nonzero so that the focus goes to the first tab stop.
  virtual int OnInitDialog();
  // Once the dialog first is on screen.
  virtual void OnShown() {}
  // Takes and validates the values, then ends with kIdOk; stays open when a validation
  // failed.
  virtual void OnOK();
  virtual void OnCancel();

 private:
  int on_init_dialog(DialogView& view) override;
  void on_shown() override;
  bool on_command(int control, int notification) override;
  bool on_vscroll(int code, int bar) override;

  ModuleContext& context_;
  int template_id_;
  WindowHandle parent_;
  DialogView* view_ = nullptr;
  int failed_control_ = 0;
};

}  // namespace brisel
