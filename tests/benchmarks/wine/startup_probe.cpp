// brisel_startup_probe: the host's start-up with and without the plug-in, for the Wine
// benchmarks.
//
//   brisel_startup_probe install BASEDIR COUNT   a simulated installation with COUNT valid
//                                                entries (replacing any stored ones): one
//                                                of this plug-in's type per board, as
//                                                many as there are boards, the rest of
//                                                another interface type of the suite
//   brisel_startup_probe baseline BASEDIR        lists the stored entries through
//                                                tarnex32.dll and makes every read the
//                                                plug-in's validation makes, and reads the
//                                                two names of the host's list row; no
//                                                plug-in
//   brisel_startup_probe replay BASEDIR          the same, making every library call of an
//                                                accepted validation (reads, reservations,
//                                                activation, writes): the store traffic
//                                                without the plug-in's own work
//   brisel_startup_probe plugin BASEDIR          loads brisel32.dll (beside this program) as
//                                                the host does, takes its entry points and
//                                                has it validate every stored entry
//
// The last three print one line: "entries=N accepted=N elapsed_us=N peak_working_set=N
// working_set=N peak_pagefile=N pagefile=N" (sizes in bytes, from GetProcessMemoryInfo).
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "contract/binary_interface.h"
#include "tarnex_host_api.h"

namespace {

constexpr char kSuiteKey[] = "SOFTWARE\\Corvane\\Quorra";
constexpr char kRoot[] = "SOFTWARE\\Corvane\\Quorra\\CurrentVersion";
constexpr char kInterfaces[] = "SOFTWARE\\Corvane\\Quorra\\CurrentVersion\\Interfaces";
constexpr char kNiKey[] = "SOFTWARE\\National Instruments\\NI-488.2M";
constexpr int kBoards = 10;
// The driver name of the plug-in's entries.
constexpr char kPluginDriver[] = "nigpib";
// Another interface type of the suite: its entries fill the store, and the plug-in, which
// holds one entry per board, never validates them.
constexpr char kOtherDriver[] = "altgpib";

LARGE_INTEGER g_started;

std::string program_directory() {
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  std::string text(path, length);
  return text.substr(0, text.find_last_of("\\/"));
}

bool set_string(const char* path, const char* name, const std::string& text) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  LONG result = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                               static_cast<DWORD>(text.size() + 1));
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

bool set_dword(const char* path, const char* name, DWORD value) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  LONG result =
      RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

// One entry as the plug-in writes it, under root\Interfaces\intf<n>: the first kBoards on
// boards of their own, later ones of the other interface type.
bool write_entry(int n) {
  const std::string path = std::string(kInterfaces) + "\\intf" + std::to_string(n);
  const std::string number = std::to_string(n);
  const char* driver = n < kBoards ? kPluginDriver : kOtherDriver;
  const std::pair<const char*, std::string> values[] = {
      {"Name", "gpib" + number}, {"VISAName", "GPIB" + number},
      {"VISAIntfType", "GPIB"},  {"LU", std::to_string(32 + n)},
      {"Interface", driver},     {"BoardNumber", std::to_string(n % kBoards)},
      {"BusAddress", "21"},      {"SystemController", "1"},
      {"StartWithRENTrue", "1"}, {"IopenTimeout", "10000"},
      {"IrqLoopDelay", "30"},
  };
  for (const auto& [name, text] : values) {
    if (!set_string(path.c_str(), name, text)) return false;
  }
  return true;
}

// Makes the folder and every missing one above it.
void make_folders(const std::string& path) {
  for (std::size_t at = path.find_first_of("\\/", 3); at != std::string::npos;
       at = path.find_first_of("\\/", at + 1)) {
    CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
  }
  CreateDirectoryA(path.c_str(), nullptr);
}

int install(const std::string& base, int count) {
  const std::string plinth = base + "\\plinth";
  make_folders(plinth);
  const std::string library = program_directory() + "\\tarnex32.dll";
  if (!CopyFileA(library.c_str(), (plinth + "\\tarnex32.dll").c_str(), FALSE)) {
    std::fprintf(stderr, "cannot copy %s\n", library.c_str());
    return 1;
  }
  // Every board declared, so that no enumeration library is needed.
  std::string ini = "[CfgNi488]\r\nAutoDetectCards=false\r\n";
  for (int board = 0; board < kBoards; ++board) ini += "GPIB" + std::to_string(board) + "=yes\r\n";
  std::FILE* file = std::fopen((plinth + "\\plinth.ini").c_str(), "wb");
  if (file == nullptr) return 1;
  std::fwrite(ini.data(), 1, ini.size(), file);
  std::fclose(file);

  RegDeleteTreeA(HKEY_LOCAL_MACHINE, kInterfaces);
  bool written = set_string(kSuiteKey, "MfgName", "Corvane") &&
                 set_string(kSuiteKey, "KeyName", "Quorra") && set_string(kRoot, "BaseDir", base) &&
                 set_dword(kRoot, "QuorraVisaPresent", 1) &&
                 set_string(kNiKey, "CurrentVersion", "2.0");
  for (int n = 0; written && n < count; ++n) written = write_entry(n);
  if (!written) {
    std::fprintf(stderr, "cannot write the installation\n");
    return 1;
  }
  return 0;
}

struct Store {
  HMODULE library = nullptr;
  UtilityEntryTable table = {};
  TarnexListEntriesFn list_entries = nullptr;
  TarnexEntryHandleFn entry_handle = nullptr;

  bool bind(HMODULE module) {
    library = module;
    auto fill = reinterpret_cast<int(BRISEL_CDECL*)(UtilityEntryTable*)>(
        reinterpret_cast<void*>(GetProcAddress(module, "get_tarnex_entry_pts_ex")));
    list_entries = reinterpret_cast<TarnexListEntriesFn>(
        reinterpret_cast<void*>(GetProcAddress(module, "tarnex_list_entries")));
    entry_handle = reinterpret_cast<TarnexEntryHandleFn>(
        reinterpret_cast<void*>(GetProcAddress(module, "tarnex_entry_handle")));
    table.size = kUtilityEntryTableSize;
    return fill != nullptr && list_entries != nullptr && entry_handle != nullptr &&
           fill(&table) == 0;
  }
  template <int Offset>
  UtilitySlotFn<Offset> slot() const {
    return utility_slot<Offset>(table);
  }
};

int BRISEL_CDECL collect_key(const char* key, void* user) {
  static_cast<std::vector<std::string>*>(user)->push_back(key);
  return 1;
}

std::vector<std::string> stored_keys(const Store& store) {
  std::vector<std::string> keys;
  store.list_entries(kPluginDriver, &collect_key, &keys);
  return keys;
}

// The library calls of one accepted validation, in its order: the checks, the reservation
// pass (which reads the names and the logical unit again), the activation and the two
// writes. With reads_only, only the reads: what the store is asked without the plug-in's
// reservations, activation and writes.
void call_as_validation_does(const Store& store, const char* key, bool reads_only) {
  auto get_string = store.slot<kGetEntryStringOffset>();
  auto get_int = store.slot<kGetEntryIntOffset>();
  const bool all = !reads_only;
  char name[32], visa_name[32], text[257];
  get_string(key, "Name", "", name, 32);
  if (all) store.slot<kNameIsValidOffset>()(name);
  if (all) store.slot<kNameIsAvailableOffset>()(name);
  get_string(key, "VISAName", "", visa_name, 32);
  if (all) store.slot<kVisaNameIsAvailableOffset>()(visa_name);
  get_string(key, "VISAIntfType", "", text, 5);
  if (all) store.slot<kSyncVisaEntryOffset>()(0, key);
  const int lu = get_int(key, "LU", -1);
  if (all) store.slot<kLuIsAvailableOffset>()(lu);
  for (const char* value :
       {"BusAddress", "SystemController", "StartWithRENTrue", "IopenTimeout", "IrqLoopDelay"}) {
    get_string(key, value, "", text, 256);
  }
  get_string(key, "BoardNumber", "", text, 257);
  get_string(key, "Name", "", name, 32);
  if (all) store.slot<kReserveNameOffset>()(name);
  get_string(key, "VISAName", "", visa_name, 32);
  if (all) store.slot<kReserveVisaNameOffset>()(visa_name);
  const int reserved_lu = get_int(key, "LU", -1);
  if (all) store.slot<kReserveLuOffset>()(reserved_lu);
  if (all) store.slot<kSetEntryStateOffset>()(key, kPluginDriver, 1);
  const unsigned char enable_export = static_cast<unsigned char>(get_int(key, "EnableExport", 0));
  if (all) {
    auto set_value = store.slot<kSetEntryValueOffset>();
    set_value(key, "EnableExport", kRegistryBinaryType, &enable_export, 1);
    set_value(key, "EnablePassportMapping", kRegistryBinaryType, nullptr, 0);
  }
}

// The two names the host's list row of an accepted entry shows.
void read_row(const Store& store, const char* key) {
  auto get_string = store.slot<kGetEntryStringOffset>();
  char text[256];
  get_string(key, "VISAName", "", text, sizeof text);
  get_string(key, "Name", "", text, sizeof text);
}

void report(std::size_t entries, int accepted) {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  const long long elapsed_us = (now.QuadPart - g_started.QuadPart) * 1000000 / frequency.QuadPart;
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  std::printf(
      "entries=%u accepted=%d elapsed_us=%lld peak_working_set=%lu working_set=%lu "
      "peak_pagefile=%lu pagefile=%lu\n",
      static_cast<unsigned>(entries), accepted, elapsed_us,
      static_cast<unsigned long>(counters.PeakWorkingSetSize),
      static_cast<unsigned long>(counters.WorkingSetSize),
      static_cast<unsigned long>(counters.PeakPagefileUsage),
      static_cast<unsigned long>(counters.PagefileUsage));
}

int baseline(const std::string& base, bool every_call) {
  Store store;
  HMODULE module = LoadLibraryA((base + "\\plinth\\tarnex32.dll").c_str());
  if (module == nullptr || !store.bind(module)) {
    std::fprintf(stderr, "cannot bind tarnex32.dll\n");
    return 2;
  }
  const std::vector<std::string> keys = stored_keys(store);
  for (const std::string& key : keys) {
    store.entry_handle(key.c_str());
    call_as_validation_does(store, key.c_str(), !every_call);
    read_row(store, key.c_str());
  }
  report(keys.size(), 0);
  FreeLibrary(module);
  return 0;
}

int BRISEL_CDECL add_line(const char*, EntryHandle) {
  return 1;
}
int BRISEL_CDECL remove_line(const char*) {
  return 1;
}

int plugin(const std::string&) {
  const std::string path = program_directory() + "\\brisel32.dll";
  HMODULE module = LoadLibraryA(path.c_str());
  if (module == nullptr) {
    std::fprintf(stderr, "brisel32.dll did not load\n");
    return 2;
  }
  auto get_entry_points = reinterpret_cast<GetEntryPointsFn>(
      reinterpret_cast<void*>(GetProcAddress(module, "get_entry_points")));
  void* entry_points[kEntryPointSlotCount] = {};
  get_entry_points(entry_points);
  static HostCallbacks callbacks = {&add_line, &remove_line};
  reinterpret_cast<RegisterTesseraCallbacksFn>(entry_points[kSlotRegisterTesseraCallbacks])(
      &callbacks);
  auto validate = reinterpret_cast<ValidExistingInterfaceEntryFn>(
      entry_points[kSlotValidExistingInterfaceEntry]);

  // The library the plug-in bound: the host lists the entries through the same one.
  Store store;
  HMODULE library = GetModuleHandleA("tarnex32.dll");
  if (library == nullptr || !store.bind(library)) {
    std::fprintf(stderr, "tarnex32.dll is not bound\n");
    return 2;
  }
  const std::vector<std::string> keys = stored_keys(store);
  int accepted = 0;
  for (const std::string& key : keys) {
    EntryHandle handle = store.entry_handle(key.c_str());
    const int valid = validate(handle != nullptr ? handle->key : key.c_str());
    if (valid != 0) read_row(store, key.c_str());
    accepted += valid;
  }
  report(keys.size(), accepted);
  FreeLibrary(module);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QueryPerformanceCounter(&g_started);
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "install" && argc == 4) return install(argv[2], std::atoi(argv[3]));
  if (command == "baseline" && argc == 3) return baseline(argv[2], false);
  if (command == "replay" && argc == 3) return baseline(argv[2], true);
  if (command == "plugin" && argc == 3) return plugin(argv[2]);
  std::fprintf(stderr,
               "usage: brisel_startup_probe install BASEDIR COUNT | baseline BASEDIR | "
               "replay BASEDIR | plugin BASEDIR\n");
  return 2;
}
