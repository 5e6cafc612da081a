/*
 * Gathers what an installation offers the plug-in's board detection and turns it into text. The
 * INI file, a search for the enumeration library and the machine settings are read into one Offer,
 * which is formatted without further lookups. For a loaded plug-in, the boards named by the
 * session's listed entries are then subtracted from the offered ones to show which are free. When
 * the plug-in did not load there is no session, so the explanation rests on the Offer alone.
 */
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

namespace tessera_host {
namespace {

constexpr int kBoardCount = 10;  // boards 0 to 9
constexpr const char* kIniSection = "CfgNi488";
constexpr std::size_t kVersionTextLimit = 19;  // what the plug-in keeps of the version
constexpr const char* kMinimumVersion = "1.5";

// The cast to unsigned char matters: tolower is undefined for a negative char, which a byte above
// 127 would be.
std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Returns fallback when the file, section or key is missing. The buffer keeps at most 81
// characters, and a longer value is cut.
std::string ini_value(const std::string& path, const char* key, const char* fallback) {
  char text[82] = {};
  GetPrivateProfileStringA(kIniSection, key, fallback, text, sizeof text, path.c_str());
  return text;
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
    // Only the first three characters count, in either case: "YES" and "yes, rack 2" both declare
    // the board, "y" does not.
    if (lower(ini_value(ini, key.c_str(), "")).compare(0, 3, "yes") == 0) {
      offer.declared.insert(board);
    }
  }
  // A missing key reads as "true", so enumeration is on unless the INI file says otherwise.
  std::string autodetect = lower(ini_value(ini, "AutoDetectCards", "true"));
  offer.enumeration = autodetect.compare(0, 4, "true") == 0 || autodetect.compare(0, 3, "yes") == 0;
  char system[MAX_PATH] = {};
  GetSystemDirectoryA(system, sizeof system);
  // The host's directory comes first and the first hit is kept, so a copy there wins over one in
  // system32.
  for (const std::string& directory : {host_directory(), std::string(system)}) {
    if (offer.enumeration_library.empty() && file_exists(directory + "\\GPIBN32.DLL")) {
      offer.enumeration_library = directory + "\\GPIBN32.DLL";
    }
  }
  // Without a usable enumeration the version stays unread too, which add_offer shows as "(not
  // read)".
  if (!offer.enumeration || offer.enumeration_library.empty()) return offer;
  std::string simulated;
  read_machine_text(kNiKey, "SimulatedBoards", simulated);
  offer.enumerated = listed_boards(simulated);
  unsigned long number = 0;
  // An answer counts only when it is stored as 0, but a stored count of any value sets the flag,
  // even one that equals the number of boards.
  offer.simulated_failure =
      (read_machine_number(kNiKey, "SimulatedAnswer", number) && number == 0) ||
      read_machine_number(kNiKey, "SimulatedCount", number);
  offer.version_read = read_machine_text(kNiKey, "CurrentVersion", offer.version);
  if (offer.version.size() > kVersionTextLimit) offer.version.resize(kVersionTextLimit);
  return offer;
}

// A board that is both declared and enumerated appears once in the union.
std::set<int> offered_boards(const Offer& offer) {
  std::set<int> offered = offer.declared;
  offered.insert(offer.enumerated.begin(), offer.enumerated.end());
  return offered;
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
        "  board enumeration       on, but GPIBN32.DLL is neither beside the host nor in "
        "system32\n");
  } else {
    add(report, "  board enumeration       %s reports %s%s\n", offer.enumeration_library.c_str(),
        board_names(offer.enumerated).c_str(),
        offer.simulated_failure ? " (its simulated failure settings are set)" : "");
  }
  std::set<int> offered = offered_boards(offer);
  add(report, "  boards to be found      %s\n", board_names(offered).c_str());

  std::string version = offer.version_read ? quoted(offer.version) : "(not read)";
  // The version decides only when no board is declared; otherwise it is shown for information.
  if (!offer.declared.empty()) {
    add(report, "  NI-488.2 version        %s; not asked for: a board is declared\n",
        version.c_str());
  } else {
    // A text comparison, not a numeric one: "1.5" is equal and passes, "1.4" is smaller and is
    // refused. An unread version is refused whatever the text.
    bool passes = offer.version_read && offer.version.compare(kMinimumVersion) >= 0;
    add(report, "  NI-488.2 version        %s; add and auto %s (%s or later is needed)\n",
        version.c_str(), passes ? "go ahead" : "refuse", kMinimumVersion);
  }
}

}  // namespace

std::string board_report(const PluginSession& session) {
  std::string report;
  Offer offer = installation_offer();
  // This text is itself the printf format, so a percent sign added to it must be doubled.
  add(report,
      "The plug-in loaded, so its board detection found at least one board: it refuses to\n"
      "load without one. It keeps its board table to itself; the installation offers it:\n");
  add_offer(report, offer);
  std::set<int> configured;
  add(report, "Boards configured by accepted entries:\n");
  // The entries in the interface list: accepted at start-up, or created since.
  for (const InterfaceLine& line : session.list.lines()) {
    // A line without a key has no stored entry to look up.
    if (line.key.empty()) continue;
    std::string board = entry_text(session.store, line.key, "BoardNumber");
    configured.insert(std::atoi(board.c_str()));
    add(report, "  GPIB%-4s entry %-8s ZERN name %s\n", board.c_str(), quoted(line.key).c_str(),
        entry_text(session.store, line.key, "Name").c_str());
  }
  if (configured.empty()) add(report, "  none\n");
  std::set<int> free;
  // With boards 0 and 1 offered and an entry on 0, only GPIB1 is left. A configured board that is
  // no longer offered appears in the list above but not here.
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
      "NI enumeration library GPIBN32.DLL (beside the host or in system32) while\n"
      "AutoDetectCards is on. The installation offers it:\n");
  add_offer(report, installation_offer());
  return report;
}

// fputs prints the finished text as it stands, so a percent sign in a name or path is not taken
// for a format.
void print_board_report(const PluginSession& session) {
  std::fputs(board_report(session).c_str(), stdout);
}

}  // namespace tessera_host
