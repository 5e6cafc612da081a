// Answers the message boxes that this thread shows while the answerer lives: records each
// box's caption and text and presses its OK (or default) button, so a test can assert what
// the user saw without anyone at the screen.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace brisel_wine {

struct SeenBox {
  std::string caption;
  std::string text;
  HWND owner = nullptr;  // the window that owns the box, null for none
  bool icon = false;     // the box shows an icon
};

class MessageBoxAnswerer {
 public:
  // Installs a CBT hook on the calling thread. Dialogs of the module itself (created on the
  // module's instance) are left to the test; every other dialog-class window is answered.
  MessageBoxAnswerer();
  ~MessageBoxAnswerer();
  MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
  MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;

  bool ok() const { return hook_ != nullptr; }
  const std::vector<SeenBox>& boxes() const { return boxes_; }
  void clear() { boxes_.clear(); }

  // Called for each box as it is answered (before it closes).
  void on_box(std::function<void(const SeenBox&)> listener) { listener_ = std::move(listener); }

 private:
  static LRESULT CALLBACK hook_procedure(int code, WPARAM wparam, LPARAM lparam);
  static void CALLBACK answer_procedure(HWND box, UINT, UINT_PTR timer, DWORD);
  void answer(HWND box);

  HHOOK hook_ = nullptr;
  MessageBoxAnswerer* outer_ = nullptr;
  std::vector<SeenBox> boxes_;
  std::function<void(const SeenBox&)> listener_;
};

// The caption and the text of a message box window.
SeenBox read_box(HWND box);

}  // namespace brisel_wine
