#include "host/board_report.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "host/host_files.h"
#include "host/suite_settings.h"
#include "host/visible_text.h"
#include "host/wide_text.h"

namespace tessera_host {
namespace {

constexpr int kBoardCount = 10;  // boards 0 to 9
constexpr const char* kIniSection = "CfgNi488";
constexpr std::size_t kVersionTextLimit = 19;  // what the plug-in keeps of the version
// The oldest NI-488.2 version with which add and auto go ahead when no board is declared.
constexpr const char* kMinimumVersion = "1.5";
constexpr const char* kEnumerationLibrary = "GPIBN32.DLL";

// The cast to unsigned char matters: tolower is undefined for a negative char, which a byte above
// 127 would be.
std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string ini_value(const std::string& path, const char* key, const char* fallback) {
  wchar_t text[82] = {};
  GetPrivateProfileStringW(wide_from_utf8(kIniSection).c_str(), wide_from_utf8(key).c_str(),
                           wide_from_utf8(fallback).c_str(), text, 82,
                           wide_from_utf8(path).c_str());
  return utf8_from_wide(text);
}

// A directory by full path ("C:\dir", "\\server\share"): one that depends on the current
// directory or drive is skipped by the plug-in's search.
bool fully_qualified(const std::string& directory) {
  if (directory.size() >= 3 && std::isalpha(static_cast<unsigned char>(directory[0])) &&
      directory[1] == ':' && (directory[2] == '\\' || directory[2] == '/')) {
    return true;
  }
  return directory.size() >= 2 && (directory[0] == '\\' || directory[0] == '/') &&
         (directory[1] == '\\' || directory[1] == '/');
}

std::string search_path() {
  DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  if (size == 0) return "";
  std::wstring text(size, L'\0');
  DWORD length = GetEnvironmentVariableW(L"PATH", &text[0], size);
  text.resize(length < size ? length : 0);
  return utf8_from_wide(text);
}

// The set is ordered and free of duplicates, so boards 1 and 0 come out as "GPIB0, GPIB1".
std::string board_names(const std::set<int>& boards) {
  std::string text;
  for (int board : boards) text += (text.empty() ? "GPIB" : ", GPIB") + std::to_string(board);
  return text.empty() ? "none" : text;
}

// The board numbers 0 to 9 in a list such as "0,1"; others are ignored, as the plug-in does.
std::set<int> listed_boards(const std::string& list) {
  std::set<int> boards;
  const char* next = list.c_str();
  while (*next != 0) {
    char* end = nullptr;
    // For "0,x,12,1" the result is 0 and 1: "x" yields no number and 12 is out of range.
    long board = std::strtol(next, &end, 10);
    if (end != next && board >= 0 && board < kBoardCount) boards.insert(static_cast<int>(board));
    // Moves at least one character on even when nothing was parsed, so the loop ends.
    next = end != next ? end : next + 1;
    while (*next != 0 && *next != ',') ++next;
    if (*next == ',') ++next;
  }
  return boards;
}

// A snapshot taken by installation_offer. The fields from enumerated onwards keep their defaults
// unless enumeration is on and the library was found.
struct Offer {
  std::set<int> declared;
  bool enumeration = true;
  std::string enumeration_library;  // where the plug-in finds it; empty when nowhere
  std::set<int> enumerated;
  bool simulated_failure = false;  // settings that make the simulated call fail or miscount
  bool version_read = false;
  std::string version;
};

Offer installation_offer() {
  Offer offer;
  std::string base;
  read_machine_text(suite_root().c_str(), "BaseDir", base);
  std::string ini = base + "\\plinth\\plinth.ini";
  for (int board = 0; board < kBoardCount; ++board) {
    std::string key = "GPIB" + std::to_string(board);
    if (lower(ini_value(ini, key.c_str(), "")).compare(0, 3, "yes") == 0) {
      offer.declared.insert(board);
    }
  }
  std::string autodetect = lower(ini_value(ini, "AutoDetectCards", "true"));
  offer.enumeration = autodetect.compare(0, 4, "true") == 0 || autodetect.compare(0, 3, "yes") == 0;
  offer.version_read = read_machine_text(kNiKey, "CurrentVersion", offer.version);
  if (offer.version.size() > kVersionTextLimit) offer.version.resize(kVersionTextLimit);
  for (const std::string& directory : enumeration_library_folders()) {
    std::string separator = directory.back() == '\\' || directory.back() == '/' ? "" : "\\";
    std::string path = directory + separator + kEnumerationLibrary;
    if (file_exists(path)) {
      offer.enumeration_library = path;
      break;
    }
  }
  if (!offer.enumeration || offer.enumeration_library.empty()) return offer;
  std::string simulated;
  read_machine_text(kNiKey, "SimulatedBoards", simulated);
  offer.enumerated = listed_boards(simulated);
  unsigned long number = 0;
  offer.simulated_failure =
      (read_machine_number(kNiKey, "SimulatedAnswer", number) && number == 0) ||
      read_machine_number(kNiKey, "SimulatedCount", number);
  return offer;
}

// A board that is both declared and enumerated appears once in the union.
std::set<int> offered_boards(const Offer& offer) {
  std::set<int> offered = offer.declared;
  offered.insert(offer.enumerated.begin(), offer.enumerated.end());
  return offered;
}

// The plug-in reads the version only when its enumeration call can be made.
bool version_is_read(const Offer& offer) {
  return offer.enumeration && !offer.enumeration_library.empty();
}

// The gate as the plug-in applies it: open when a board is declared, otherwise the version
// it read compared byte by byte with the minimum (an unread version is empty and fails).
bool version_gate_passes(const Offer& offer) {
  if (!offer.declared.empty()) return true;
  std::string read = version_is_read(offer) && offer.version_read ? offer.version : "";
  return read.compare(kMinimumVersion) >= 0;
}

// Appends printf-formatted text to the report.
void add(std::string& report, const char* format, ...) {
  char text[1024];
  va_list arguments;
  va_start(arguments, format);
  int length = std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  // vsnprintf returns the full length the text would have had, so the length is capped at the 1023
  // characters actually held. A negative result, meaning an error, appends nothing.
  if (length > 0) report.append(text, std::min<std::size_t>(length, sizeof text - 1));
}

// The lines about what the installation offers the plug-in's detection.
void add_offer(std::string& report, const Offer& offer) {
  add(report, "  declared in plinth.ini  %s\n", board_names(offer.declared).c_str());
  if (!offer.enumeration) {
    add(report, "  board enumeration       off (AutoDetectCards in plinth.ini)\n");
  } else if (offer.enumeration_library.empty()) {
    add(report,
        "  board enumeration       on, but GPIBN32.DLL is in none of the folders the plug-in "
        "searches\n");
  } else {
    add(report, "  board enumeration       %s reports %s%s\n", offer.enumeration_library.c_str(),
        board_names(offer.enumerated).c_str(),
        offer.simulated_failure ? " (its simulated failure settings are set)" : "");
  }
  std::set<int> offered = offered_boards(offer);
  add(report, "  boards to be found      %s\n", board_names(offered).c_str());

  std::string version = offer.version_read ? quoted(offer.version) : "(not stored)";
  if (!offer.declared.empty()) {
    add(report, "  NI-488.2 version        %s; not asked for: a board is declared\n",
        version.c_str());
  } else if (!version_is_read(offer)) {
    add(report,
        "  NI-488.2 version        %s, not read by the plug-in: the enumeration does not run;\n"
        "                          add and auto refuse (%s or later is needed)\n",
        version.c_str(), kMinimumVersion);
  } else {
    add(report, "  NI-488.2 version        %s; add and auto %s (%s or later is needed)\n",
        version.c_str(), version_gate_passes(offer) ? "go ahead" : "refuse", kMinimumVersion);
  }
}

// The boards named by the entries in the interface list.
std::set<int> configured_boards(const PluginSession& session) {
  std::set<int> configured;
  for (const InterfaceLine& line : session.list.lines()) {
    if (line.key.empty()) continue;
    configured.insert(std::atoi(entry_text(session.store, line.key, "BoardNumber").c_str()));
  }
  return configured;
}

}  // namespace

std::string board_report(const PluginSession& session) {
  std::string report;
  Offer offer = installation_offer();
  add(report,
      "The plug-in loaded, so its board detection found at least one board: it refuses to\n"
      "load without one. It keeps its board table to itself; the installation offers it:\n");
  add_offer(report, offer);
  std::set<int> configured = configured_boards(session);
  add(report, "Boards configured by accepted entries:\n");
  // The entries in the interface list: accepted at start-up, or created since.
  for (const InterfaceLine& line : session.list.lines()) {
    if (line.key.empty()) continue;
    std::string board = entry_text(session.store, line.key, "BoardNumber");
    add(report, "  GPIB%-4s entry %-8s ZERN name %s\n", board.c_str(),
        quoted(utf8_from_ansi(line.key)).c_str(),
        utf8_from_ansi(entry_text(session.store, line.key, "Name")).c_str());
  }
  if (configured.empty()) add(report, "  none\n");
  std::set<int> free;
  for (int board : offered_boards(offer)) {
    if (configured.count(board) == 0) free.insert(board);
  }
  add(report, "Boards still without an entry: %s\n", board_names(free).c_str());
  return report;
}

std::string missing_board_explanation() {
  std::string report;
  add(report,
      "The plug-in needs at least one NI GPIB board: one declared in plinth.ini\n"
      "([CfgNi488] GPIBn=yes under the suite's base directory), or one reported by the\n"
      "NI enumeration library GPIBN32.DLL while AutoDetectCards is on, found beside the\n"
      "host, in the system directory, in the Windows directory's System folder, in the\n"
      "Windows directory or in a folder on PATH (in this order). The installation offers it:\n");
  add_offer(report, installation_offer());
  return report;
}

std::vector<std::string> enumeration_library_folders() {
  std::vector<std::string> folders = {host_directory(), system_directory()};
  std::string windows = windows_directory();
  if (!windows.empty()) {
    folders.push_back(windows + "\\System");
    folders.push_back(windows);
  }
  std::string path = search_path();
  std::string::size_type start = 0;
  while (start <= path.size()) {
    std::string::size_type end = path.find(';', start);
    if (end == std::string::npos) end = path.size();
    folders.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  folders.erase(std::remove_if(folders.begin(), folders.end(),
                               [](const std::string& folder) { return !fully_qualified(folder); }),
                folders.end());
  return folders;
}

AutoOutcome nothing_added_reason(const PluginSession& session) {
  Offer offer = installation_offer();
  std::set<int> offered = offered_boards(offer);
  std::set<int> configured = configured_boards(session);
  std::set<int> free;
  for (int board : offered) {
    if (configured.count(board) == 0) free.insert(board);
  }
  if (!version_gate_passes(offer)) {
    if (!version_is_read(offer)) {
      return {true,
              "the plug-in refused: no board is declared in plinth.ini, so it needs NI-488.2 " +
                  std::string(kMinimumVersion) +
                  " or later, and it reads no version while its board enumeration does not run"};
    }
    return {true, "the plug-in refused: NI-488.2 version " +
                      (offer.version_read ? quoted(offer.version) : std::string("(none)")) +
                      " is installed, " + kMinimumVersion +
                      " or later is needed while no board is declared in plinth.ini"};
  }
  if (offered.empty()) return {true, "the plug-in found no board to configure"};
  if (free.empty()) {
    return {false, "every board found already has an entry (" + board_names(offered) + ")"};
  }
  return {true, "the plug-in added no entry, though " + board_names(free) +
                    (free.size() == 1 ? " has" : " have") + " none (see its messages above)"};
}

// fputs prints the finished text as it stands, so a percent sign in a name or path is not taken
// for a format.
void print_board_report(const PluginSession& session) {
  std::fputs(board_report(session).c_str(), stdout);
}

}  // namespace tessera_host
