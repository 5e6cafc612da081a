// load_cycle_probe.exe: loads and unloads one library many times in this one process, the
// way a host loads a plug-in per session, and reports what the process holds after the
// first few cycles and after all of them.
//
//   load_cycle_probe.exe --library <path> --call <export> [--hold <path>] [--hklm <key>]
//                        [--warm-up <n>] [--cycles <n>] [--leak]
//
// --call names what each cycle calls between load and unload: get_entry_points (the module's
// table, found by ordinal 10 as the host finds it), get_tarnex_entry_pts_ex (the utility
// library's table), EnumerateGpibInterfaces (the enumeration library's boards), or none.
// --hold loads a library once before the cycles and keeps it. --leak leaves one heap block,
// one handle and one TLS index behind per cycle: the probe's own check that it sees a leak.
//
// Output, tab-separated: "loads <accepted> <refused>", then "warm" and "end", each with the
// busy heap bytes, probed handles, lowest free TLS index and private bytes.
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/process_resources.h"
#include "support/scratch_registry.h"

namespace {

// The binary interface's own numbers.
constexpr WORD kGetEntryPointsOrdinal = 10;
constexpr int kEntryPointSlots = 9;
constexpr DWORD kUtilityTableSize = 172;
constexpr int kEnumerationBufferSize = 26804;

enum class Call { none, entry_points, utility_table, enumeration };

struct Options {
  std::string library;
  std::string hold;
  std::string hklm;
  Call call = Call::none;
  int warm_up = 20;
  int cycles = 2000;
  bool leak = false;
};

bool parse_call(const char* text, Call* call) {
  const struct {
    const char* name;
    Call call;
  } calls[] = {{"none", Call::none},
               {"get_entry_points", Call::entry_points},
               {"get_tarnex_entry_pts_ex", Call::utility_table},
               {"EnumerateGpibInterfaces", Call::enumeration}};
  for (const auto& known : calls) {
    if (std::strcmp(text, known.name) == 0) {
      *call = known.call;
      return true;
    }
  }
  return false;
}

bool parse(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    const char* name = argv[i];
    if (std::strcmp(name, "--leak") == 0) {
      options->leak = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    if (std::strcmp(name, "--library") == 0) {
      options->library = value;
    } else if (std::strcmp(name, "--hold") == 0) {
      options->hold = value;
    } else if (std::strcmp(name, "--hklm") == 0) {
      options->hklm = value;
    } else if (std::strcmp(name, "--call") == 0) {
      if (!parse_call(value, &options->call)) return false;
    } else if (std::strcmp(name, "--warm-up") == 0) {
      options->warm_up = std::atoi(value);
    } else if (std::strcmp(name, "--cycles") == 0) {
      options->cycles = std::atoi(value);
    } else {
      return false;
    }
  }
  return !options->library.empty() && options->warm_up >= 0 && options->cycles > 0;
}

// One load, call and unload; false when the load was refused.
bool cycle(const Options& options, int* buffer) {
  HMODULE library = LoadLibraryA(options.library.c_str());
  if (library == nullptr) return false;
  switch (options.call) {
    case Call::entry_points: {
      using Fill = void(__cdecl*)(void**);
      auto fill = reinterpret_cast<Fill>(reinterpret_cast<void*>(
          GetProcAddress(library, MAKEINTRESOURCEA(kGetEntryPointsOrdinal))));
      void* table[kEntryPointSlots] = {};
      if (fill != nullptr) fill(table);
      break;
    }
    case Call::utility_table: {
      using Fill = int(__cdecl*)(void*);
      auto fill = reinterpret_cast<Fill>(
          reinterpret_cast<void*>(GetProcAddress(library, "get_tarnex_entry_pts_ex")));
      struct {
        DWORD size;
        void* slots[42];
      } table{};
      table.size = kUtilityTableSize;
      if (fill != nullptr) fill(&table);
      break;
    }
    case Call::enumeration: {
      using Enumerate = int(__cdecl*)(void*);
      auto enumerate = reinterpret_cast<Enumerate>(
          reinterpret_cast<void*>(GetProcAddress(library, "EnumerateGpibInterfaces")));
      if (enumerate != nullptr) enumerate(buffer);
      break;
    }
    case Call::none:
      break;
  }
  FreeLibrary(library);
  if (options.leak) {
    HeapAlloc(GetProcessHeap(), 0, 64);
    CreateEventA(nullptr, TRUE, FALSE, nullptr);
    TlsAlloc();
  }
  return true;
}

long long private_bytes() {
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory)) return 0;
  return static_cast<long long>(memory.PagefileUsage);
}

void report(const char* label) {
  const brisel_wine::ProcessResources figures = brisel_wine::measure_process_resources();
  std::printf("%s\t%lld\t%lld\t%lld\t%lld\n", label, figures.heap_bytes, figures.handles,
              figures.tls_index, private_bytes());
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, &options)) {
    std::fprintf(stderr,
                 "usage: load_cycle_probe.exe --library <path> --call <export> [--hold <path>] "
                 "[--hklm <key>] [--warm-up <n>] [--cycles <n>] [--leak]\n");
    return 3;
  }
  if (!options.hklm.empty() && !brisel_wine::redirect_hklm_to(options.hklm)) {
    std::fprintf(stderr, "load_cycle_probe: cannot redirect HKLM to HKCU\\%s\n",
                 options.hklm.c_str());
    return 3;
  }
  if (!options.hold.empty() && LoadLibraryA(options.hold.c_str()) == nullptr) {
    std::fprintf(stderr, "load_cycle_probe: cannot load %s\n", options.hold.c_str());
    return 3;
  }
  // The enumeration buffer, outside the stack and allocated once.
  static int buffer[kEnumerationBufferSize / sizeof(int)];
  // Measuring once first sets up what measuring itself needs.
  report("start");
  int accepted = 0;
  int refused = 0;
  for (int i = 0; i < options.warm_up; ++i) (cycle(options, buffer) ? accepted : refused)++;
  report("warm");
  for (int i = 0; i < options.cycles; ++i) (cycle(options, buffer) ? accepted : refused)++;
  report("end");
  std::printf("loads\t%d\t%d\n", accepted, refused);
  return 0;
}
