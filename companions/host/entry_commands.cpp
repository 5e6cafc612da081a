#include "host/entry_commands.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "host/board_report.h"
#include "host/box_watch.h"
#include "host/exit_codes.h"
#include "host/host_window.h"
#include "host/plugin_session.h"
#include "host/suite_settings.h"
#include "host/trace.h"
#include "host/visible_text.h"
#include "host/wide_text.h"

namespace tessera_host {
namespace {

// The session of the running command; entry commands run one per process.
PluginSession g_session;

// Returns the usage exit code, so a check can print the message and fail in one statement.
int usage_error(const char* command, const std::string& message) {
  std::fprintf(stderr, "tessera-host %s: %s (see tessera-host %s --help)\n", command,
               message.c_str(), command);
  return kExitUsage;
}

// Allows the given options and exactly `count` positional words.
int check_words(const char* command, const Arguments& arguments,
                const std::vector<std::string>& options,
                const std::vector<std::string>& value_options, std::size_t count,
                const char* what) {
  // Unknown options are reported before words are counted, so a mistyped option is named instead
  // of causing a complaint about a stray argument.
  std::string unknown = arguments.unknown_option(options);
  if (!unknown.empty()) return usage_error(command, "unknown option " + unknown);
  // Without value_options the 3 in "edit K1 --flags 3" would count as a second positional word.
  std::vector<std::string> words = arguments.positional(value_options);
  if (words.size() < count) return usage_error(command, std::string("missing ") + what);
  // Counting from zero, words[count] is the first word too many.
  if (words.size() > count) return usage_error(command, "unexpected argument " + words[count]);
  return kExitOk;
}

// An absent option passes. Checking the number here refuses a bad one before the plug-in is
// loaded.
int check_flags(const char* command, const Arguments& arguments) {
  std::string text;
  bool missing = false;
  long flags = 0;
  if (arguments.value("--flags", text, missing) && (missing || !parse_integer(text, flags))) {
    return usage_error(command, "--flags wants an integer");
  }
  return kExitOk;
}

// Gives 0 when the option is absent. A malformed value is not reported here, because check_flags
// has already refused it.
int host_flags(const Arguments& arguments) {
  std::string text;
  bool missing = false;
  long flags = 0;
  if (arguments.value("--flags", text, missing) && !missing) parse_integer(text, flags);
  return static_cast<int>(flags);
}

// at(0) relies on check_words having required exactly one positional word. Naming --flags here
// also suits delete, whose own check refuses that option.
std::string entry_key_argument(const Arguments& arguments) {
  return arguments.positional({"--flags"}).at(0);
}

// 0 when key (as given, UTF-8) names a stored nigpib entry, whose key in the store's own
// code page goes to stored; otherwise a message and the exit code.
int check_stored_key(const std::string& key, std::string& stored) {
  // A key with a character the store's code page lacks cannot be stored at all.
  bool storable = ansi_from_utf8(key, stored);
  std::vector<std::string> keys = stored_keys(g_session.store, "nigpib");
  if (storable && std::find(keys.begin(), keys.end(), stored) != keys.end()) return kExitOk;
  std::vector<std::string> every = stored_keys(g_session.store, nullptr);
  if (storable && std::find(every.begin(), every.end(), stored) != every.end()) {
    std::fprintf(stderr, "tessera-host: entry %s belongs to driver %s, not to this plug-in\n",
                 quoted(key).c_str(),
                 quoted(utf8_from_ansi(entry_text(g_session.store, stored, "Interface"))).c_str());
  } else {
    std::fprintf(stderr, "tessera-host: no stored entry has the key %s (see tessera-host list)\n",
                 quoted(key).c_str());
  }
  return kExitUnknownKey;
}

// Prints the lines added since the list had `before`; answers how many.
std::size_t print_lines_added(std::size_t before) {
  const auto& lines = g_session.list.lines();
  std::size_t added = lines.size() > before ? lines.size() - before : 0;
  for (std::size_t index = before; index < lines.size(); ++index) {
    std::printf("added line %s (entry %s)\n", quoted(utf8_from_ansi(lines[index].row)).c_str(),
                quoted(utf8_from_ansi(lines[index].key)).c_str());
  }
  if (added != 0) {
    std::printf("%zu line%s added to the interface list\n", added, added == 1 ? "" : "s");
  }
  return added;
}

// After an operation that added nothing although no dialog of it was cancelled: why, and
// whether that is the plug-in refusing.
int explain_nothing_added() {
  AutoOutcome outcome = nothing_added_reason(g_session);
  std::fprintf(outcome.refused ? stderr : stdout, "%sno line was added to the interface list: %s\n",
               outcome.refused ? "tessera-host: " : "", outcome.reason.c_str());
  return outcome.refused ? kExitRefused : kExitOk;
}

// After add or edit: a box or dialog that could not be shown, or the user's Cancel.
// Answers kExitOk when the operation ran its course.
int dialog_outcome(std::size_t unshown_before, std::size_t dialogs_before, const char* what) {
  if (windows_not_shown() > unshown_before) {
    std::fprintf(stderr, "tessera-host: %s did not run: its window could not be shown\n", what);
    return kExitNoDisplay;
  }
  if (dialog_cancelled(dialogs_before)) return kExitCancelled;
  return kExitOk;
}

// --- describe ---------------------------------------------------------------------------

int check_describe(const Arguments& arguments) {
  // The last argument is empty because with a count of 0 the "missing" message cannot be reached.
  return check_words("describe", arguments, {}, {}, 0, "");
}

int run_describe(const Arguments&) {
  const char* description =
      g_session.slot<GetInterfaceDescriptionFn>(kSlotGetInterfaceDescription)();
  int type = g_session.slot<GetInterfaceTypeFn>(kSlotGetInterfaceType)();
  const char* driver = g_session.slot<GetDriverNameFn>(kSlotGetDriverName)();
  std::string text = description != nullptr ? description : "";
  std::printf("description  %s (%zu characters)\n", quoted(utf8_from_ansi(text)).c_str(),
              text.size());
  std::printf("type code    %d\n", type);
  std::printf("driver name  %s\n", quoted(driver != nullptr ? driver : "").c_str());
  return kExitOk;
}

// --- list -------------------------------------------------------------------------------

int check_list(const Arguments& arguments) {
  return check_words("list", arguments, {}, {}, 0, "");
}

int run_list(const Arguments&) {
  const char* headings[] = {"VISA name", "ZERN name", "LU", "board", "bus address", "key"};
  constexpr std::size_t kColumns = sizeof headings / sizeof headings[0];
  bool visa = visa_present();
  std::vector<std::vector<std::string>> rows;
  for (const InterfaceLine& line : g_session.list.lines()) {
    const Store& store = g_session.store;
    rows.push_back({visa ? entry_text(store, line.key, "VISAName") : "n/a",
                    entry_text(store, line.key, "Name"), entry_text(store, line.key, "LU"),
                    entry_text(store, line.key, "BoardNumber"),
                    entry_text(store, line.key, "BusAddress"), line.key});
  }
  // The store's texts are in its code page; the table is printed in UTF-8.
  for (auto& row : rows) {
    for (std::string& cell : row) cell = utf8_from_ansi(cell);
  }
  std::size_t widths[kColumns];
  for (std::size_t column = 0; column < kColumns; ++column) {
    widths[column] = std::string(headings[column]).size();
    for (const auto& row : rows) {
      widths[column] = std::max(widths[column], visible_text(row[column]).size());
    }
  }
  auto print_row = [&](const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t column = 0; column < kColumns; ++column) {
      std::string cell = visible_text(cells[column]);
      if (column + 1 < kColumns) cell.resize(widths[column] + 2, ' ');
      line += cell;
    }
    std::printf("%s\n", line.c_str());
  };
  print_row(std::vector<std::string>(headings, headings + kColumns));
  for (const auto& row : rows) {
    std::vector<std::string> shown = row;
    for (std::string& cell : shown) {
      if (cell.empty()) cell = "-";
    }
    print_row(shown);
  }
  if (rows.empty()) std::printf("(the interface list is empty)\n");
  std::size_t rejected = 0;
  for (const ValidationResult& result : g_session.validation) rejected += result.accepted ? 0 : 1;
  if (rejected != 0) {
    std::printf("%zu stored entr%s rejected at start-up and not listed\n", rejected,
                rejected == 1 ? "y was" : "ies were");
  }
  return kExitOk;
}

// --- auto -------------------------------------------------------------------------------

int check_auto(const Arguments& arguments) {
  return check_words("auto", arguments, {}, {}, 0, "");
}

int run_auto(const Arguments&) {
  std::size_t before = g_session.list.lines().size();
  int result = g_session.slot<AutoConfigureInterfacesFn>(kSlotAutoConfigureInterfaces)();
  trace("auto_configure_interfaces answered %d", result);
  if (print_lines_added(before) != 0) return kExitOk;
  return explain_nothing_added();
}

// --- add --------------------------------------------------------------------------------

int check_add(const Arguments& arguments) {
  // The value of --flags is examined only once the words themselves have passed.
  int code = check_words("add", arguments, {"--flags"}, {"--flags"}, 0, "");
  return code != kExitOk ? code : check_flags("add", arguments);
}

int run_add(const Arguments& arguments) {
  std::size_t before = g_session.list.lines().size();
  std::size_t unshown = windows_not_shown();
  std::size_t dialogs = dialogs_run();
  HWND window = create_host_window();
  g_session.slot<DialogAddInterfaceEntryFn>(kSlotDialogAddInterfaceEntry)(
      reinterpret_cast<WindowHandle>(window), host_flags(arguments));
  destroy_host_window(window);
  if (print_lines_added(before) != 0) return kExitOk;
  int code = dialog_outcome(unshown, dialogs, "add");
  if (code == kExitCancelled) {
    std::printf("add cancelled: no line was added to the interface list\n");
  }
  if (code != kExitOk) return code;
  // A dialog that ended with OK and added nothing said why in its own boxes.
  if (dialogs_run() > dialogs) {
    std::printf("no line was added to the interface list\n");
    return kExitOk;
  }
  return explain_nothing_added();
}

// --- edit -------------------------------------------------------------------------------

int check_edit(const Arguments& arguments) {
  // --flags is listed twice: once as an allowed option and once as one that takes a value.
  int code = check_words("edit", arguments, {"--flags"}, {"--flags"}, 1, "KEY");
  return code != kExitOk ? code : check_flags("edit", arguments);
}

int run_edit(const Arguments& arguments) {
  std::string given = entry_key_argument(arguments);
  std::string key;
  int code = check_stored_key(given, key);
  if (code != kExitOk) return code;
  EntryHandle handle = g_session.store.entry_handle(key.c_str());
  if (handle == nullptr) {
    std::fprintf(stderr, "tessera-host: tarnex32.dll gave no handle for entry %s\n",
                 quoted(key).c_str());
    return kExitStore;
  }
  bool rejected = std::any_of(
      g_session.validation.begin(), g_session.validation.end(),
      [&](const ValidationResult& result) { return result.key == key && !result.accepted; });
  std::size_t first_box = boxes_shown();
  std::size_t unshown = windows_not_shown();
  std::size_t dialogs = dialogs_run();
  HWND window = create_host_window();
  g_session.slot<DialogUpdateInterfaceEntryFn>(kSlotDialogUpdateInterfaceEntry)(
      reinterpret_cast<WindowHandle>(window), host_flags(arguments), handle);
  destroy_host_window(window);
  code = dialog_outcome(unshown, dialogs, "edit");
  if (code == kExitNoDisplay) return code;
  if (rejected && !settle_rejected_entry(g_session, key, handle, first_box)) {
    std::printf("entry %s: %sstill rejected, not in the interface list\n", quoted(given).c_str(),
                code == kExitCancelled ? "edit cancelled; " : "");
    return code;
  }
  if (code == kExitCancelled) {
    std::printf("entry %s: edit cancelled; nothing was changed\n", quoted(given).c_str());
    return code;
  }
  if (rejected) std::printf("entry %s: accepted\n", quoted(given).c_str());
  const InterfaceLine* line = g_session.list.find_key(key);
  std::printf("entry %s: %s\n", quoted(given).c_str(),
              line != nullptr ? ("line " + quoted(utf8_from_ansi(line->row))).c_str()
                              : "not in the interface list");
  return kExitOk;
}

// --- delete -----------------------------------------------------------------------------

int check_delete(const Arguments& arguments) {
  // --keep-names is allowed but takes no value, so in "delete --keep-names K1" the word K1 is
  // still the key.
  return check_words("delete", arguments, {"--keep-names"}, {}, 1, "KEY");
}

int run_delete(const Arguments& arguments) {
  std::string given = entry_key_argument(arguments);
  std::string key;
  int code = check_stored_key(given, key);
  if (code != kExitOk) return code;
  // Only an accepted entry holds its names and logical unit; releasing those of a rejected
  // one would free the values of the entry it conflicts with.
  EntryHandle handle = g_session.store.entry_handle(key.c_str());
  bool active = handle != nullptr && entry_handle_active(handle) != 0;
  int release = arguments.has("--keep-names") || !active ? 0 : 1;
  if (!arguments.has("--keep-names") && !active) {
    std::printf("entry %s is not active: its names and logical unit are not released\n",
                quoted(given).c_str());
  }
  int result =
      g_session.slot<DeleteInterfaceEntryFn>(kSlotDeleteInterfaceEntry)(key.c_str(), release);
  trace("delete_interface_entry(%s, %d) answered %d", quoted(key).c_str(), release, result);
  std::printf("entry %s deleted: %s\n", quoted(given).c_str(),
              result != 0 && active ? "its board is free again" : "no detected board was freed");
  const InterfaceLine* line = g_session.list.find_key(key);
  if (line != nullptr) {
    std::printf("line %s removed from the interface list\n",
                quoted(utf8_from_ansi(line->row)).c_str());
    g_session.list.remove_key(key);
  }
  return kExitOk;
}

// --- boards ---------------------------------------------------------------------------

int check_boards(const Arguments& arguments) {
  return check_words("boards", arguments, {}, {}, 0, "");
}

int run_boards(const Arguments&) {
  print_board_report(g_session);
  return kExitOk;
}

// --- validate ---------------------------------------------------------------------------

int check_validate(const Arguments& arguments) {
  return check_words("validate", arguments, {}, {}, 0, "");
}

int run_validate(const Arguments&) {
  std::size_t rejected = 0;
  for (const ValidationResult& result : g_session.validation) {
    std::printf("%-10s %s", result.accepted ? "accepted" : "rejected",
                quoted(utf8_from_ansi(result.key)).c_str());
    if (result.accepted) {
      const InterfaceLine* line = g_session.list.find_key(result.key);
      if (line != nullptr) std::printf("  line %s", quoted(utf8_from_ansi(line->row)).c_str());
    } else {
      ++rejected;
    }
    std::printf("\n");
    for (std::size_t box : result.boxes) {
      std::printf("           warning %s: %s\n", quoted(shown_box(box).caption).c_str(),
                  quoted(shown_box(box).text).c_str());
    }
  }
  std::printf("%zu stored entr%s validated, %zu rejected\n", g_session.validation.size(),
              g_session.validation.size() == 1 ? "y" : "ies", rejected);
  return rejected == 0 ? kExitOk : kExitRejected;
}

const EntryCommand kCommands[] = {
    {"describe", "print the interface type's description, type code and driver name",
     "usage: tessera-host describe\n"
     "\n"
     "Loads the plug-in and prints its description (slot 0, with its TAB shown as \\t), its\n"
     "type code (slot 1) and its driver name (slot 2). Stored entries are not validated.\n",
     check_describe, run_describe},
    {"list", "print the interface list as a table",
     "usage: tessera-host list\n"
     "\n"
     "Loads the plug-in, validates the stored entries as at start-up and prints the interface\n"
     "list: VISA name, ZERN name, logical unit, board, bus address and key of each entry, read\n"
     "from the configuration store.\n",
     check_list, run_list},
    {"auto", "configure every detected but unconfigured board with defaults",
     "usage: tessera-host auto\n"
     "\n"
     "Validates the stored entries, then calls the plug-in's automatic configuration (slot 8)\n"
     "and shows each line it adds to the interface list. When it adds none, says why: every\n"
     "board found has an entry (exit code 0), or the plug-in refused, as its NI-488.2\n"
     "version gate does with an older or unread version (exit code 8).\n",
     check_auto, run_auto},
    {"add", "add an interface in the plug-in's dialogs",
     "usage: tessera-host add [--flags N]\n"
     "\n"
     "Validates the stored entries, opens a small host window and calls the plug-in's add\n"
     "operation (slot 6) with it as owner and the host flags N (default 0). The board\n"
     "selection and configuration dialogs appear on the display and are answered there;\n"
     "the lines the plug-in delivers are printed. Exit code 7 when a dialog was cancelled,\n"
     "8 when the plug-in refused (its NI-488.2 version gate), 9 when a dialog or box could\n"
     "not be shown (no display).\n",
     check_add, run_add},
    {"edit", "edit a stored entry in the plug-in's configuration dialog",
     "usage: tessera-host edit KEY [--flags N]\n"
     "\n"
     "Validates the stored entries, then calls the plug-in's update operation (slot 7) with a\n"
     "host window as owner, the host flags N (default 0) and the handle of entry KEY. The\n"
     "configuration dialog appears on the display; the lines the plug-in removes and adds\n"
     "are printed. An entry rejected at start-up can be edited too: its handle then says\n"
     "whether the plug-in accepted its new values. Exit code 3 when no stored entry of this\n"
     "plug-in has the key, 7 when the dialog was cancelled, 9 when it could not be shown.\n",
     check_edit, run_edit},
    {"delete", "delete a stored entry",
     "usage: tessera-host delete KEY [--keep-names]\n"
     "\n"
     "Validates the stored entries, then calls the plug-in's delete operation (slot 3) for\n"
     "entry KEY, releasing its names and logical unit first unless --keep-names is given\n"
     "or the entry was rejected at start-up (it holds none), and takes its line from the\n"
     "interface list. Exit code 3 when no stored entry of this plug-in has the key.\n",
     check_delete, run_delete},
    {"validate", "validate every stored entry and report each",
     "usage: tessera-host validate\n"
     "\n"
     "Validates every stored entry of the plug-in's driver in key order (slot 4), as at\n"
     "start-up, and reports each as accepted or rejected with the warning the plug-in showed.\n"
     "Exit code 4 when any entry was rejected.\n",
     check_validate, run_validate},
    {"boards", "report the boards the plug-in found and the ones it configured",
     "usage: tessera-host boards\n"
     "\n"
     "Loads the plug-in and validates the stored entries, then reports which NI GPIB boards\n"
     "it works with. The plug-in does not show its board table; that it loaded means its\n"
     "detection found at least one board. The report adds what the installation offers the\n"
     "detection (boards declared in plinth.ini, whether the enumeration runs and which\n"
     "boards the simulated GPIBN32.DLL reports, the NI-488.2 version and the version gate of\n"
     "add and auto), the boards that accepted entries configure, and those still free.\n",
     check_boards, run_boards},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

const EntryCommand* entry_commands() {
  return kCommands;
}

int run_entry_command(const EntryCommand& command, const Arguments& arguments) {
  int code = command.check(arguments);
  if (code != kExitOk) return code;
  code = open_plugin(g_session);
  if (code != kExitOk) return code;
  if (command.run != run_describe) {
    code = validate_stored_entries(g_session, command.run != run_validate);
  }
  if (code == kExitOk) code = command.run(arguments);
  close_plugin(g_session);
  // A box that could not be shown was answered by nobody: the run fails even when its
  // command did not.
  if (code == kExitOk && windows_not_shown() != 0) code = kExitNoDisplay;
  return code;
}

}  // namespace tessera_host
