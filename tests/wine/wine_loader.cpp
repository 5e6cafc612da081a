// wine_loader.exe: loads brisel32.dll as the host does and reports what happened, for tests
// of what ends the whole process.
//
//   wine_loader.exe [--hklm <key under HKCU>] [--dll <path>] [--refuse-confined-search]
//                   [--report-frees] [--exit-loaded] [--probe-loader]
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

namespace {

constexpr DWORD kProbeWaitMs = 2000;

// What another thread of the process can do at one moment: a thread already running makes a
// loader call (loads a system library), and a thread is started and runs a line of code.
// Each is waited for at most kProbeWaitMs; one "probe" line reports each.
struct LoaderProbe {
  HANDLE go = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE done = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE worker = nullptr;
  const char* library = "version.dll";

  static DWORD WINAPI loader_caller(void* parameter) {
    auto* probe = static_cast<LoaderProbe*>(parameter);
    for (;;) {
      WaitForSingleObject(probe->go, INFINITE);
      HMODULE module = LoadLibraryA(probe->library);
      if (module != nullptr) FreeLibrary(module);
      SetEvent(probe->done);
    }
  }
  static DWORD WINAPI started(void* parameter) {
    SetEvent(static_cast<HANDLE>(parameter));
    return 0;
  }

  LoaderProbe() { worker = CreateThread(nullptr, 0, loader_caller, this, 0, nullptr); }

  static void report(const char* where, const char* what, DWORD waited, bool finished) {
    if (finished) {
      std::printf("probe\t%s\t%s\tdone in %lu ms\n", where, what,
                  static_cast<unsigned long>(waited));
    } else {
      std::printf("probe\t%s\t%s\tstill waiting after %lu ms\n", where, what,
                  static_cast<unsigned long>(kProbeWaitMs));
    }
  }

  void run(const char* where) {
    DWORD start = GetTickCount();
    SetEvent(go);
    bool finished = WaitForSingleObject(done, kProbeWaitMs) == WAIT_OBJECT_0;
    report(where, "loader call on another thread", GetTickCount() - start, finished);

    HANDLE ran = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    start = GetTickCount();
    HANDLE thread = CreateThread(nullptr, 0, started, ran, 0, nullptr);
    finished = WaitForSingleObject(ran, kProbeWaitMs) == WAIT_OBJECT_0;
    report(where, "new thread", GetTickCount() - start, finished);
    if (thread != nullptr) CloseHandle(thread);
    // The handle stays: the new thread may set its event later.
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string scratch_key;
  std::string plugin_path;
  bool refuse_confined_search = false;
  bool report_frees = false;
  bool exit_loaded = false;
  bool probe_loader = false;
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
    } else if (std::strcmp(argv[i], "--probe-loader") == 0) {
      probe_loader = true;
    } else {
      std::fprintf(
          stderr,
          "usage: wine_loader.exe [--hklm <key under HKCU>] [--dll <path>]"
          " [--refuse-confined-search] [--report-frees] [--exit-loaded] [--probe-loader]\n");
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

  LoaderProbe* probe = nullptr;
  if (probe_loader) {
    probe = new LoaderProbe;  // lives as long as the process: its thread uses it
    probe->run("before the load");
  }
  brisel_wine::MessageBoxAnswerer answerer;
  answerer.on_box([probe](const brisel_wine::SeenBox& box) {
    std::printf("box\t%s\t%s\n", brisel_wine::escape_field(box.caption).c_str(),
                brisel_wine::escape_field(box.text).c_str());
    std::fflush(stdout);
    if (probe != nullptr) probe->run("while the box is up");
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
