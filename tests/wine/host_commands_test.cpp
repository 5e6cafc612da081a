// tessera-host as a user drives it: command lines against prepared installations, each run
// as its own process (the plug-in's fatal error ends it), checked by exit code and output.
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <atomic>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "dialogs/dialog_ids.h"
#include "support/entries_store.h"
#include "support/wine_fixture.h"

namespace brisel_wine {
namespace {

// Runs tessera-host as a child process for each step of a table of cases and judges it by its exit
// code and by the texts its output must and must not contain. The installation is prepared once
// per case, and the steps then run in order against it, so a step can rely on what earlier ones
// stored. Where a step expects the configuration dialog, a second thread looks for the child's
// window and answers it while the main thread waits for the host to end. New behaviour is covered
// by adding a row to kCases, whose name becomes the test's name.
constexpr char kConfigCaption[] = "GPIB Using NI-488.2 -- Configuration";
// A host stuck at a dialog that nobody answers is reported as a timed-out step after 60 seconds
// instead of holding up the run for good.
constexpr DWORD kHostTimeoutMs = 60000;

enum class Installation {
  kNone,             // nothing: the host's own install command sets it up
  kBoards01,         // boards 0 and 1 reported by the enumeration library, VISA installed
  kBoards01NoVisa,   // the same without VISA
  kNoBoards,         // the suite without any board
  kNoUtilityLibrary  // boards, but no plinth\tarnex32.dll under the base directory
};

// What is done in the plug-in's configuration dialog once it is open in the host.
enum class DialogAnswer {
  kNone,
  kOk,
  kCancel,
  kRenameAndOk  // the ZERN name becomes kNewName, then OK
};

constexpr char kNewName[] = "bench0";

struct Step {
  Step(std::vector<std::string> arguments, DWORD exit_code, std::vector<std::string> shows,
       std::vector<std::string> hides = {}, DialogAnswer dialog = DialogAnswer::kNone,
       std::function<void()> before = {})
      : arguments(std::move(arguments)),
        exit_code(exit_code),
        shows(std::move(shows)),
        hides(std::move(hides)),
        dialog(dialog),
        before(std::move(before)) {}

  std::vector<std::string> arguments;  // "{base}" and "{tarnex}" are filled in
  DWORD exit_code;
  // Lines or parts of lines of the output; one starting with "err:" of standard error alone,
  // one starting with "out:" of standard output alone.
  std::vector<std::string> shows;
  // Texts that must be absent, for results that exit code and shows cannot prove, such as an auto
  // that exits with 0 but must not add a line again.
  std::vector<std::string> hides;
  DialogAnswer dialog;
  std::function<void()> before;  // prepares the store before the step runs
};

struct HostCase {
  const char* name;
  Installation installation;
  // All steps of a case share one installation and are not independent: removing or reordering one
  // can change what the later ones find.
  std::vector<Step> steps;
};

// GoogleTest finds this overload through the argument's namespace when it prints a parameter.
// Without it a failure would show the raw bytes of the struct.
void PrintTo(const HostCase& host_case, std::ostream* out) {
  *out << host_case.name;
}

std::string entry_key_path(const std::string& key) {
  return std::string(kSuiteRoot) + "\\Interfaces\\" + key;
}

// A stored entry written directly into the store, as another program could leave it.
std::function<void()> store_entry(const std::string& key, const std::string& name,
                                  const std::string& driver) {
  // Captured by copy, because the arguments are temporaries of the kCases initialiser and are gone
  // long before the step runs. A failed ASSERT leaves only this lambda, so the test body has to
  // look for the failure itself.
  return [=] {
    ASSERT_TRUE(create_key(entry_key_path(key)));
    ASSERT_TRUE(set_string(entry_key_path(key), "Name", name));
    ASSERT_TRUE(set_string(entry_key_path(key), "Interface", driver));
  };
}

// Looks the process up in a system-wide snapshot and compares its recorded parent with this
// process. Only a direct child counts, and a snapshot that cannot be taken gives false, so the
// caller simply goes on searching.
bool is_child_of_this_process(DWORD process) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  PROCESSENTRY32 entry = {};
  // Process32First fails unless the size is set beforehand.
  entry.dwSize = sizeof entry;
  bool child = false;
  // The result is overwritten on each pass, so the !child condition is what keeps a match once it
  // is found.
  for (BOOL more = Process32First(snapshot, &entry); more && !child;
       more = Process32Next(snapshot, &entry)) {
    child = entry.th32ProcessID == process && entry.th32ParentProcessID == GetCurrentProcessId();
  }
  CloseHandle(snapshot);
  return child;
}

// Carries the window out of the EnumWindows callback, which can only return whether to go on;
// found stays null when nothing matched.
struct DialogSearch {
  HWND found = nullptr;
};

// EnumWindows calls this for each top-level window: TRUE moves on to the next, FALSE ends the
// search. Caption and class are compared first, so the costly process snapshot is taken only for a
// window that already looks right.
BOOL CALLBACK find_child_dialog(HWND window, LPARAM parameter) {
  char caption[128] = {};
  char class_name[16] = {};
  GetWindowTextA(window, caption, sizeof caption);
  GetClassNameA(window, class_name, sizeof class_name);
  // #32770 is the system's window class for dialogs. A longer class name is cut to 15 characters
  // in the buffer and still cannot equal these six.
  if (lstrcmpA(caption, kConfigCaption) != 0 || lstrcmpA(class_name, "#32770") != 0) return TRUE;
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (!is_child_of_this_process(process)) return TRUE;  // another test's dialog
  reinterpret_cast<DialogSearch*>(parameter)->found = window;
  return FALSE;
}

// Presses a button of the configuration dialog that the host (a child of this process)
// opens, as soon as it is up; gives up when told to stop.
class DialogPresser {
 public:
  explicit DialogPresser(DialogAnswer answer) : answer_(answer) {
    // With kNone no thread is started, pressed() stays false and the destructor has nothing to
    // join.
    if (answer_ != DialogAnswer::kNone) thread_ = std::thread([this] { run(); });
  }
  ~DialogPresser() {
    // The flag must be set before the join, or a thread that never found a dialog would poll for
    // ever. The join itself is needed because the thread uses this object's members and because
    // destroying a joinable std::thread ends the program.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  bool pressed() const { return pressed_; }

 private:
  // Polls about every 50 ms until one dialog has been answered or the destructor asks it to stop.
  // It answers at most one dialog, so a step whose command opened a second one would run into the
  // timeout.
  void run() {
    while (!stop_ && !pressed_) {
      // A new search on each pass starts with a null handle, so a window found earlier but not yet
      // visible is looked up again.
      DialogSearch search;
      EnumWindows(find_child_dialog, reinterpret_cast<LPARAM>(&search));
      // A dialog can be found by its caption before it is shown, so visibility is waited for too.
      if (search.found != nullptr && IsWindowVisible(search.found)) {
        Sleep(200);  // let it finish coming up
        if (answer_ == DialogAnswer::kRenameAndOk) {
          // Sent, not posted: the call returns once the field has taken the text, so the new name
          // is in place before OK arrives. The system carries WM_SETTEXT's string across to the
          // other process.
          SendMessageA(GetDlgItem(search.found, brisel::kIdConfigName), WM_SETTEXT, 0,
                       reinterpret_cast<LPARAM>(kNewName));
        }
        // Both kOk and kRenameAndOk end with the OK button; only kCancel takes the other one.
        int button = answer_ == DialogAnswer::kCancel ? IDCANCEL : brisel::kIdConfigOk;
        // Posted, so this thread does not wait for the handler, which may close the dialog or open
        // a box of its own. The button's handle goes along as in the message a real click
        // produces.
        PostMessageA(search.found, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(search.found, button)));
        pressed_ = true;
      }
      Sleep(50);
    }
  }

  DialogAnswer answer_;
  std::atomic<bool> stop_{false};
  // Written by the polling thread and read by the test's thread, hence atomic.
  std::atomic<bool> pressed_{false};
  std::thread thread_;
};

// Replaces every occurrence of both placeholders, so with a base of C:\t the argument {base}\x
// becomes C:\t\x. An argument without placeholders comes back unchanged.
std::string fill_in(std::string argument, const std::string& base) {
  const std::pair<std::string, std::string> places[] = {
      {"{base}", base}, {"{tarnex}", beside_program("tarnex32.dll")}};
  for (const auto& [place, text] : places) {
    // The search starts again from the front after each replacement, so the text put in must not
    // contain its own placeholder, or the loop would not end.
    for (std::size_t at = argument.find(place); at != std::string::npos;
         at = argument.find(place)) {
      argument.replace(at, place.size(), text);
    }
  }
  return argument;
}

// The output a part of Step::shows or hides is looked for in, and the part without its prefix.
std::pair<const std::string&, std::string> stream_of(const ChildRun& run, const std::string& part) {
  if (part.compare(0, 4, "err:") == 0) return {run.error, part.substr(4)};
  if (part.compare(0, 4, "out:") == 0) return {run.standard_output, part.substr(4)};
  return {run.output, part};
}

class HostCommandsTest : public WineTest, public ::testing::WithParamInterface<HostCase> {
 protected:
  // An ASSERT that fails in here returns from this function only; the test body notices it at its
  // first step, before the host is run.
  void prepare(Installation installation) {
    switch (installation) {
      case Installation::kNone:
        break;
      case Installation::kBoards01:
        install_suite_with_boards("", "0,1");
        break;
      case Installation::kBoards01NoVisa:
        install_suite_with_boards("", "0,1");
        // This follows the install because the install leaves VISA present.
        ASSERT_TRUE(set_visa_present(0));
        break;
      case Installation::kNoBoards:
        install_suite_with_boards("", "");
        break;
      case Installation::kNoUtilityLibrary:
        // Set up piece by piece, since install_suite_with_boards would bring the library along.
        // Boards are still simulated, so that the load is not refused for want of a board before
        // the library is needed.
        ASSERT_TRUE(set_base_directory(folder.path()));
        ASSERT_TRUE(set_simulated_boards("0,1"));
        ASSERT_TRUE(set_ni_version("2.0"));
        break;
    }
  }

  ChildRun run_host(const Step& step) {
    std::vector<std::string> arguments = {"--hklm", hklm.subkey()};
    for (const std::string& argument : step.arguments) {
      arguments.push_back(fill_in(argument, folder.path()));
    }
    ChildOptions options;
    options.timeout_ms = kHostTimeoutMs;
    options.separate_error = true;
    DialogPresser presser(step.dialog);
    ChildRun run = run_child(beside_program("tessera-host.exe"), arguments, options);
    if (step.dialog != DialogAnswer::kNone) {
      EXPECT_TRUE(presser.pressed()) << "no dialog came up";
    }
    return run;
  }
};

TEST_P(HostCommandsTest, CommandLinesGiveTheirExitCodesAndOutput) {
  const HostCase& host_case = GetParam();
  prepare(host_case.installation);
  for (std::size_t index = 0; index < host_case.steps.size(); ++index) {
    const Step& step = host_case.steps[index];
    std::string command;
    for (const std::string& argument : step.arguments) command += " " + argument;
    SCOPED_TRACE("step " + std::to_string(index + 1) + ": tessera-host" + command);
    if (step.before) step.before();
    if (HasFatalFailure()) return;
    ChildRun run = run_host(step);
    ASSERT_TRUE(run.started) << "no " << beside_program("tessera-host.exe");
    ASSERT_FALSE(run.timed_out) << run.output;
    EXPECT_EQ(run.exit_code, step.exit_code) << run.output;
    for (const std::string& part : step.shows) {
      auto [stream, text] = stream_of(run, part);
      EXPECT_NE(stream.find(text), std::string::npos) << "missing: " << part << "\n" << run.output;
    }
    for (const std::string& part : step.hides) {
      auto [stream, text] = stream_of(run, part);
      EXPECT_EQ(stream.find(text), std::string::npos) << "unexpected: " << part << "\n"
                                                      << run.output;
    }
  }
}

const std::string kAddedGpib0 = R"(out:added line " GPIB0\tgpib0" (entry "intf0"))";
const std::string kAddedGpib1 = R"(out:added line " GPIB1\tgpib1" (entry "intf1"))";
const std::string kNoLineAdded = "no line was added to the interface list";
const std::string kTableHeading = "out:VISA name  ZERN name  LU  board  bus address  key";
const std::string kListedGpib0 = "out:GPIB0      gpib0      32  0      21           intf0";
const std::string kListedGpib1 = "out:GPIB1      gpib1      33  1      21           intf1";
// What only --trace shows: the plug-in's calls and answers.
const std::vector<std::string> kInternalWords = {"add_interface_line", "remove_interface_line",
                                                 "answered", "slot", "[trace]"};

const HostCase kCases[] = {
    {"DescribeShowsTheConstantsWithTheTabVisible",
     Installation::kBoards01,
     {{{"describe"},
       0,
       {R"(out:description  " GPIB\tGPIB Using NI-488.2" (25 characters))", "out:type code    8",
        R"(out:driver name  "nigpib")"}}}},
    {"AutoAddsALinePerBoardOnceAndListShowsTheStoredValues",
     Installation::kBoards01,
     {{{"boards"},
       0,
       {"  board enumeration       ", "reports GPIB0, GPIB1",
        "boards to be found      GPIB0, GPIB1",
        R"(NI-488.2 version        "2.0"; add and auto go ahead)",
        "Boards still without an entry: GPIB0, GPIB1"}},
      {{"--answer-boxes", "auto"},
       0,
       {kAddedGpib0, kAddedGpib1, "out:2 lines added"},
       kInternalWords},
      {{"boards"},
       0,
       {R"(GPIB0    entry "intf0"  ZERN name gpib0)", R"(GPIB1    entry "intf1"  ZERN name gpib1)",
        "Boards still without an entry: none"}},
      // Nothing to do is no failure, and says why.
      {{"--answer-boxes", "auto"},
       0,
       {"out:" + kNoLineAdded + ": every board found already has an entry (GPIB0, GPIB1)"},
       {"added line"}},
      {{"list"}, 0, {kTableHeading, kListedGpib0, kListedGpib1}},
      {{"validate"},
       0,
       {R"(out:accepted   "intf0"  line " GPIB0\tgpib0")",
        "out:2 stored entries validated, 0 rejected"}}}},
    {"WithoutVisaRowsAndListCarryNa",
     Installation::kBoards01NoVisa,
     {{{"auto"}, 0, {R"(added line "n/a\tgpib0" (entry "intf0"))"}},
      {{"list"}, 0, {"n/a        gpib0      32  0      21           intf0"}}}},
    {"DeleteFreesTheBoardAndTakesTheLine",
     Installation::kBoards01,
     {{{"auto"}, 0, {"2 lines added"}},
      {{"delete", "intf1"},
       0,
       {R"(out:entry "intf1" deleted: its board is free again)",
        R"(out:line " GPIB1\tgpib1" removed from the interface list)"},
       kInternalWords},
      {{"list"}, 0, {kListedGpib0}, {"intf1"}},
      {{"auto"}, 0, {kAddedGpib1, "1 line added"}}}},
    {"DeleteKeepNamesReleasesNothingAsTheTraceShows",
     Installation::kBoards01,
     {{{"auto"}, 0, {"2 lines added"}},
      {{"--trace", "delete", "intf0", "--keep-names"},
       0,
       {R"(err:[trace] delete_interface_entry("intf0", 0) answered 1)"}}}},
    {"UnknownAndForeignKeysAreRefused",
     Installation::kBoards01,
     {{{"edit", "intf7"}, 3, {R"(err:no stored entry has the key "intf7")"}},
      {{"delete", "intf7"}, 3, {R"(err:no stored entry has the key "intf7")"}},
      {{"delete", "intf6"},
       3,
       {R"(err:entry "intf6" belongs to driver "otherdrv", not to this plug-in)"},
       {},
       DialogAnswer::kNone,
       store_entry("intf6", "other0", "otherdrv")}}},
    {"ValidateReportsARejectedEntryWithItsWarning",
     Installation::kBoards01,
     {{{"auto"}, 0, {"2 lines added"}},
      {{"--answer-boxes", "validate"},
       4,
       {R"(err:[message box] "gpib0 - Name Conflict")", "err:-> answered OK",
        R"(out:rejected   "intf5")",
        R"(out:           warning "gpib0 - Name Conflict": "The interface name gpib0 is already being used)",
        "out:3 stored entries validated, 1 rejected"},
       {"out:[message box]"},
       DialogAnswer::kNone,
       store_entry("intf5", "gpib0", "nigpib")},
      {{"--answer-boxes", "list"},
       0,
       {R"(err:stored entry "intf5" rejected at start-up)", kListedGpib0,
        "1 stored entry was rejected at start-up and not listed"}},
      // A rejected entry holds no names: releasing them would free those of intf0.
      {{"--answer-boxes", "--trace", "delete", "intf5"},
       0,
       {R"(entry "intf5" is not active: its names and logical unit are not released)",
        R"(err:[trace] delete_interface_entry("intf5", 0))"}},
      {{"validate"}, 0, {"2 stored entries validated, 0 rejected"}}}},
    {"AddWithEveryBoardConfiguredShowsTheBoxOnly",
     Installation::kBoards01,
     {{{"auto"}, 0, {"2 lines added"}},
      {{"--answer-boxes", "add"},
       0,
       {"err:[message box] \"Found  GPIB\\tGPIB Using NI-488.2 Interfaces Already Configured\"",
        kNoLineAdded + ": every board found already has an entry"}}}},
    {"AddAndEditThroughTheConfigurationDialog",
     Installation::kBoards01,
     {{{"auto"}, 0, {"2 lines added"}},
      {{"delete", "intf1"}, 0, {"deleted: its board is free again"}},
      {{"--answer-boxes", "add"},
       7,
       {"err:[dialog] \"GPIB Using NI-488.2 -- Configuration\" opened",
        "out:add cancelled: " + kNoLineAdded},
       {"added line"},
       DialogAnswer::kCancel},
      {{"--answer-boxes", "add"},
       0,
       {"err:[dialog] \"GPIB Using NI-488.2 -- Configuration\" opened", kAddedGpib1,
        "1 line added"},
       {},
       DialogAnswer::kOk},
      // Unchanged names leave the line as it is.
      {{"--answer-boxes", "--trace", "edit", "intf0"},
       0,
       {R"(out:entry "intf0": line " GPIB0\tgpib0")"},
       {"remove_interface_line", "add_interface_line"},
       DialogAnswer::kOk},
      // A new name replaces the line: the old row is found by its text.
      {{"--answer-boxes", "--trace", "edit", "intf0"},
       0,
       {R"(err:[trace] remove_interface_line(" GPIB0\tgpib0"))",
        R"(err:[trace] add_interface_line(" GPIB0\tbench0", entry "intf0"))",
        R"(out:entry "intf0": line " GPIB0\tbench0")"},
       {"no line has this text"},
       DialogAnswer::kRenameAndOk},
      {{"--answer-boxes", "--trace", "edit", "intf0"},
       7,
       {R"(out:entry "intf0": edit cancelled; nothing was changed)"},
       {"remove_interface_line", "add_interface_line"},
       DialogAnswer::kCancel},
      {{"list"}, 0, {"GPIB0      bench0     32  0      21           intf0", kListedGpib1}}}},
    {"EditOfAnEntryRejectedAtStartUpTakesItsStateFromItsHandle",
     Installation::kBoards01,
     {{{"auto"}, 0, {"2 lines added"}},
      {{"delete", "intf1"}, 0, {"deleted"}},
      // On the freed board 1, but with intf0's ZERN name: rejected at start-up.
      {{"--answer-boxes", "--trace", "edit", "intf5"},
       7,
       {R"(err:[message box] "gpib0 - Name Conflict")",
        R"(out:entry "intf5": edit cancelled; still rejected, not in the interface list)"},
       {"add_interface_line"},
       DialogAnswer::kCancel,
       [] {
         ASSERT_TRUE(
             write_stored_entry("intf5", with(default_entry_texts(1, 40, 1), "Name", "gpib0")));
       }},
      {{"--answer-boxes", "edit", "intf5"},
       0,
       {R"(out:entry "intf5": accepted)", R"(out:entry "intf5": line " GPIB1\tbench0")"},
       {},
       DialogAnswer::kRenameAndOk},
      {{"list"},
       0,
       {kListedGpib0, "GPIB1      bench0     40  1      21           intf5"},
       {"rejected at start-up"}}}},
    {"NoBoardRefusesTheLoadAndSaysWhatWasOffered",
     Installation::kNoBoards,
     {{{"describe"},
       2,
       {"err:the plug-in refused to load: no NI GPIB board was found",
        "err:Windows directory or in a folder on PATH (in this order)",
        "err:  boards to be found      none"},
       {"out:refused"}}}},
    {"MissingUtilityLibraryEndsTheProcessAfterTheFatalBox",
     Installation::kNoUtilityLibrary,
     {{{"--answer-boxes", "list"},
       1,
       {R"(err:[message box] "FATAL ERROR")", "err:| Unable to load tarnex dll",
        "err:-> answered OK", "err:\\plinth\\tarnex32.dll"},
       {kTableHeading}}}},
    {"MissingInstallationNamesTheHiveAndKeyRead",
     Installation::kNone,
     {{{"--answer-boxes", "describe"},
       1,
       {R"(err:[message box] "FATAL ERROR")",
        "err:it read HKEY_CURRENT_USER\\Software\\brisel-tests\\",
        "err:\\SOFTWARE\\Corvane\\Quorra\\CurrentVersion (BaseDir not set",
        "err:no installation is there: set one up with tessera-host --hklm KEY install"},
       {"out:[message box]"}},
      {{"installation"},
       10,
       {"out:Registry root (HKEY_CURRENT_USER\\Software\\brisel-tests\\",
        "out:  BaseDir              (not set)",
        "err:the plug-in cannot start here: BaseDir is not set"},
       {"(HKLM"}}}},
    {"InstallSetsUpWhatTheHostThenLoads",
     Installation::kNone,
     {{{"install", "--base", "{base}", "--boards", "1", "--declare", "3", "--no-visa",
        "--ni-version", "1.4", "--tarnex", "{tarnex}"},
       0,
       {"boards reported [1], declared [3], VISA absent, NI-488.2 1.4"}},
      {{"installation"},
       0,
       {"MfgName              Corvane", "QuorraVisaPresent    0", "CurrentVersion       1.4",
        "SimulatedBoards      1", "[CfgNi488] GPIB3=yes", "[CfgNi488] AutoDetectCards=true",
        "\\plinth\\tarnex32.dll", "\\plinth\\plinth.ini"},
       {"missing"}},
      {{"boards"},
       0,
       {"declared in plinth.ini  GPIB3", "boards to be found      GPIB1, GPIB3",
        R"(NI-488.2 version        "1.4"; not asked for: a board is declared)"}},
      // Board 3 is declared, so the version gate is off; board 1 comes from the enumeration.
      {{"auto"},
       0,
       {R"(added line "n/a\tgpib1" (entry "intf0"))",
        R"(added line "n/a\tgpib3" (entry "intf1"))"}}}},
    // The host's account of the version gate against the plug-in's: 1.4 refused by both,
    // the minimum 1.5 let through by both.
    {"AnOldNiVersionIsRefusedAndTheReasonGiven",
     Installation::kNone,
     {{{"install", "--base", "{base}", "--boards", "0", "--ni-version", "1.5", "--tarnex",
        "{tarnex}"},
       0,
       {"boards reported [0]"}},
      {{"boards"}, 0, {R"(NI-488.2 version        "1.5"; add and auto go ahead)"}},
      {{"auto"}, 0, {kAddedGpib0}},
      {{"delete", "intf0"}, 0, {"deleted"}},
      {{"install", "--base", "{base}", "--boards", "0", "--ni-version", "1.4", "--tarnex",
        "{tarnex}"},
       0,
       {"boards reported [0]"}},
      {{"boards"},
       0,
       {"boards to be found      GPIB0\n",
        R"(NI-488.2 version        "1.4"; add and auto refuse (1.5 or later is needed))",
        "Boards still without an entry: GPIB0\n"}},
      {{"auto"},
       8,
       {R"(err:tessera-host: no line was added to the interface list: the plug-in refused: NI-488.2 version "1.4" is installed, 1.5 or later is needed while no board is declared in plinth.ini)"},
       {"added line"}},
      // The version is read whether or not the enumeration runs; without it the plug-in
      // reads none and refuses as well.
      {{"install", "--base", "{base}", "--boards", "0", "--declare", "1", "--no-autodetect",
        "--ni-version", "2.0", "--tarnex", "{tarnex}"},
       0,
       {"board enumeration off"}},
      {{"boards"}, 0, {R"(NI-488.2 version        "2.0"; not asked for: a board is declared)"}},
      {{"install", "--base", "{base}", "--boards", "none", "--no-autodetect", "--ni-version", "2.0",
        "--tarnex", "{tarnex}"},
       0,
       {}},
      {{"describe"}, 2, {R"(err:  NI-488.2 version        "2.0", not read by the plug-in)"}}}},
    {"UsageErrors",
     Installation::kBoards01,
     {{{}, 2, {"err:usage: tessera-host"}},
      {{"bogus"},
       2,
       {"err:tessera-host: unknown command \"bogus\" (see tessera-host --help)\n"},
       {"usage:"}},
      {{"--wide", "list"}, 2, {"err:unknown option --wide before the command"}, {"usage:"}},
      {{"edit"}, 2, {"err:missing KEY"}},
      {{"delete", "intf0", "intf1"}, 2, {"err:unexpected argument intf1"}},
      {{"list", "--wide"}, 2, {"err:unknown option --wide"}},
      {{"boards", "GPIB0"}, 2, {"err:unexpected argument GPIB0"}},
      {{"add", "--flags", "x"}, 2, {"err:--flags wants an integer"}},
      {{"install", "--declare", "12"}, 2, {"err:--declare wants board numbers 0 to 9"}},
      {{"install", "--boards", "12"}, 2, {"err:--boards wants board numbers 0 to 9"}},
      {{"install", "--ni-version", ""}, 2, {"err:--ni-version wants a version such as 2.1"}},
      {{"install", "--ni-version="}, 2, {"err:--ni-version wants a version such as 2.1"}},
      {{"install", "--base", "Quorra"}, 2, {"err:--base wants a full path"}},
      {{"edit", "--help"}, 0, {"out:usage: tessera-host edit KEY [--flags N]"}},
      {{"window", "intf0"}, 2, {"err:unexpected argument intf0"}},
      {{"window", "--help"}, 0, {"out:usage: tessera-host window", "Configure all   Ctrl+U"}},
      {{"help", "install"}, 0, {"out:usage: tessera-host install"}},
      {{"--version"}, 0, {"out:tessera-host 1.", "\\brisel32.dll 1."}},
      {{"-h"}, 0, {"out:usage: tessera-host", "out:7 add or edit was"}},
      {{"/?"}, 0, {"out:usage: tessera-host"}},
      {{"--help"}, 0, {"out:usage: tessera-host"}}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, HostCommandsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HostCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores here, and
                           // each name must be unique, so this limits what a case in kCases can be
                           // called.
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace brisel_wine
