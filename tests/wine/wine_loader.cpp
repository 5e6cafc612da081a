// wine_loader.exe: loads brisel32.dll as the host does and reports what happened, for tests
// of what ends the whole process.
//
//   wine_loader.exe [--hklm <key under HKCU>] [--dll <path>] [--refuse-confined-search]
//                   [--report-frees] [--exit-loaded]
//
// (the options are described with run_loader in support/child_process.h)
// Every message box is answered and written to standard output as one line (see
// child_process.h); then "loaded" (exit code 0) or "refused" (exit code 2). A fatal error of
// the module ends the process from inside the load with the module's own exit code.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "support/api_patch.h"
#include "support/child_process.h"
#include "support/message_box_answerer.h"
#include "support/plugin_loader.h"
#include "support/scratch_registry.h"

int main(int argc, char** argv) {
  std::string scratch_key;
  std::string plugin_path;
  bool refuse_confined_search = false;
  bool report_frees = false;
  bool exit_loaded = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--hklm") == 0 && i + 1 < argc) {
      scratch_key = argv[++i];
    } else if (std::strcmp(argv[i], "--dll") == 0 && i + 1 < argc) {
      plugin_path = argv[++i];
    } else if (std::strcmp(argv[i], "--refuse-confined-search") == 0) {
      refuse_confined_search = true;
    } else if (std::strcmp(argv[i], "--report-frees") == 0) {
      report_frees = true;
    } else if (std::strcmp(argv[i], "--exit-loaded") == 0) {
      exit_loaded = true;
    } else {
      std::fprintf(stderr,
                   "usage: wine_loader.exe [--hklm <key under HKCU>] [--dll <path>]"
                   " [--refuse-confined-search] [--report-frees] [--exit-loaded]\n");
      return static_cast<int>(brisel_wine::kLoaderUsage);
    }
  }
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  if ((refuse_confined_search && !brisel_wine::refuse_confined_library_search()) ||
      (report_frees && !brisel_wine::report_library_frees())) {
    std::fprintf(stderr, "wine_loader: cannot replace the library functions\n");
    return static_cast<int>(brisel_wine::kLoaderUsage);
  }
  if (!scratch_key.empty() && !brisel_wine::redirect_hklm_to(scratch_key)) {
    std::fprintf(stderr, "wine_loader: cannot redirect HKLM to HKCU\\%s\n", scratch_key.c_str());
    return static_cast<int>(brisel_wine::kLoaderUsage);
  }

  brisel_wine::MessageBoxAnswerer answerer;
  answerer.on_box([](const brisel_wine::SeenBox& box) {
    std::printf("box\t%s\t%s\n", brisel_wine::escape_field(box.caption).c_str(),
                brisel_wine::escape_field(box.text).c_str());
    std::fflush(stdout);
  });

  brisel_wine::LoadedPlugin plugin(plugin_path);
  if (!plugin.loaded()) {
    std::printf("refused\n");
    return static_cast<int>(brisel_wine::kLoaderRefused);
  }
  std::printf("loaded\n");
  if (exit_loaded) ExitProcess(brisel_wine::kLoaderLoaded);  // no FreeLibrary of the module
  plugin.unload();
  return static_cast<int>(brisel_wine::kLoaderLoaded);
}
