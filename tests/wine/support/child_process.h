// Runs a helper program to its end and collects its exit code and its standard output: for
// what ends the whole process, as the fatal start-up error does.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace brisel_wine {

struct ChildRun {
  bool started = false;
  bool timed_out = false;
  DWORD exit_code = 0;
  std::string output;  // standard output and standard error, as written
  // With ChildOptions::separate_error: standard output alone, and standard error alone.
  std::string standard_output;
  std::string error;
};

struct ChildOptions {
  std::string working_directory;                   // empty: the caller's
  std::map<std::string, std::string> environment;  // added to or replacing the caller's
  DWORD timeout_ms = 120000;
  // The caller's thread goes on answering its windows' messages while it waits: for a child
  // that asks them something, as an accessibility client asks the windows it reads.
  bool answer_messages = false;
  // Standard output and standard error are read apart, into ChildRun::standard_output and
  // ::error; output then holds the one followed by the other.
  bool separate_error = false;
  // The program and arguments are UTF-8, passed on in UTF-16 (by default in the ANSI code
  // page, as given).
  bool utf8_command_line = false;
};

// The program and its arguments as one command line, each quoted so that the C runtime's
// parsing gives back exactly the texts.
std::string command_line_for(const std::string& program, const std::vector<std::string>& arguments);

ChildRun run_child(const std::string& program, const std::vector<std::string>& arguments,
                   const ChildOptions& options = ChildOptions());

// --- wine_loader.exe ------------------------------------------------------------------
// The loader loads brisel32.dll as the host does, answers and reports every message box on
// standard output, and exits with one of these codes. A fatal start-up error ends it with
// the module's own exit code instead (1).
inline constexpr DWORD kLoaderLoaded = 0;
inline constexpr DWORD kLoaderRefused = 2;
inline constexpr DWORD kLoaderUsage = 3;

struct LoaderReport {
  std::vector<std::pair<std::string, std::string>> boxes;  // caption, text
  bool said_loaded = false;
  bool said_refused = false;
  std::vector<std::string> freed;  // with --report-frees: each library freed, by file name
};

// One output line per box: "box", TAB, caption, TAB, text, with backslash, TAB, CR and LF
// written as \\, \t, \r and \n.
std::string escape_field(const std::string& text);
std::string unescape_field(const std::string& text);
LoaderReport parse_loader_output(const std::string& output);

// Runs wine_loader.exe from the given directory (by default the one beside the test
// program), its HKLM redirected to the scratch key under HKCU, with further options:
//   --refuse-confined-search  LoadLibraryExA answers the LOAD_LIBRARY_SEARCH_* flags as
//                             Windows 7 without its loader update does (invalid parameter)
//   --report-frees            a "freed", TAB, file name line for every FreeLibrary
//   --exit-loaded             ends the process with the module still loaded (after
//                             "loaded"), as a host that exits without unloading it does
//   --probe-loader            before the load and while each box is up: another thread
//                             makes a loader call, and a new thread is started; a "probe",
//                             TAB, moment, TAB, what, TAB, "done in N ms" or "still waiting
//                             after N ms" line for each
ChildRun run_loader(const std::string& hkcu_scratch_key, const ChildOptions& options = {},
                    const std::string& loader_directory = std::string(),
                    const std::vector<std::string>& loader_options = {});

}  // namespace brisel_wine
