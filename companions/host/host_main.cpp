// tessera-host: loads brisel32.dll the way the host utility does and drives it from the
// command line; also sets up and describes a simulated installation.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/box_watch.h"
#include "host/command_line.h"
#include "host/entry_commands.h"
#include "host/exit_codes.h"
#include "host/host_files.h"
#include "host/installation.h"
#include "host/suite_settings.h"
#include "host/trace.h"
#include "host/wide_text.h"
#include "host/window_command.h"

using namespace tessera_host;

namespace {

void print_usage(std::FILE* out) {
  std::fprintf(out,
               "usage: tessera-host [--hklm KEY] [--answer-boxes] [--trace] COMMAND [ARGUMENTS]\n"
               "       tessera-host COMMAND --help\n"
               "       tessera-host --help | --version\n"
               "\n"
               "Commands that load the plug-in (brisel32.dll, beside the host) and validate the\n"
               "stored entries first, as the host does at start-up:\n");
  for (const EntryCommand* command = entry_commands(); command->name != nullptr; ++command) {
    std::fprintf(out, "  %-13s %s\n", command->name, command->summary);
  }
  std::fprintf(out,
               "  %-13s %s\n"
               "Commands for the simulated installation (the plug-in is not loaded):\n"
               "  %-13s %s\n  %-13s %s\n"
               "\n"
               "  --hklm KEY      use HKEY_CURRENT_USER\\KEY (made when missing) in place of\n"
               "                  HKEY_LOCAL_MACHINE, for the host and the plug-in alike:\n"
               "                  an installation that leaves the machine's settings alone\n"
               "  --answer-boxes  answer the plug-in's message boxes with OK (they are echoed\n"
               "                  on stderr either way); its dialogs are never answered\n"
               "  --trace         show the plug-in's calls and answers on stderr as well\n"
               "\n"
               "The boxes and dialogs need a display: under Wine without one, run the host\n"
               "under xvfb-run (or scripts/demo.sh); a box that cannot be shown is said so.\n"
               "\n"
               "Exit codes: 0 done; 1 the plug-in ended the process after its fatal error;\n"
               "2 usage error or the plug-in could not be loaded; 3 unknown entry key;\n"
               "4 validate found rejected entries; 5 the configuration store is not\n"
               "reachable; 6 the installation could not be written; 7 add or edit was\n"
               "cancelled; 8 the plug-in refused to add anything; 9 a message box or dialog\n"
               "could not be shown (no display); 10 installation: the plug-in cannot start\n"
               "on what is there.\n",
               "window", kWindowSummary, "install", "set up a simulated installation",
               "installation", "print the simulated installation");
}

// The version of the host, and that of the plug-in beside it.
void print_version() {
  std::printf("tessera-host %s\n", TESSERA_HOST_VERSION);
  std::string path = host_directory() + "\\brisel32.dll";
  std::wstring wide = wide_from_utf8(path);
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeW(wide.c_str(), &ignored);
  std::vector<unsigned char> data(size);
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (size != 0 && GetFileVersionInfoW(wide.c_str(), 0, size, data.data()) &&
      VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) &&
      fixed != nullptr) {
    std::printf("plug-in %s %u.%u.%u.%u\n", path.c_str(), HIWORD(fixed->dwFileVersionMS),
                LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
                LOWORD(fixed->dwFileVersionLS));
  } else {
    std::printf("plug-in %s: %s\n", path.c_str(),
                file_exists(path) ? "no version information" : "not found");
  }
}

// The command line as given, in UTF-8, whatever the ANSI code page can hold.
std::vector<std::string> command_line_words() {
  std::vector<std::string> words;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return words;
  for (int index = 1; index < count; ++index) words.push_back(utf8_from_wide(wide[index]));
  LocalFree(wide);
  return words;
}

bool is_help_switch(const std::string& word) {
  return word == "--help" || word == "-h" || word == "/?";
}

}  // namespace

int main() {
  // Plain line ends and nothing held back: the plug-in may end the process at any time.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  // The texts are UTF-8; a console shows them as such (a pipe or file gets the bytes).
  SetConsoleOutputCP(CP_UTF8);

  std::vector<std::string> words = command_line_words();
  bool answer_boxes = false;
  bool help = false;
  std::string hklm_key;
  std::string command;
  Arguments arguments;
  for (std::size_t index = 0; index < words.size(); ++index) {
    const std::string& word = words[index];
    if (word == "--answer-boxes") {
      answer_boxes = true;
    } else if (word == "--trace") {
      enable_trace();
    } else if (word == "--hklm") {
      if (index + 1 >= words.size() || words[index + 1].empty()) {
        std::fprintf(stderr, "tessera-host: --hklm needs a key under HKEY_CURRENT_USER\n");
        return kExitUsage;
      }
      hklm_key = words[++index];
    } else if (is_help_switch(word)) {
      help = true;
    } else if (word == "--version" && command.empty()) {
      print_version();
      return kExitOk;
    } else if (command.empty() && word.compare(0, 1, "-") != 0) {
      command = word;
    } else if (command.empty()) {
      std::fprintf(stderr,
                   "tessera-host: unknown option %s before the command (see tessera-host "
                   "--help)\n",
                   word.c_str());
      return kExitUsage;
    } else {
      arguments.words.push_back(word);
    }
  }
  if (command == "help") {
    help = true;
    command = arguments.words.empty() ? "" : arguments.words[0];
    arguments.words.clear();
  }
  if (command.empty()) {
    print_usage(help ? stdout : stderr);
    return help ? kExitOk : kExitUsage;
  }

  if (!hklm_key.empty() && !redirect_machine_settings(hklm_key)) {
    std::fprintf(stderr, "tessera-host: cannot use HKEY_CURRENT_USER\\%s for HKEY_LOCAL_MACHINE\n",
                 hklm_key.c_str());
    return kExitUsage;
  }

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
    if (!start_box_watch(answer_boxes)) {
      std::fprintf(stderr, "tessera-host: cannot watch for message boxes\n");
    }
    int code = run_window_command(arguments);
    stop_box_watch();
    return code;
  }
  for (const EntryCommand* entry = entry_commands(); entry->name != nullptr; ++entry) {
    if (command != entry->name) continue;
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
  std::fprintf(stderr, "tessera-host: unknown command \"%s\" (see tessera-host --help)\n",
               command.c_str());
  return kExitUsage;
}
