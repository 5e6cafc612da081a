// dialog_cycle_probe.exe: loads the module as the host does and runs its add operation many
// times, each time taking the first board in the board selection and cancelling the
// configuration dialog, and reports the process's GDI objects after the first few adds and
// after all of them, and how many of the system's COM libraries the module's load maps (the
// probe itself imports none of them).
//
//   dialog_cycle_probe.exe --hklm <key> [--warm-up <n>] [--adds <n>]
//
// Output, tab-separated: "loaded <libraries>" once the module is loaded, "warm <objects>",
// "end <objects>", then "done <adds>" when every
// dialog came and went as scripted, or "problem <what>" when not. A program of its own so
// that its windows can be unmanaged (the test sets that for this program alone): without a
// window manager, hiding a managed window waits two seconds for the manager under Wine.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/dialog_user.h"
#include "support/message_box_answerer.h"
#include "support/plugin_loader.h"
#include "support/process_resources.h"
#include "support/recorded_callbacks.h"
#include "support/scratch_registry.h"

namespace {

// The binary interface's own numbers: the table's slots for the callbacks and for add.
constexpr int kRegisterCallbacksSlot = 5;
constexpr int kDialogAddSlot = 6;

using RegisterCallbacks = void(__cdecl*)(HostCallbacks*);
using DialogAdd = void(__cdecl*)(HWND, int);

// The libraries that only the configuration dialog's arrows need.
int com_libraries_mapped() {
  int mapped = 0;
  for (const wchar_t* name : {L"ole32.dll", L"oleacc.dll", L"oleaut32.dll"}) {
    if (GetModuleHandleW(name) != nullptr) ++mapped;
  }
  return mapped;
}

// Both dialogs open and close once per add; nothing is stored.
bool add_and_cancel(const brisel_wine::LoadedPlugin& plugin, HWND host, int times) {
  brisel_wine::DialogUser user;
  if (!user.ok()) return false;
  bool clicked = true;
  for (int i = 0; i < times; ++i) {
    user.then(brisel_wine::kBoardSelectCaption,
              [&clicked](HWND dialog) { clicked = brisel_wine::click(dialog, IDOK) && clicked; });
    user.then(brisel_wine::kConfigDialogCaption, [&clicked](HWND dialog) {
      clicked = brisel_wine::click(dialog, IDCANCEL) && clicked;
    });
  }
  for (int i = 0; i < times; ++i) plugin.slot<DialogAdd>(kDialogAddSlot)(host, 0);
  if (!user.finished() || !clicked) {
    std::printf("problem\t%s\n", user.report().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string scratch_key;
  int warm_up = 5;
  int adds = 200;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--hklm") == 0) {
      scratch_key = argv[i + 1];
    } else if (std::strcmp(argv[i], "--warm-up") == 0) {
      warm_up = std::atoi(argv[i + 1]);
    } else if (std::strcmp(argv[i], "--adds") == 0) {
      adds = std::atoi(argv[i + 1]);
    }
  }
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (scratch_key.empty() || !brisel_wine::redirect_hklm_to(scratch_key) || adds <= 0) {
    std::fprintf(stderr,
                 "usage: dialog_cycle_probe.exe --hklm <key> [--warm-up <n>] [--adds <n>]\n");
    return 3;
  }
  brisel_wine::MessageBoxAnswerer answerer;
  brisel_wine::RecordedCallbacks callbacks;
  brisel_wine::HostWindow host;
  brisel_wine::LoadedPlugin plugin;
  if (!plugin.loaded()) {
    std::printf("problem\tthe module refused to load\n");
    return 2;
  }
  plugin.slot<RegisterCallbacks>(kRegisterCallbacksSlot)(callbacks.record());
  std::printf("loaded\t%d\n", com_libraries_mapped());

  if (!add_and_cancel(plugin, host.get(), warm_up)) return 1;
  std::printf("warm\t%lld\n", brisel_wine::gdi_object_count());
  if (!add_and_cancel(plugin, host.get(), adds)) return 1;
  std::printf("end\t%lld\n", brisel_wine::gdi_object_count());
  if (!callbacks.added().empty() || !answerer.boxes().empty()) {
    std::printf("problem\ta line was added or a box shown\n");
    return 1;
  }
  std::printf("done\t%d\n", adds);
  return 0;
}
