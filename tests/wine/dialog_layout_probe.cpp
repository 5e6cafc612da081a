// dialog_layout_probe.exe: loads the module as the host does, opens the configuration dialog
// for a new entry and reports how the system-controller check box and the arrow pairs' focus
// frame come out at the DPI this process runs at (Wine reads it at process start, so each DPI
// needs a process of its own).
//
//   dialog_layout_probe.exe --hklm <key>
//
// Output, one "name<TAB>value..." line each: "dpi N"; "units W H", the dialog's base units;
// "box W H", the check box's client size; "mark N", the system's check mark size; "content
// N", the width the box and its words need (the mark, a gap of a quarter of the base width,
// the text); "focus 1" when the box painted with the focus differs from the box without it;
// then "cue-name", "cue-tab" and "cue-refused", each followed by 1 or 0 for each arrow pair
// (VISA name, logical unit, bus address) as a focus frame shows around it or not: with the
// focus in the name field, after Tab, and after OK refused a bus address of 31; then "done",
// or "problem <what>".
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/dialog_user.h"
#include "support/focus_cue.h"
#include "support/message_box_answerer.h"
#include "support/plugin_loader.h"
#include "support/scratch_registry.h"

namespace {

// The binary interface's own numbers: the table's slot for add.
constexpr int kDialogAddSlot = 6;
constexpr int kName = 131;
constexpr int kSystemController = 1011;
constexpr int kConfigOk = 137;
constexpr int kBusAddress = 1009;

using DialogAdd = void(__cdecl*)(HWND, int);

void measure(HWND dialog) {
  HWND box = GetDlgItem(dialog, kSystemController);
  if (box == nullptr) {
    std::printf("problem\tno control 1011\n");
    return;
  }
  HDC device = GetDC(box);
  std::printf("dpi\t%d\n", GetDeviceCaps(device, LOGPIXELSY));
  RECT units = {0, 0, 4, 8};
  MapDialogRect(dialog, &units);
  std::printf("units\t%ld\t%ld\n", units.right, units.bottom);
  RECT client = {};
  GetClientRect(box, &client);
  std::printf("box\t%ld\t%ld\n", client.right, client.bottom);
  const int mark = GetSystemMetrics(SM_CYMENUCHECK);
  std::printf("mark\t%d\n", mark);
  const std::string text = brisel_wine::window_text_of(box);
  HGDIOBJ old = SelectObject(device, reinterpret_cast<HFONT>(SendMessageA(box, WM_GETFONT, 0, 0)));
  SIZE extent = {};
  GetTextExtentPoint32A(device, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(device, old);
  ReleaseDC(box, device);
  std::printf("content\t%ld\n", mark + units.right / 4 + extent.cx);

  SendMessageA(dialog, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
  brisel_wine::activate(dialog);
  SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, kName)), TRUE);
  const std::vector<DWORD> unfocused = brisel_wine::painted_pixels(box);
  SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(box), TRUE);
  const bool focused = GetFocus() == box;
  std::printf("focus\t%d\n", focused && brisel_wine::painted_pixels(box) != unfocused ? 1 : 0);
}

void report_cues(HWND dialog, const char* state) {
  const int pairs[][2] = {{135, 136}, {132, 133}, {kBusAddress, 1010}};
  std::printf("cue-%s", state);
  for (const auto& pair : pairs) {
    std::printf("\t%d", brisel_wine::framed(dialog, pair[0], pair[1], RGB(0, 0, 0)) ? 1 : 0);
  }
  std::printf("\n");
}

// The arrow pairs' focus frame, with the focus cues shown as after a key press.
void measure_cues(HWND dialog) {
  SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, kName)), TRUE);
  report_cues(dialog, "name");
  brisel_wine::press_key(dialog, VK_TAB);
  report_cues(dialog, "tab");
  // What an entry without a bus address shows, which OK refuses.
  SetDlgItemTextA(dialog, kBusAddress, "31");
  brisel_wine::click(dialog, kConfigOk);
  brisel_wine::activate(dialog);
  report_cues(dialog, "refused");
}

}  // namespace

int main(int argc, char** argv) {
  std::string scratch_key;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--hklm") == 0) scratch_key = argv[i + 1];
  }
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (scratch_key.empty() || !brisel_wine::redirect_hklm_to(scratch_key)) {
    std::fprintf(stderr, "usage: dialog_layout_probe.exe --hklm <key>\n");
    return 3;
  }
  brisel_wine::MessageBoxAnswerer answerer;
  brisel_wine::LoadedPlugin plugin;
  if (!plugin.loaded()) {
    std::printf("problem\tthe module refused to load\n");
    return 2;
  }
  brisel_wine::DialogUser user;
  user.then(brisel_wine::kConfigDialogCaption, [](HWND dialog) {
    measure(dialog);
    measure_cues(dialog);
    brisel_wine::click(dialog, IDCANCEL);
  });
  plugin.slot<DialogAdd>(kDialogAddSlot)(nullptr, 0);
  if (!user.finished()) {
    std::printf("problem\t%s\n", user.report().c_str());
    return 1;
  }
  std::printf("done\n");
  return 0;
}
