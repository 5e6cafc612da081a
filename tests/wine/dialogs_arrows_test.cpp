// The arrow pairs of the configuration dialog as a keyboard user and a screen reader meet
// them: each pair is named by its field's label and valued by the field's text, as a reader
// in another process reads it, and tells of every step; the pair with the focus shows it
// around the field and the arrows, and no other pair shows anything.
#include <windows.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/api_patch.h"
#include "support/child_process.h"
#include "support/dialogs_fixture.h"
#include "support/focus_cue.h"
#include "support/test_paths.h"

namespace brisel_wine {
namespace {

constexpr int kName = 131;
constexpr int kConfigOk = 137;

struct Pair {
  int arrows;
  int field;
  const char* name;
};
const Pair kPairs[] = {
    {136, 135, "VISA Interface Name"},
    {133, 132, "Logical Unit"},
    {1010, 1009, "Bus Address"},
};

struct ReadObject {
  std::string name;
  std::string value;
};

// What a screen reader in another process reads of each pair's arrows, by their id.
std::map<int, ReadObject> read_from_another_process(HWND dialog) {
  std::vector<std::string> handles;
  std::map<std::string, int> ids;
  for (const Pair& pair : kPairs) {
    const std::string handle =
        std::to_string(reinterpret_cast<UINT_PTR>(GetDlgItem(dialog, pair.arrows)));
    handles.push_back(handle);
    ids[handle] = pair.arrows;
  }
  ChildOptions options;
  options.answer_messages = true;  // the reader asks the dialog's windows
  options.timeout_ms = 30000;
  const ChildRun run = run_child(beside_program("accessibility_reader.exe"), handles, options);
  EXPECT_EQ(run.exit_code, 0u) << run.output;
  std::map<int, ReadObject> read;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::istringstream parts(line);
    for (std::string part; std::getline(parts, part, '\t');) fields.push_back(part);
    if (fields.size() == 4 && fields[0] == "object" && ids.count(fields[1]) != 0) {
      read[ids[fields[1]]] = ReadObject{unescape_field(fields[2]), unescape_field(fields[3])};
    } else {
      ADD_FAILURE() << "reader: " << line;
    }
  }
  return read;
}

// The value-change events of this process's windows, as a reader's hook hears them.
std::vector<HWND> g_value_changes;

void CALLBACK on_value_change(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD,
                              DWORD) {
  if (object == OBJID_CLIENT && child == CHILDID_SELF) g_value_changes.push_back(window);
}

// Hands the events raised so far to the hook, which hears them from this thread's queue.
void hear_events() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

class DialogsArrowsTest : public DialogsTest {};
// Watches which control has the focus, which another test's window coming up would take away:
// runs alone (tests/wine/CMakeLists.txt).
class ArrowFocusCueAloneTest : public DialogsTest {};

// Each pair is named by its field's label and valued by the field's text, before and after
// a step up, as read from another process; each step that changes the value tells a reader.
TEST_F(DialogsArrowsTest, EachArrowPairIsNamedAndValuedForAReaderInAnotherProcess) {
  load("0");
  HWINEVENTHOOK hook =
      SetWinEventHook(EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr, &on_value_change,
                      GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  user.then(kConfigDialogCaption, [&](HWND dialog) {
    std::map<int, ReadObject> before = read_from_another_process(dialog);
    for (const Pair& pair : kPairs) {
      SCOPED_TRACE(pair.name);
      EXPECT_EQ(before[pair.arrows].name, pair.name);
      EXPECT_EQ(before[pair.arrows].value, control_text(dialog, pair.field));
    }
    EXPECT_EQ(before[136].value, "GPIB0");
    EXPECT_EQ(before[133].value, "32");
    EXPECT_EQ(before[1010].value, "21");

    hear_events();
    g_value_changes.clear();
    for (const Pair& pair : kPairs) scroll(dialog, pair.arrows, SB_LINEUP);
    std::map<int, ReadObject> after = read_from_another_process(dialog);
    for (const Pair& pair : kPairs) {
      SCOPED_TRACE(pair.name);
      EXPECT_EQ(after[pair.arrows].name, pair.name);
      EXPECT_EQ(after[pair.arrows].value, control_text(dialog, pair.field));
      EXPECT_NE(after[pair.arrows].value, before[pair.arrows].value);
      EXPECT_EQ(std::count(g_value_changes.begin(), g_value_changes.end(),
                           GetDlgItem(dialog, pair.arrows)),
                1);
    }
    EXPECT_EQ(after[136].value, "GPIB1");
    EXPECT_EQ(after[133].value, "33");
    EXPECT_EQ(after[1010].value, "22");

    // A step that changes nothing (the lowest bus address, then down again) tells nothing.
    for (int step = 0; step < 23; ++step) scroll(dialog, 1010, SB_LINEDOWN);
    EXPECT_EQ(control_text(dialog, 1009), "0");
    hear_events();
    g_value_changes.clear();
    scroll(dialog, 1010, SB_LINEDOWN);
    hear_events();
    EXPECT_TRUE(g_value_changes.empty());
    EXPECT_TRUE(click(dialog, IDCANCEL));
  });
  add_owned_by(nullptr);
  UnhookWinEvent(hook);
  EXPECT_TRUE(user.finished()) << user.report();
  EXPECT_TRUE(callbacks.added().empty());
}

// Waits up to timeout_ms for the object while this thread answers its windows' messages.
bool wait_answering(HANDLE object, DWORD timeout_ms) {
  const DWORD since = GetTickCount();
  while (GetTickCount() - since < timeout_ms) {
    if (MsgWaitForMultipleObjects(1, &object, FALSE, 20, QS_ALLINPUT) == WAIT_OBJECT_0) return true;
    hear_events();
  }
  return false;
}

struct KeepingReader {
  std::vector<std::string> arguments;
  ChildRun run;
};

DWORD WINAPI run_keeping_reader(void* reader) {
  auto* keeping = static_cast<KeepingReader*>(reader);
  keeping->run = run_child(beside_program("accessibility_reader.exe"), keeping->arguments);
  return 0;
}

// A reader in another process keeps the arrows' object past the dialog and the module's
// unload, on a host thread whose COM lives on: asking it then fails in the reader, and no
// call reaches the host, where the module's code is gone.
TEST_F(DialogsArrowsTest, AnArrowObjectAReaderKeepsCannotCallIntoTheUnloadedModule) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  load("0");
  const std::string event_name = "brisel-keeping-reader-" + std::to_string(GetCurrentProcessId());
  HANDLE got_objects = CreateEventA(nullptr, TRUE, FALSE, event_name.c_str());
  HANDLE ask = CreateEventA(nullptr, TRUE, FALSE, (event_name + "-ask").c_str());
  ASSERT_NE(got_objects, nullptr);
  ASSERT_NE(ask, nullptr);
  KeepingReader reader;
  HANDLE reading = nullptr;
  std::string handle;
  user.then(kConfigDialogCaption, [&](HWND dialog) {
    handle = std::to_string(reinterpret_cast<UINT_PTR>(GetDlgItem(dialog, 136)));
    reader.arguments = {"--keep", event_name, handle};
    reading = CreateThread(nullptr, 0, &run_keeping_reader, &reader, 0, nullptr);
    ASSERT_NE(reading, nullptr);
    EXPECT_TRUE(wait_answering(got_objects, 30000));
    EXPECT_TRUE(click(dialog, IDCANCEL));
  });
  add_owned_by(nullptr);
  EXPECT_TRUE(user.finished()) << user.report();
  ASSERT_TRUE(plugin_->unload());
  plugin_.reset();
  // The reader asks now; this thread goes on answering what reaches its apartment.
  ASSERT_NE(reading, nullptr);
  SetEvent(ask);
  EXPECT_TRUE(wait_answering(reading, 60000));
  CloseHandle(reading);
  CloseHandle(ask);
  CloseHandle(got_objects);
  CoUninitialize();
  EXPECT_EQ(reader.run.exit_code, 0u) << reader.run.output;
  EXPECT_NE(reader.run.output.find("object\t" + handle + "\tVISA Interface Name\tGPIB0"),
            std::string::npos)
      << reader.run.output;
  const std::size_t after = reader.run.output.find("after\t" + handle + "\t0x8");
  EXPECT_NE(after, std::string::npos) << "the kept object still answered: " << reader.run.output;
}

// What the thread's COM is: none, or the apartment it is in, as a second initialisation
// answers (and then undone).
std::string com_of_this_thread() {
  const HRESULT probe = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  if (probe == RPC_E_CHANGED_MODE) return "single-threaded";
  CoUninitialize();
  return probe == S_OK ? "none" : "multithreaded";
}

// The dialog takes COM for its time where the host's thread has none and leaves the thread as
// it found it: without COM, or in the apartment the host chose, initialised as often.
TEST_F(DialogsArrowsTest, TheThreadsComIsAsTheHostLeftItAfterTheDialog) {
  load("0");
  struct Case {
    const char* host;
    DWORD model;  // how the host initialised COM, or ~0u for not at all
  };
  const Case cases[] = {{"none", ~0u},
                        {"single-threaded", COINIT_APARTMENTTHREADED},
                        {"multithreaded", COINIT_MULTITHREADED}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("host's COM: ") + c.host);
    ASSERT_EQ(com_of_this_thread(), "none");
    if (c.model != ~0u) {
      ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, c.model)));
    }
    user.then(kConfigDialogCaption, [&](HWND dialog) {
      scroll(dialog, 133, SB_LINEUP);
      EXPECT_EQ(control_text(dialog, 132), "33");
      EXPECT_TRUE(click(dialog, IDCANCEL));
    });
    add_owned_by(nullptr);
    EXPECT_TRUE(user.finished()) << user.report();
    EXPECT_EQ(com_of_this_thread(), c.host);
    if (c.model != ~0u) CoUninitialize();
    EXPECT_EQ(com_of_this_thread(), "none") << "the dialog left COM initialised";
  }
}

// The focus cue: nothing around any pair while the name field has the focus; a frame in the
// dialog's text colour around the VISA name and its arrows after Tab, gone after the next
// Tab, which frames the logical unit; around the bus address after its refusal; in the
// system's colours under a high-contrast scheme. No other pair shows anything meanwhile.
TEST_F(ArrowFocusCueAloneTest, TheFocusedArrowPairAloneShowsAFrame) {
  load("0");
  user.then(kConfigDialogCaption, [&](HWND dialog) {
    // Focus cues as after a key press.
    SendMessageA(dialog, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    activate(dialog);
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, kName)), TRUE);
    ASSERT_EQ(focused_id(dialog), kName);
    std::map<int, std::vector<COLORREF>> unfocused;
    for (const Pair& pair : kPairs) {
      unfocused[pair.arrows] = ring_pixels(dialog, pair.field, pair.arrows);
      EXPECT_FALSE(framed(dialog, pair.field, pair.arrows, RGB(0, 0, 0))) << pair.name;
    }
    // Only the pair with the focus differs from how it looked without it.
    auto expect_cue_on = [&](int focused_arrows, COLORREF colour) {
      for (const Pair& pair : kPairs) {
        SCOPED_TRACE(std::string(pair.name) + ", focus on " + std::to_string(focused_arrows));
        if (pair.arrows == focused_arrows) {
          EXPECT_TRUE(framed(dialog, pair.field, pair.arrows, colour));
        } else {
          EXPECT_EQ(ring_pixels(dialog, pair.field, pair.arrows), unfocused[pair.arrows]);
        }
      }
    };

    press_key(dialog, VK_TAB);
    ASSERT_EQ(focused_id(dialog), 136);
    expect_cue_on(136, RGB(0, 0, 0));
    press_key(dialog, VK_TAB);
    ASSERT_EQ(focused_id(dialog), 133);
    expect_cue_on(133, RGB(0, 0, 0));

    // Out of range, as an entry without a bus address shows it: OK refuses it and hands the
    // focus to its arrows.
    SetDlgItemTextA(dialog, 1009, "31");
    EXPECT_TRUE(click(dialog, kConfigOk));
    ASSERT_FALSE(answerer.boxes().empty());
    EXPECT_EQ(answerer.boxes().back().caption, "gpib0 - Invalid Bus Address");
    activate(dialog);
    ASSERT_EQ(focused_id(dialog), 1010);
    expect_cue_on(1010, RGB(0, 0, 0));

    {
      ReportedHighContrast high_contrast;
      ASSERT_TRUE(high_contrast.ok());
      RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
      EXPECT_TRUE(framed(dialog, 1009, 1010, GetSysColor(COLOR_WINDOWTEXT)));
      const std::vector<COLORREF> ring = ring_pixels(dialog, 132, 133);
      EXPECT_EQ(std::count(ring.begin(), ring.end(), GetSysColor(COLOR_3DFACE)),
                static_cast<std::ptrdiff_t>(ring.size()))
          << "the unfocused pair shows something under the scheme";
    }
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);

    // The focus back in the name field: no pair shows anything.
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, kName)), TRUE);
    for (const Pair& pair : kPairs) {
      EXPECT_EQ(ring_pixels(dialog, pair.field, pair.arrows), unfocused[pair.arrows]) << pair.name;
    }
    EXPECT_TRUE(click(dialog, IDCANCEL));
  });
  add_owned_by(nullptr);
  EXPECT_TRUE(user.finished()) << user.report();
}

}  // namespace
}  // namespace brisel_wine
