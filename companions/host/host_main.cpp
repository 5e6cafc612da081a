// tessera-host: loads brisel32.dll the way the host utility does and drives it from the
// command line; also sets up and describes a simulated installation.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "host/box_watch.h"
#include "host/command_line.h"
#include "host/entry_commands.h"
#include "host/exit_codes.h"
#include "host/installation.h"
#include "host/suite_settings.h"
#include "host/window_command.h"

using namespace tessera_host;

namespace {

// Goes to stdout when help was asked for and to stderr after a usage error, so that redirected
// output stays free of error text.
void print_usage(std::FILE* out) {
  std::fprintf(out,
               "usage: tessera-host [--hklm KEY] [--answer-boxes] COMMAND [ARGUMENTS]\n"
               "       tessera-host COMMAND --help\n"
               "\n"
               "Commands that load the plug-in (brisel32.dll, beside the host) and validate the\n"
               "stored entries first, as the host does at start-up:\n");
  // The table ends at the entry whose name is null, so a command added to it shows up here without
  // another change.
  for (const EntryCommand* command = entry_commands(); command->name != nullptr; ++command) {
    std::fprintf(out, "  %-13s %s\n", command->name, command->summary);
  }
  // The trailing arguments fill the three %-13s %s pairs in order: window, install, installation.
  // A row added to the text needs its pair added in the same place.
  std::fprintf(out,
               "  %-13s %s\n"
               "Commands for the simulated installation (the plug-in is not loaded):\n"
               "  %-13s %s\n  %-13s %s\n"
               "\n"
               "  --hklm KEY      use HKEY_CURRENT_USER\\KEY (made when missing) in place of\n"
               "                  HKEY_LOCAL_MACHINE, for the host and the plug-in alike:\n"
               "                  an installation that leaves the machine's settings alone\n"
               "  --answer-boxes  answer the plug-in's message boxes with OK (they are echoed\n"
               "                  to the terminal either way); its dialogs are never answered\n"
               "\n"
               "Exit codes: 0 done; 1 the plug-in ended the process after its fatal error;\n"
               "2 usage error or the plug-in could not be loaded (refused: no board found);\n"
               "3 unknown entry key; 4 validate found rejected entries; 5 the configuration\n"
               "store is not reachable; 6 the installation could not be written.\n",
               "window", kWindowSummary, "install", "set up a simulated installation",
               "installation", "print the simulated installation");
}

}  // namespace

int main(int argc, char** argv) {
  // Plain line ends and nothing held back: the plug-in may end the process at any time.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::setvbuf(stdout, nullptr, _IONBF, 0);

  bool answer_boxes = false;
  bool help = false;
  std::string hklm_key;
  std::string command;
  Arguments arguments;
  // For example, --hklm Test install --boards 0 leaves hklm_key as Test, command as install, and
  // the words --boards and 0 for run_install. The host's own options are recognised after the
  // command as well, so a command cannot have an option of the same name.
  for (int index = 1; index < argc; ++index) {
    std::string word = argv[index];
    if (word == "--answer-boxes") {
      answer_boxes = true;
    } else if (word == "--hklm") {
      if (index + 1 >= argc) {
        std::fprintf(stderr, "tessera-host: --hklm needs a key under HKEY_CURRENT_USER\n");
        return kExitUsage;
      }
      // Steps over the key, which is taken as it stands; otherwise it would be read again as the
      // command.
      hklm_key = argv[++index];
    } else if (word == "--help" || word == "-h") {
      help = true;
    } else if (command.empty() && word.compare(0, 1, "-") != 0) {
      command = word;
    } else if (command.empty()) {
      std::fprintf(stderr, "tessera-host: unknown option %s before the command\n", word.c_str());
      print_usage(stderr);
      return kExitUsage;
    } else {
      // Options the host does not know land here too once a command is set; the command judges
      // them.
      arguments.words.push_back(word);
    }
  }
  // "help install" is turned into "install --help", and words after the topic are dropped. With no
  // topic the command stays empty and the general usage follows.
  if (command == "help") {
    help = true;
    command = arguments.words.empty() ? "" : arguments.words[0];
    arguments.words.clear();
  }
  if (command.empty()) {
    print_usage(help ? stdout : stderr);
    return help ? kExitOk : kExitUsage;
  }

  // Must come before a command reads or writes HKEY_LOCAL_MACHINE and before the plug-in is
  // loaded, or they would use the machine's real settings.
  if (!hklm_key.empty() && !redirect_machine_settings(hklm_key)) {
    std::fprintf(stderr, "tessera-host: cannot use HKEY_CURRENT_USER\\%s for HKEY_LOCAL_MACHINE\n",
                 hklm_key.c_str());
    return kExitUsage;
  }

  // These two return before the box watch and the entry table, so they work without the plug-in.
  if (command == "install" || command == "installation") {
    if (help) {
      std::fputs(command == "install" ? kInstallHelp : kInstallationHelp, stdout);
      return kExitOk;
    }
    return command == "install" ? run_install(arguments) : run_installation(arguments);
  }
  if (command == "window") {
    if (help) {
      std::fputs(kWindowHelp, stdout);
      return kExitOk;
    }
    // A failed watch is only reported; the command still runs.
    if (!start_box_watch(answer_boxes)) {
      std::fprintf(stderr, "tessera-host: cannot watch for message boxes\n");
    }
    int code = run_window_command(arguments);
    stop_box_watch();
    return code;
  }
  for (const EntryCommand* entry = entry_commands(); entry->name != nullptr; ++entry) {
    if (command != entry->name) continue;
    // Answered from the table, so help works where the plug-in cannot be loaded.
    if (help) {
      std::fputs(entry->help, stdout);
      return kExitOk;
    }
    // Before the load: the plug-in's fatal error box appears while it loads.
    if (!start_box_watch(answer_boxes)) {
      std::fprintf(stderr, "tessera-host: cannot watch for message boxes\n");
    }
    int code = run_entry_command(*entry, arguments);
    stop_box_watch();
    return code;
  }
  std::fprintf(stderr, "tessera-host: unknown command \"%s\"\n", command.c_str());
  print_usage(stderr);
  return kExitUsage;
}
