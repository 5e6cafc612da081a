#include "host/installation.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/exit_codes.h"
#include "host/host_files.h"
#include "host/suite_settings.h"
#include "host/wide_text.h"

namespace tessera_host {

const char* const kInstallHelp =
    "usage: tessera-host install [--base DIR] [--boards LIST] [--declare LIST] [--no-visa]\n"
    "                            [--ni-version TEXT | --no-ni-version] [--no-autodetect]\n"
    "                            [--tarnex FILE]\n"
    "\n"
    "Sets up a simulated installation, without loading the plug-in:\n"
    "  HKLM\\SOFTWARE\\Corvane\\Quorra          MfgName = Corvane, KeyName = Quorra\n"
    "  ...\\Quorra\\CurrentVersion              BaseDir = DIR, QuorraVisaPresent = 1 (0 with\n"
    "                                         --no-visa)\n"
    "  HKLM\\SOFTWARE\\National Instruments\\NI-488.2M\n"
    "                                         CurrentVersion = TEXT, SimulatedBoards = LIST\n"
    "  DIR\\plinth\\plinth.ini [CfgNi488]      GPIBn=yes for each declared board,\n"
    "                                         AutoDetectCards = true (false with\n"
    "                                         --no-autodetect)\n"
    "  DIR\\plinth\\tarnex32.dll               copied from FILE\n"
    "\n"
    "  --base DIR          base directory (default C:\\Quorra; with --hklm KEY, a directory\n"
    "                      of that installation's own: C:\\Quorra-KEY, \\ in KEY as _)\n"
    "  --boards LIST       boards 0 to 9 the simulated enumeration library reports, e.g.\n"
    "                      0,1 (default 0,1; \"none\" for no board)\n"
    "  --declare LIST      boards 0 to 9 declared present in plinth.ini (default none)\n"
    "  --no-visa           the suite's VISA is not installed\n"
    "  --ni-version TEXT   installed NI-488.2 version (default 2.1)\n"
    "  --no-ni-version     no NI-488.2 version is stored\n"
    "  --no-autodetect     plinth.ini turns the board enumeration off\n"
    "  --tarnex FILE       the tarnex32.dll to copy (default: the one beside the host)\n"
    "Stored interface entries are left as they are.\n";

const char* const kInstallationHelp =
    "usage: tessera-host installation\n"
    "\n"
    "Prints the simulated installation: the suite's registry settings, the NI-488.2 values,\n"
    "the files under the base directory and the libraries beside the host. Does not load the\n"
    "plug-in.\n";

namespace {

constexpr const char* kIniSection = "CfgNi488";

// The base directory of an installation: the suite's usual one, or under --hklm one of the
// installation's own, so that it never writes to the machine installation's files.
std::string default_base_directory() {
  if (!machine_settings_redirected()) return "C:\\Quorra";
  std::string name = machine_hive().substr(std::string("HKEY_CURRENT_USER\\").size());
  for (char& c : name) {
    if (std::string("\\/:*?\"<>|").find(c) != std::string::npos) c = '_';
  }
  return "C:\\Quorra-" + name;
}

// Creates the directory and every missing parent.
bool make_directories(const std::string& path) {
  for (std::string::size_type at = path.find_first_of("\\/", 3); at != std::string::npos;
       at = path.find_first_of("\\/", at + 1)) {
    CreateDirectoryW(wide_from_utf8(path.substr(0, at)).c_str(), nullptr);
  }
  CreateDirectoryW(wide_from_utf8(path).c_str(), nullptr);
  DWORD attributes = GetFileAttributesW(wide_from_utf8(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool set_text(HKEY key, const char* name, const std::string& text) {
  std::wstring wide = wide_from_utf8(text);
  return RegSetValueExW(key, wide_from_utf8(name).c_str(), 0, REG_SZ,
                        reinterpret_cast<const BYTE*>(wide.c_str()),
                        static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool set_number(HKEY key, const char* name, DWORD number) {
  return RegSetValueExW(key, wide_from_utf8(name).c_str(), 0, REG_DWORD,
                        reinterpret_cast<const BYTE*>(&number), sizeof number) == ERROR_SUCCESS;
}

HKEY create_key(const std::string& path) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, wide_from_utf8(path).c_str(), 0, nullptr, 0,
                      KEY_READ | KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return nullptr;
  }
  return key;
}

bool write_profile(const char* key, const char* value, const std::string& path) {
  std::wstring wide_key = key != nullptr ? wide_from_utf8(key) : L"";
  std::wstring wide_value = value != nullptr ? wide_from_utf8(value) : L"";
  return WritePrivateProfileStringW(wide_from_utf8(kIniSection).c_str(),
                                    key != nullptr ? wide_key.c_str() : nullptr,
                                    value != nullptr ? wide_value.c_str() : nullptr,
                                    wide_from_utf8(path).c_str()) != FALSE;
}

std::string read_profile(const std::string& key, const std::string& path) {
  wchar_t text[82] = {};
  GetPrivateProfileStringW(wide_from_utf8(kIniSection).c_str(), wide_from_utf8(key).c_str(), L"",
                           text, 82, wide_from_utf8(path).c_str());
  return utf8_from_wide(text);
}

// Gives the form the SimulatedBoards value holds: boards 0 and 1 become "0,1", and an empty list
// becomes an empty string.
std::string join_boards(const std::vector<int>& boards) {
  std::string text;
  for (int board : boards) {
    if (!text.empty()) text += ",";
    text += std::to_string(board);
  }
  return text;
}

bool write_registry(const std::string& base, bool visa, const std::string* ni_version,
                    const std::string& simulated_boards) {
  HKEY suite = create_key(kSuiteKey);
  if (suite == nullptr) return false;
  bool ok = set_text(suite, "MfgName", "Corvane") && set_text(suite, "KeyName", "Quorra");
  RegCloseKey(suite);
  HKEY root = create_key(std::string(kSuiteKey) + "\\CurrentVersion");
  if (!ok || root == nullptr) return false;
  ok = set_text(root, "BaseDir", base) && set_number(root, "QuorraVisaPresent", visa ? 1 : 0);
  RegCloseKey(root);
  HKEY ni = create_key(kNiKey);
  if (!ok || ni == nullptr) return false;
  if (ni_version != nullptr) {
    ok = set_text(ni, "CurrentVersion", *ni_version);
  } else {
    RegDeleteValueW(ni, L"CurrentVersion");
  }
  ok = ok && set_text(ni, "SimulatedBoards", simulated_boards);
  RegCloseKey(ni);
  return ok;
}

bool write_ini(const std::string& path, const std::vector<int>& declared, bool autodetect) {
  // The section is written anew; other sections of the file stay as they are.
  write_profile(nullptr, nullptr, path);
  bool ok = true;
  for (int board : declared) {
    std::string key = "GPIB" + std::to_string(board);
    ok = ok && write_profile(key.c_str(), "yes", path);
  }
  ok = ok && write_profile("AutoDetectCards", autodetect ? "true" : "false", path);
  return ok;
}

void print_text_value(const char* label, const char* key, const char* value) {
  std::string text;
  if (read_machine_text(key, value, text)) {
    std::printf("  %-20s %s\n", label, text.c_str());
  } else {
    std::printf("  %-20s (not set)\n", label);
  }
}

void print_number_value(const char* label, const std::string& key, const char* value) {
  unsigned long number = 0;
  if (read_machine_number(key.c_str(), value, number)) {
    std::printf("  %-20s %lu\n", label, number);
  } else {
    std::printf("  %-20s (not set)\n", label);
  }
}

void print_ini(const std::string& path) {
  if (!file_exists(path)) return;
  for (int board = 0; board < 10; ++board) {
    std::string key = "GPIB" + std::to_string(board);
    std::string text = read_profile(key, path);
    if (!text.empty()) std::printf("    [%s] %s=%s\n", kIniSection, key.c_str(), text.c_str());
  }
  std::string autodetect = read_profile("AutoDetectCards", path);
  std::printf("    [%s] AutoDetectCards=%s\n", kIniSection,
              !autodetect.empty() ? autodetect.c_str() : "(not set: enumeration runs)");
}

void print_file(const std::string& path) {
  std::printf("  %-40s %s\n", path.c_str(), file_exists(path) ? "present" : "missing");
}

}  // namespace

int run_install(const Arguments& arguments) {
  std::string unknown =
      arguments.unknown_option({"--base", "--boards", "--declare", "--no-visa", "--ni-version",
                                "--no-ni-version", "--no-autodetect", "--tarnex"});
  if (!unknown.empty()) {
    std::fprintf(stderr, "tessera-host install: unknown option %s\n", unknown.c_str());
    return kExitUsage;
  }
  std::vector<std::string> extra =
      arguments.positional({"--base", "--boards", "--declare", "--ni-version", "--tarnex"});
  if (!extra.empty()) {
    std::fprintf(stderr, "tessera-host install: unexpected argument %s\n", extra[0].c_str());
    return kExitUsage;
  }
  std::string base = default_base_directory();
  std::string boards_text = "0,1";
  std::string declare_text;
  std::string ni_version = "2.1";
  std::string tarnex = host_directory() + "\\tarnex32.dll";
  const struct {
    const char* option;
    std::string* text;
  } values[] = {{"--base", &base},
                {"--boards", &boards_text},
                {"--declare", &declare_text},
                {"--ni-version", &ni_version},
                {"--tarnex", &tarnex}};
  for (const auto& value : values) {
    bool missing = false;
    if (arguments.value(value.option, *value.text, missing) && missing) {
      std::fprintf(stderr, "tessera-host install: %s needs a value\n", value.option);
      return kExitUsage;
    }
  }
  std::vector<int> boards;
  std::vector<int> declared;
  // The plug-in takes boards 0 to 9 only: another number would be reported for nothing.
  if (!parse_board_list(boards_text, 0, 9, boards)) {
    std::fprintf(stderr,
                 "tessera-host install: --boards wants board numbers 0 to 9 like 0,1 (or "
                 "none), not \"%s\"\n",
                 boards_text.c_str());
    return kExitUsage;
  }
  std::string given_version;
  bool missing_version = false;
  // Given as "--ni-version TEXT" or "--ni-version=TEXT".
  bool version_given = arguments.value("--ni-version", given_version, missing_version);
  if (version_given && ni_version.empty()) {
    std::fprintf(stderr,
                 "tessera-host install: --ni-version wants a version such as 2.1 "
                 "(--no-ni-version for none)\n");
    return kExitUsage;
  }
  if (!parse_board_list(declare_text, 0, 9, declared)) {
    std::fprintf(stderr,
                 "tessera-host install: --declare wants board numbers 0 to 9 like 3 or 0,2, "
                 "not \"%s\"\n",
                 declare_text.c_str());
    return kExitUsage;
  }
  if (base.size() < 3 || base[1] != ':' || (base[2] != '\\' && base[2] != '/')) {
    std::fprintf(stderr, "tessera-host install: --base wants a full path such as C:\\Quorra\n");
    return kExitUsage;
  }
  while (base.size() > 3 && (base.back() == '\\' || base.back() == '/')) base.pop_back();
  if (arguments.has("--no-ni-version") && version_given) {
    std::fprintf(stderr,
                 "tessera-host install: --ni-version and --no-ni-version exclude each other\n");
    return kExitUsage;
  }
  if (!file_exists(tarnex)) {
    std::fprintf(stderr, "tessera-host install: %s not found (give --tarnex FILE)\n",
                 tarnex.c_str());
    return kExitInstallation;
  }
  std::string plinth = base + "\\plinth";
  if (plinth.size() + std::string("\\tarnex32.dll").size() >= 128) {
    std::printf("note: the plug-in cannot bind its library under a base directory this long\n");
  }
  if (!make_directories(plinth)) {
    std::fprintf(stderr, "tessera-host install: cannot create %s\n", plinth.c_str());
    return kExitInstallation;
  }
  if (!CopyFileW(wide_from_utf8(tarnex).c_str(), wide_from_utf8(plinth + "\\tarnex32.dll").c_str(),
                 FALSE)) {
    std::fprintf(stderr, "tessera-host install: cannot copy %s to %s\n", tarnex.c_str(),
                 plinth.c_str());
    return kExitInstallation;
  }
  if (!write_ini(plinth + "\\plinth.ini", declared, !arguments.has("--no-autodetect"))) {
    std::fprintf(stderr, "tessera-host install: cannot write %s\\plinth.ini\n", plinth.c_str());
    return kExitInstallation;
  }
  bool no_version = arguments.has("--no-ni-version");
  if (!write_registry(base, !arguments.has("--no-visa"), no_version ? nullptr : &ni_version,
                      join_boards(boards))) {
    std::fprintf(stderr, "tessera-host install: cannot write the registry settings\n");
    return kExitInstallation;
  }
  std::printf(
      "installed: base directory %s, boards reported [%s], declared [%s], VISA %s, "
      "NI-488.2 %s, board enumeration %s\n",
      base.c_str(), join_boards(boards).c_str(), join_boards(declared).c_str(),
      arguments.has("--no-visa") ? "absent" : "present",
      no_version ? "(no version)" : ni_version.c_str(),
      arguments.has("--no-autodetect") ? "off" : "on");
  return kExitOk;
}

int run_installation(const Arguments& arguments) {
  if (!arguments.words.empty()) {
    std::fprintf(stderr, "tessera-host installation: unexpected argument %s\n",
                 arguments.words[0].c_str());
    return kExitUsage;
  }
  std::string root = suite_root();
  std::string hive = machine_hive();
  std::printf("Suite settings (%s\\%s)\n", hive.c_str(), kSuiteKey);
  print_text_value("MfgName", kSuiteKey, "MfgName");
  print_text_value("KeyName", kSuiteKey, "KeyName");
  std::printf("Registry root (%s\\%s)\n", hive.c_str(), root.c_str());
  print_text_value("BaseDir", root.c_str(), "BaseDir");
  print_number_value("QuorraVisaPresent", root, "QuorraVisaPresent");
  std::printf("NI-488.2 (%s\\%s)\n", hive.c_str(), kNiKey);
  print_text_value("CurrentVersion", kNiKey, "CurrentVersion");
  print_text_value("SimulatedBoards", kNiKey, "SimulatedBoards");
  std::string base;
  bool based = read_machine_text(root.c_str(), "BaseDir", base);
  if (!based) base = ".";
  std::string library = base + "\\plinth\\tarnex32.dll";
  std::printf("Files under the base directory\n");
  print_file(library);
  print_file(base + "\\plinth\\plinth.ini");
  print_ini(base + "\\plinth\\plinth.ini");
  std::string host = host_directory();
  std::printf("Beside the host (%s)\n", host.c_str());
  print_file(host + "\\brisel32.dll");
  print_file(host + "\\GPIBN32.DLL");
  // The plug-in ends the process at start-up without its utility library.
  if (!based || !file_exists(library)) {
    std::fprintf(stderr,
                 "tessera-host installation: the plug-in cannot start here: %s (read from "
                 "%s\\%s); set one up with tessera-host%s install\n",
                 based ? (library + " is missing").c_str() : "BaseDir is not set", hive.c_str(),
                 root.c_str(), machine_settings_redirected() ? " --hklm KEY" : "");
    return kExitNoInstallation;
  }
  return kExitOk;
}

}  // namespace tessera_host
