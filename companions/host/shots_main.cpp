// tessera-shots: the plug-in's windows as its users see them, for the documentation. Loads
// brisel32.dll the way tessera-host does, runs one scene against the installation prepared
// beforehand (tessera-host install, auto, delete), and lets a scripted user take the
// pictures and answer every window.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/box_watch.h"
#include "host/host_window.h"
#include "host/interface_window.h"
#include "host/plugin_session.h"
#include "host/scripted_user.h"
#include "host/suite_settings.h"

using namespace tessera_host;

namespace {

// Codes of this program alone: main and run_plugin_scene translate the results of the shared host
// functions into them instead of passing them on. print_usage lists the same values in its text,
// so the two must change together.
enum ShotsExit : int {
  kShotsDone = 0,
  kShotsUsage = 2,       // bad command line, or the plug-in could not be loaded
  kShotsStore = 5,       // the configuration store is not reachable
  kShotsUnfinished = 7,  // a window did not come up, or a picture was not written
};

// The scripted user finds a window by its exact caption, so these texts must match the plug-in's
// own to the character. A difference would leave the step waiting for a window that is never
// recognised.
constexpr char kConfigCaption[] = "GPIB Using NI-488.2 -- Configuration";
constexpr char kSelectCaption[] = "Select GPIB Board to Configure";
// Control ids of the plug-in's dialog templates (104 and 109), as a user's tool finds them.
constexpr int kBoardListId = 139;
// Press and type steps address controls by these numbers; they have to follow the dialog templates
// when those are renumbered.
constexpr int kNameFieldId = 131;
constexpr int kConfigOkId = 137;
constexpr int kConfigHelpId = 108;
constexpr char kHelpCaption[] = "'GPIB Using NI-488.2' Help";
constexpr char kFatalCaption[] = "FATAL ERROR";
constexpr char kBoardsCaption[] = "Boards";
constexpr char kRemoveCaption[] = "Remove Interface";

// The name becomes the file name: "help" is saved as help.bmp in the directory given on the
// command line. with_owner adds the window under a box, which commit-refusal uses to show the
// dialog behind the message.
UserStep picture(const std::string& caption, const std::string& name, bool with_owner = false) {
  UserStep step;
  step.caption = caption;
  step.action = UserAction::kPicture;
  step.text = name;
  step.with_owner = with_owner;
  return step;
}

UserStep press(const std::string& caption, int control) {
  UserStep step;
  step.caption = caption;
  step.action = UserAction::kPress;
  step.control = control;
  return step;
}

UserStep select(const std::string& caption, int control, int index) {
  UserStep step;
  step.caption = caption;
  step.action = UserAction::kSelect;
  step.control = control;
  step.index = index;
  return step;
}

// The virtual-key code travels in UserStep::index, the field that select uses for a list position;
// the action tells the two meanings apart.
UserStep key(const std::string& caption, int control, int virtual_key) {
  UserStep step;
  step.caption = caption;
  step.action = UserAction::kKey;
  step.control = control;
  step.index = virtual_key;
  return step;
}

UserStep type(const std::string& caption, int control, const std::string& text) {
  UserStep step;
  step.caption = caption;
  step.action = UserAction::kType;
  step.control = control;
  step.text = text;
  return step;
}

// Decides which way main runs a scene. The first three go through run_plugin_scene, which calls
// the plug-in directly; the last three open the host's own window and differ in the result main
// expects from it: a normal run, a refused load or an unreachable store.
enum class Operation {
  kAdd,
  kEdit,
  kValidateOnly,
  kHostWindow,
  kRefusedHostWindow,
  kStoreProblemHostWindow,
};

// name is what the command line is compared with. Line breaks in summary are part of the layout,
// since print_usage indents the text after each of them.
struct Scene {
  const char* name;
  const char* summary;
  Operation operation;
  std::vector<UserStep> steps;
};

// Steps stand in the order in which the windows come up, and each scene's steps close what they
// open: a box is answered before the dialog under it is pressed again. A window left open would
// keep its modal loop running and the plug-in call from returning. The pattern "* - Invalid Entry"
// matches any caption with that ending, whatever entry name comes before it.
std::vector<Scene> scenes() {
  const std::string conflict = "gpib0 - Interface Name Conflict";
  // The leading blank and the tab belong to the caption. Joined below, they give "Found", two
  // blanks, "GPIB", a tab and the rest; tidying the spacing would break the exact match.
  const std::string description = " GPIB\tGPIB Using NI-488.2";
  const std::string configured = "Found " + description + " Interfaces Already Configured";
  const std::string version = "Incorrect NI-488.2 Software Version";
  return {
      {"add",
       "add with several unconfigured boards and gpib0 in use: the\n"
       "board selection, the configuration of a new entry, and OK\n"
       "refused for the name gpib0",
       Operation::kAdd,
       {picture(kSelectCaption, "board-selection"), select(kSelectCaption, kBoardListId, 1),
        press(kSelectCaption, IDOK), picture(kConfigCaption, "config-new"),
        type(kConfigCaption, kNameFieldId, "gpib0"), press(kConfigCaption, kConfigOkId),
        picture(conflict, "commit-refusal", true), press(conflict, IDOK),
        press(kConfigCaption, IDCANCEL)}},
      {"edit",
       "edit the stored entry KEY: the configuration dialog of an\n"
       "existing entry, then its Help box",
       Operation::kEdit,
       {picture(kConfigCaption, "config-existing"), press(kConfigCaption, kConfigHelpId),
        picture(kHelpCaption, "help"), press(kHelpCaption, IDOK), press(kConfigCaption, IDCANCEL)}},
      {"validate",
       "validation of the stored entries, one of them without a\n"
       "logical unit",
       Operation::kValidateOnly,
       {picture("* - Invalid Entry", "validation-warning"), press("* - Invalid Entry", IDOK)}},
      {"board-warnings",
       "validation of the stored entries, the second on the first\n"
       "one's board and the third on board 7, which is not there",
       Operation::kValidateOnly,
       {picture("* - BoardNumber 0 already configured", "board-already-configured"),
        press("* - BoardNumber 0 already configured", IDOK),
        picture("* - BoardNumber 7 not found", "board-not-found"),
        press("* - BoardNumber 7 not found", IDOK)}},
      {"fatal",
       "start-up without the configuration utility library: the\n"
       "fatal box, after which the plug-in ends the process (exit\n"
       "code 1)",
       Operation::kValidateOnly,
       {picture(kFatalCaption, "fatal-error"), press(kFatalCaption, IDOK)}},
      {"ni-version",
       "add with an NI-488.2 version below 1.5 and no board\n"
       "declared",
       Operation::kAdd,
       {picture(version, "ni-version"), press(version, IDOK)}},
      {"all-configured",
       "add with every board configured",
       Operation::kAdd,
       {picture(configured, "all-configured"), press(configured, IDOK)}},
      {"no-boards",
       "the host window over an installation without a board: the\n"
       "plug-in refuses to load, silently, and the window says why",
       Operation::kRefusedHostWindow,
       {picture(kInterfaceWindowTitle, "no-boards"), press(kInterfaceWindowTitle, kCommandExit)}},
      {"window",
       "the host window (tessera-host window) over the stored\n"
       "entries, one of them rejected for its name: its warning,\n"
       "then the window with its lists and the rejected entry\n"
       "selected, its Boards box, and Remove's question (answered\n"
       "No)",
       Operation::kHostWindow,
       {press("* - Name Conflict", IDOK),
        key(kInterfaceWindowTitle, kIdConfiguredInterfaces, VK_END),
        picture(kInterfaceWindowTitle, "host-window"), press(kInterfaceWindowTitle, kCommandBoards),
        picture(kBoardsCaption, "boards"), press(kBoardsCaption, IDOK),
        press(kInterfaceWindowTitle, kCommandRemove), picture(kRemoveCaption, "remove-question"),
        press(kRemoveCaption, IDNO), press(kInterfaceWindowTitle, kCommandExit)}},
      {"store-unreachable",
       "the host window over a configuration utility library that\n"
       "is no store: the plug-in loads, and the window says what\n"
       "the host cannot do",
       Operation::kStoreProblemHostWindow,
       {picture(kInterfaceWindowTitle, "store-unreachable"),
        press(kInterfaceWindowTitle, kCommandExit)}},
  };
}

void print_usage(std::FILE* out) {
  std::fprintf(out,
               "usage: tessera-shots [--hklm KEY] SCENE DIRECTORY [ENTRY-KEY]\n"
               "\n"
               "Runs one scene, saves its pictures as DIRECTORY\\NAME.bmp and prints\n"
               "\"picture NAME.bmp WIDTHxHEIGHT\" for each. Scenes:\n");
  // Each scene's summary, its lines under one another.
  for (const Scene& scene : scenes()) {
    // Two blanks and a field of 19 put the summary in column 21, the same width that the "%21s"
    // below pads for continuation lines. The longest name, store-unreachable, has 17 characters
    // and still leaves a gap.
    std::fprintf(out, "  %-19s", scene.name);
    for (const char* c = scene.summary; *c != '\0'; ++c) {
      if (*c == '\n') {
        std::fprintf(out, "\n%21s", "");
      } else {
        std::fputc(*c, out);
      }
    }
    std::fputc('\n', out);
  }
  std::fprintf(out,
               "\n"
               "  --hklm KEY   use HKEY_CURRENT_USER\\KEY in place of HKEY_LOCAL_MACHINE\n"
               "\n"
               "Exit codes: 0 done; 2 usage error or the plug-in could not be loaded; 5 the\n"
               "configuration store is not reachable; 7 a window did not come up or a picture\n"
               "was not written.\n");
}

// Opens, validates, runs at most one dialog and closes again. Validation comes first for each
// operation, so its warnings appear before the dialog, and a kValidateOnly scene ends right after
// it. key matters for kEdit alone.
int run_plugin_scene(const Scene& scene, const std::string& key) {
  PluginSession session;
  int code = open_plugin(session);
  // open_plugin has already told the reason on stderr, and has left nothing loaded when it fails,
  // so there is nothing to close here.
  if (code != 0) return kShotsUsage;
  code = validate_stored_entries(session, true);
  if (code != 0) {
    close_plugin(session);
    return kShotsStore;
  }
  if (scene.operation == Operation::kAdd) {
    HWND window = create_host_window();
    // The call returns once the scripted user has closed the dialog. Its owner window therefore
    // has to exist before the call and is destroyed after it.
    session.slot<DialogAddInterfaceEntryFn>(kSlotDialogAddInterfaceEntry)(
        reinterpret_cast<WindowHandle>(window), 0);
    destroy_host_window(window);
  } else if (scene.operation == Operation::kEdit) {
    EntryHandle handle = session.store.entry_handle(key.c_str());
    // Checked before the host window is created, so this exit has just the plug-in to release.
    if (handle == nullptr) {
      std::fprintf(stderr, "tessera-shots: no stored entry has the key %s\n", key.c_str());
      close_plugin(session);
      return kShotsUsage;
    }
    HWND window = create_host_window();
    session.slot<DialogUpdateInterfaceEntryFn>(kSlotDialogUpdateInterfaceEntry)(
        reinterpret_cast<WindowHandle>(window), 0, handle);
    destroy_host_window(window);
  }
  close_plugin(session);
  return kShotsDone;
}

}  // namespace

int main(int argc, char** argv) {
  // Binary mode keeps each newline a single LF, where text mode would write CR LF.
  _setmode(_fileno(stdout), _O_BINARY);
  // Unbuffered, so that picture lines already reported are not lost when the plug-in ends the
  // process itself, as in the fatal scene.
  std::setvbuf(stdout, nullptr, _IONBF, 0);

  std::string hklm_key;
  std::vector<std::string> words;
  for (int index = 1; index < argc; ++index) {
    std::string word = argv[index];
    if (word == "--help" || word == "-h") {
      print_usage(stdout);
      return kShotsDone;
    }
    // A final --hklm without a KEY fails this test and falls through to the unknown-option
    // message.
    if (word == "--hklm" && index + 1 < argc) {
      hklm_key = argv[++index];
    } else if (word.compare(0, 1, "-") == 0) {
      std::fprintf(stderr, "tessera-shots: unknown option %s\n", word.c_str());
      print_usage(stderr);
      return kShotsUsage;
    } else {
      words.push_back(word);
    }
  }
  const Scene* scene = nullptr;
  // scene points into this vector, which must therefore live, unchanged, until main returns.
  // Calling scenes() directly in the loop would leave the pointer dangling.
  std::vector<Scene> known = scenes();
  for (const Scene& candidate : known) {
    if (!words.empty() && words[0] == candidate.name) scene = &candidate;
  }
  // The count covers the scene name and the directory, plus the entry key for kEdit: "edit" needs
  // three words, "add" two. One word too many is refused like one too few.
  std::size_t wanted = scene != nullptr && scene->operation == Operation::kEdit ? 3 : 2;
  if (scene == nullptr || words.size() != wanted) {
    print_usage(stderr);
    return kShotsUsage;
  }
  // Done before the plug-in is loaded, so that it and its libraries read the redirected settings
  // from their first access on.
  if (!hklm_key.empty() && !redirect_machine_settings(hklm_key)) {
    std::fprintf(stderr, "tessera-shots: cannot use HKEY_CURRENT_USER\\%s\n", hklm_key.c_str());
    return kShotsUsage;
  }

  // Armed first: a validation warning comes up while the stored entries are validated.
  if (!start_scripted_user(scene->steps, words[1])) {
    std::fprintf(stderr, "tessera-shots: cannot start the scripted user's timer\n");
    return kShotsUnfinished;
  }
  int code = kShotsDone;
  if (scene->operation == Operation::kHostWindow ||
      scene->operation == Operation::kRefusedHostWindow ||
      scene->operation == Operation::kStoreProblemHostWindow) {
    // The window shows each rejected entry's warning: the watch records them.
    start_box_watch(false);
    PluginSession session;
    int window_code = run_interface_window(session);
    stop_box_watch();
    // A refused load is what the refusal scene shows; its window then ends with 2.
    const bool refusal_wanted = scene->operation == Operation::kRefusedHostWindow;
    // Exit code 2 is forgiven when the refusal scene met the refusal itself. If the DLL was merely
    // missing, session.refused is false and the run still fails with 2.
    if (window_code == 2 && !(refusal_wanted && session.refused)) code = kShotsUsage;
    // The window opened over a loaded plug-in, so its picture does not show the refusal.
    if (window_code != 2 && refusal_wanted) code = kShotsUsage;
    // So is an unreachable store, for its own scene.
    const bool store_problem_wanted = scene->operation == Operation::kStoreProblemHostWindow;
    // The later tests win: a refusal scene that ends with 5 is first set to kShotsUsage above and
    // leaves here as kShotsStore. The store scene passes with 5 alone; any other result makes it a
    // usage error below.
    if (window_code == 5 && !store_problem_wanted) code = kShotsStore;
    if (window_code != 5 && store_problem_wanted) code = kShotsUsage;
  } else {
    code = run_plugin_scene(*scene, wanted == 3 ? words[2] : "");
  }
  stop_scripted_user();
  // A failed run takes precedence over an unfinished script, since it usually explains why windows
  // did not come up.
  if (code != kShotsDone) return code;
  if (!scripted_user_finished()) {
    // An empty failure with steps left over means that no step went wrong, but the plug-in or
    // window returned before the script reached its end.
    std::string failure = scripted_user_failure();
    std::fprintf(stderr, "tessera-shots %s: %s\n", scene->name,
                 failure.empty() ? "the scene ended before every window came up" : failure.c_str());
    return kShotsUnfinished;
  }
  return kShotsDone;
}
