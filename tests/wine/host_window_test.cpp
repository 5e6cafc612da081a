// tessera-host window as its user meets it: the window runs in a child process on a prepared
// installation; the test reads its lists and status bar, presses its keys and buttons,
// answers the plug-in's dialogs and the boxes, and checks the lists against the store.
#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/dialog_user.h"
#include "support/entries_store.h"
#include "support/host_window_driver.h"
#include "support/wine_fixture.h"

namespace brisel_wine {
namespace {

constexpr char kWindowTitle[] = "Tessera - Interfaces";
constexpr char kConfigCaption[] = "GPIB Using NI-488.2 -- Configuration";
constexpr char kRemoveCaption[] = "Remove Interface";
constexpr DWORD kExitTimeoutMs = 20000;

// The window's controls and commands, as tessera-host documents them.
constexpr int kTypesList = 100;
constexpr int kInterfacesList = 101;
constexpr int kStatusBar = 102;
constexpr int kNotice = 103;
constexpr int kAddButton = 200;
constexpr int kEditButton = 201;
constexpr int kRemoveButton = 202;
constexpr int kBoardsCommand = 204;

// The plug-in's configuration dialog (template 104) and the message boxes.
constexpr int kNameField = 131;
constexpr int kLogicalUnitField = 132;
constexpr int kLogicalUnitArrows = 133;
constexpr int kConfigOk = 137;
constexpr int kBoxText = 0xFFFF;

// Columns of the configured interfaces.
enum Column { kVisa, kZern, kLu, kBoard, kBus, kKey, kState, kColumnCount };

using Rows = std::vector<std::vector<std::string>>;

class HostWindowTest : public WineTest {
 protected:
  void install(const std::string& boards) {
    install_suite_with_boards("", boards);
    ASSERT_TRUE(set_ni_version("2.1"));
  }

  // intf0 and intf1 on boards 0 and 1 as the plug-in stores them; with a rejected entry
  // intf5 whose name gpib0 is taken by intf0.
  void store_two_entries_and_a_rejected_one() {
    ASSERT_TRUE(write_stored_entry("intf0", default_entry_texts(0, 32, 0)));
    ASSERT_TRUE(write_stored_entry("intf1", default_entry_texts(1, 33, 1)));
    ASSERT_TRUE(write_stored_entry("intf5", {{"Name", "gpib0"}, {"Interface", "nigpib"}}));
  }

  void open(bool answer_boxes = true) {
    // --trace: the plug-in's calls of the host's callbacks on the terminal.
    std::vector<std::string> arguments = {"--hklm", hklm.subkey(), "--trace"};
    if (answer_boxes) arguments.push_back("--answer-boxes");
    arguments.push_back("window");
    host = std::make_unique<RunningProgram>(beside_program("tessera-host.exe"), arguments);
    ASSERT_TRUE(host->started()) << "no " << beside_program("tessera-host.exe");
    window = wait_for_window(host->process_id(), kWindowTitle, 30000);
    ASSERT_NE(window, nullptr) << "the window did not come up\n" << host->output();
  }

  HWND control(int id) const { return GetDlgItem(window, id); }
  HWND list() const { return control(kInterfacesList); }
  std::string status() const { return text_of(control(kStatusBar)); }

  // Waits until the status bar says this.
  void expect_status(const std::string& text) {
    bool shown = wait_until([&] { return status() == text; });
    EXPECT_TRUE(shown) << "status: " << status() << "\nwanted: " << text << "\n" << host->output();
  }

  HWND wait_for(const std::string& caption) {
    HWND found = wait_for_window(host->process_id(), caption);
    EXPECT_NE(found, nullptr) << caption << " did not come up\n" << host->output();
    return found;
  }

  // Waits for the question Remove asks, checks that it names what is asked about (when
  // given), and answers it with the button.
  void answer_removal_question(int button, const std::string& asked = "") {
    HWND question = wait_for(kRemoveCaption);
    ASSERT_NE(question, nullptr);
    if (!asked.empty()) {
      EXPECT_NE(item_text(question, kBoxText).find(asked), std::string::npos)
          << item_text(question, kBoxText);
    }
    click_button(question, button);
  }

  Rows rows() const { return list_view_rows(list()); }

  // Every configured row shows its entry as the store holds it, and every stored entry of
  // the plug-in's driver has a row.
  void expect_lists_match_store() {
    std::map<std::string, std::vector<std::string>> by_key;
    for (const auto& row : rows()) {
      ASSERT_EQ(row.size(), static_cast<std::size_t>(kColumnCount));
      EXPECT_TRUE(by_key.emplace(row[kKey], row).second) << "two rows for " << row[kKey];
    }
    std::vector<std::string> keys = stored_entry_keys();
    EXPECT_EQ(by_key.size(), keys.size());
    for (const std::string& key : keys) {
      SCOPED_TRACE("entry " + key);
      auto found = by_key.find(key);
      ASSERT_NE(found, by_key.end()) << "no row";
      const std::vector<std::string>& row = found->second;
      auto stored = [&](const char* value) {
        return read_raw_value(entry_path(key), value).text();
      };
      if (row[kState].empty()) {
        EXPECT_EQ(row[kVisa], " " + stored("VISAName"));
      }
      EXPECT_EQ(row[kZern], stored("Name"));
      EXPECT_EQ(row[kLu], stored("LU"));
      EXPECT_EQ(row[kBoard], stored("BoardNumber"));
      EXPECT_EQ(row[kBus], stored("BusAddress"));
    }
  }

  // The notice is a read-only edit control: where its last line starts, against its height.
  bool last_notice_line_shown() const {
    HWND notice = control(kNotice);
    int lines = static_cast<int>(SendMessageA(notice, EM_GETLINECOUNT, 0, 0));
    if (lines < 2) return false;
    auto line_top = [&](int line) {
      LRESULT first = SendMessageA(notice, EM_LINEINDEX, line, 0);
      return static_cast<short>(HIWORD(SendMessageA(notice, EM_POSFROMCHAR, first, 0)));
    };
    int line_height = line_top(1) - line_top(0);
    RECT client = {};
    GetClientRect(notice, &client);
    return line_height > 0 && line_top(lines - 1) + line_height <= client.bottom;
  }
  bool notice_scrolls() const {
    return (GetWindowLongA(control(kNotice), GWL_STYLE) & WS_VSCROLL) != 0;
  }

  DWORD close_window() {
    PostMessageA(window, WM_CLOSE, 0, 0);
    DWORD exit_code = 255;
    EXPECT_TRUE(host->wait(kExitTimeoutMs, exit_code)) << "the host did not end";
    return exit_code;
  }

  std::unique_ptr<RunningProgram> host;
  HWND window = nullptr;
};

TEST_F(HostWindowTest, StartUpShowsTheWarningsOverTheWindowAndFillsTheLists) {
  install("0,1");
  store_two_entries_and_a_rejected_one();
  open(false);

  HWND warning = wait_for("gpib0 - Name Conflict");
  ASSERT_NE(warning, nullptr);
  EXPECT_NE(top_window_of(host->process_id(), kWindowTitle, false), nullptr)
      << "the warning came before the window";
  EXPECT_NE(item_text(warning, kBoxText).find("The interface name gpib0 is already being used"),
            std::string::npos);
  click_button(warning, IDOK);

  expect_status("Loaded brisel32.dll; 3 stored entries validated, 1 rejected");
  EXPECT_EQ(list_view_rows(control(kTypesList)),
            (Rows{{" GPIB", "GPIB Using NI-488.2", "nigpib", "8"}}));
  EXPECT_EQ(rows(),
            (Rows{{" GPIB0", "gpib0", "32", "0", "21", "intf0", ""},
                  {" GPIB1", "gpib1", "33", "1", "21", "intf1", ""},
                  {"n/a", "gpib0", "", "", "", "intf5", "rejected: gpib0 - Name Conflict"}}));
  expect_lists_match_store();

  // A rejected entry can be edited and removed; the window says why it was rejected.
  EXPECT_EQ(list_view_selection(list()), 0);
  EXPECT_TRUE(IsWindowEnabled(control(kEditButton)));
  post_key(list(), VK_END);
  ASSERT_TRUE(wait_until([&] { return list_view_selection(list()) == 2; }));
  EXPECT_TRUE(wait_until([&] {
    return text_of(control(kNotice))
               .find(
                   "intf5 was rejected: The interface name gpib0 is "
                   "already") != std::string::npos;
  })) << text_of(control(kNotice));
  EXPECT_TRUE(IsWindowEnabled(control(kEditButton)));
  EXPECT_TRUE(IsWindowEnabled(control(kRemoveButton)));

  EXPECT_EQ(close_window(), 0u) << host->output();
}

TEST_F(HostWindowTest, KeyboardConfiguresAllRemovesAddsAndEdits) {
  install("0,1");
  open();
  expect_status("Loaded brisel32.dll; 0 stored entries validated, 0 rejected");
  EXPECT_TRUE(rows().empty());

  // Alt+C: Configure all.
  press_alt(list(), 'c');
  expect_status("Configure all added 2 interfaces: gpib0 (intf0), gpib1 (intf1)");
  EXPECT_EQ(rows().size(), 2u);
  expect_lists_match_store();

  // Del on the last row, confirmed: the accepted entry is deleted with its names released.
  post_key(list(), VK_END);
  ASSERT_TRUE(wait_until([&] { return list_view_selection(list()) == 1; }));
  post_key(list(), VK_DELETE);
  ASSERT_NO_FATAL_FAILURE(answer_removal_question(IDYES, "Remove gpib1 (entry intf1)?"));
  expect_status("Removed gpib1 (entry intf1); board GPIB1 is free again");
  EXPECT_NE(host->output().find(R"(delete_interface_entry("intf1", 1) answered 1)"),
            std::string::npos);
  EXPECT_EQ(stored_entry_keys(), std::vector<std::string>{"intf0"});
  expect_lists_match_store();

  // Ins: the add operation opens the configuration dialog for the freed board. Cancelled,
  // it adds nothing; the next Ins offers the same board.
  post_key(list(), VK_INSERT);
  HWND dialog = wait_for(kConfigCaption);
  ASSERT_NE(dialog, nullptr);
  click_button(dialog, IDCANCEL);
  expect_status("Add cancelled; no interface was added");
  EXPECT_EQ(stored_entry_keys(), std::vector<std::string>{"intf0"});
  expect_lists_match_store();

  post_key(list(), VK_INSERT);
  dialog = wait_for(kConfigCaption);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(item_text(dialog, kNameField), "gpib1");
  click_button(dialog, kConfigOk);
  ASSERT_TRUE(wait_until([&] { return rows().size() == 2; })) << host->output();
  EXPECT_EQ(status().rfind("Added gpib1 (intf", 0), 0u) << status();
  expect_lists_match_store();

  // Enter on the first row: the update operation on intf0, renamed.
  post_key(list(), VK_HOME);
  ASSERT_TRUE(wait_until([&] { return list_view_selection(list()) == 0; }));
  post_key(list(), VK_RETURN);
  dialog = wait_for(kConfigCaption);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(item_text(dialog, kNameField), "gpib0");
  set_item_text(dialog, kNameField, "bench0");
  click_button(dialog, kConfigOk);
  expect_status("Edited intf0: now bench0");
  EXPECT_EQ(read_raw_value(entry_path("intf0"), "Name").text(), "bench0");
  EXPECT_NE(host->output().find(R"(remove_interface_line(" GPIB0\tgpib0"))"), std::string::npos);
  expect_lists_match_store();

  // Ins with every board configured: the plug-in says so (answered), nothing is added.
  post_key(list(), VK_INSERT);
  expect_status("Add ended; no interface was added");
  EXPECT_NE(host->output().find("Interfaces Already Configured"), std::string::npos);
  EXPECT_EQ(rows().size(), 2u);

  EXPECT_EQ(close_window(), 0u) << host->output();
}

TEST_F(HostWindowTest, MouseAndCancelLoseNothing) {
  install("0,1");
  ASSERT_TRUE(write_stored_entry("intf0", default_entry_texts(0, 32, 0)));
  ASSERT_TRUE(write_stored_entry("intf1", default_entry_texts(1, 33, 1)));
  open();
  expect_status("Loaded brisel32.dll; 2 stored entries validated, 0 rejected");

  // A double click edits the row clicked; Cancel keeps the entry as it was.
  double_click_row(list(), 1);
  HWND dialog = wait_for(kConfigCaption);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(item_text(dialog, kNameField), "gpib1");
  set_item_text(dialog, kNameField, "other");
  click_button(dialog, IDCANCEL);
  expect_status("Edit of gpib1 (entry intf1) cancelled; nothing was changed");
  EXPECT_EQ(read_raw_value(entry_path("intf1"), "Name").text(), "gpib1");
  expect_lists_match_store();

  // The Remove button, answered No: nothing changes.
  ASSERT_TRUE(press_button(control(kRemoveButton)));
  ASSERT_NO_FATAL_FAILURE(answer_removal_question(IDNO));
  expect_status("Remove of intf1 cancelled; nothing was changed");
  EXPECT_EQ(stored_entry_keys(), (std::vector<std::string>{"intf0", "intf1"}));
  EXPECT_EQ(host->output().find("delete_interface_entry"), std::string::npos);
  expect_lists_match_store();

  EXPECT_EQ(close_window(), 0u) << host->output();
}

// A keyboard user goes on where they were once a dialog or box closes: the configured list
// has the focus again, its selected row is the one the keys move from, and Tab goes on from
// the list to the buttons. It watches the focus, which another test's window takes away:
// alone on the desktop.
class HostWindowFocusAloneTest : public HostWindowTest {};

TEST_F(HostWindowFocusAloneTest, FocusReturnsToTheListAfterEveryDialogAndBox) {
  install("0,1");
  ASSERT_TRUE(write_stored_entry("intf0", default_entry_texts(0, 32, 0)));
  ASSERT_TRUE(write_stored_entry("intf1", default_entry_texts(1, 33, 1)));
  open();
  expect_status("Loaded brisel32.dll; 2 stored entries validated, 0 rejected");
  ASSERT_TRUE(wait_until([&] { return focus_of(window) == list(); }));

  struct Case {
    const char* what;
    std::function<void()> open_and_close;
  };
  const Case cases[] = {
      {"Enter, then Cancel in the configuration dialog",
       [&] {
         ASSERT_TRUE(press_key_at_focus(window, VK_RETURN));
         HWND dialog = wait_for(kConfigCaption);
         ASSERT_NE(dialog, nullptr);
         click_button(dialog, IDCANCEL);
       }},
      {"Boards... from the menu, then OK",
       [&] {
         PostMessageA(window, WM_COMMAND, kBoardsCommand, 0);
         HWND boards = wait_for("Boards");
         ASSERT_NE(boards, nullptr);
         click_button(boards, IDOK);
       }},
      {"Alt+B, then OK",
       [&] {
         press_alt(focus_of(window), 'b');
         HWND boards = wait_for("Boards");
         ASSERT_NE(boards, nullptr);
         click_button(boards, IDOK);
       }},
      {"Del, answered No",
       [&] {
         ASSERT_TRUE(press_key_at_focus(window, VK_DELETE));
         ASSERT_NO_FATAL_FAILURE(answer_removal_question(IDNO));
       }},
  };
  for (const Case& step : cases) {
    SCOPED_TRACE(step.what);
    ASSERT_TRUE(press_key_at_focus(window, VK_END));
    ASSERT_TRUE(wait_until([&] { return list_view_selection(list()) == 1; }));
    ASSERT_NO_FATAL_FAILURE(step.open_and_close());
    EXPECT_TRUE(wait_until([&] { return focus_of(window) == list(); }))
        << "the focus is on control " << GetDlgCtrlID(focus_of(window)) << "\n"
        << host->output();
    // The keys move from the selected row.
    ASSERT_TRUE(press_key_at_focus(window, VK_UP));
    EXPECT_TRUE(wait_until([&] { return list_view_selection(list()) == 0; }));
    ASSERT_TRUE(press_key_at_focus(window, VK_DOWN));
    EXPECT_TRUE(wait_until([&] { return list_view_selection(list()) == 1; }));
    ASSERT_TRUE(press_key_at_focus(window, VK_HOME));
    EXPECT_TRUE(wait_until([&] { return list_view_selection(list()) == 0; }));
  }
  ASSERT_TRUE(press_key_at_focus(window, VK_TAB));
  EXPECT_TRUE(wait_until([&] { return focus_of(window) == control(kAddButton); }))
      << "Tab went to control " << GetDlgCtrlID(focus_of(window));

  EXPECT_EQ(close_window(), 0u) << host->output();
}

TEST_F(HostWindowTest, RejectedEntryIsRemovedWithoutReleasingNames) {
  install("0,1");
  store_two_entries_and_a_rejected_one();
  open();
  expect_status("Loaded brisel32.dll; 3 stored entries validated, 1 rejected");
  post_key(list(), VK_END);
  ASSERT_TRUE(wait_until([&] { return list_view_selection(list()) == 2; }));

  // Enter on it opens the update operation; cancelled, the entry stays rejected.
  post_key(list(), VK_RETURN);
  HWND dialog = wait_for(kConfigCaption);
  ASSERT_NE(dialog, nullptr);
  click_button(dialog, IDCANCEL);
  expect_status("Edit of gpib0 (entry intf5) cancelled; it is still rejected");
  EXPECT_EQ(rows().at(2).at(kState), "rejected: gpib0 - Name Conflict");

  post_key(list(), VK_DELETE);
  ASSERT_NO_FATAL_FAILURE(
      answer_removal_question(IDYES, "Remove the rejected entry gpib0 (entry intf5)?"));
  expect_status("Removed gpib0 (entry intf5)");
  EXPECT_NE(host->output().find(R"(delete_interface_entry("intf5", 0))"), std::string::npos);
  EXPECT_EQ(stored_entry_keys(), (std::vector<std::string>{"intf0", "intf1"}));
  expect_lists_match_store();

  EXPECT_EQ(close_window(), 0u) << host->output();
}

// gpib0 on board 0 and gpib1 on board `board`, both with logical unit 32: gpib1 is
// rejected at start-up for the conflict. Its row is selected and opened with Enter; its
// unit is raised to 33 with the up-arrow and OK pressed.
class RejectedEntryEditTest : public HostWindowTest {
 protected:
  void open_with_unit_conflict(int board) {
    install("0,1");
    ASSERT_TRUE(write_stored_entry("intf0", default_entry_texts(0, 32, 0)));
    ASSERT_TRUE(write_stored_entry("intf1", default_entry_texts(1, 32, board)));
    open();
    expect_status("Loaded brisel32.dll; 2 stored entries validated, 1 rejected");
    ASSERT_EQ(rows().size(), 2u);
    ASSERT_EQ(rows()[1][kState], "rejected: gpib1 - Logical Unit Number Conflict");
    post_key(list(), VK_END);
    ASSERT_TRUE(wait_until([&] { return list_view_selection(list()) == 1; }));
    ASSERT_TRUE(wait_until([&] { return IsWindowEnabled(control(kEditButton)) != FALSE; }));
    post_key(list(), VK_RETURN);
    dialog = wait_for(kConfigCaption);
    ASSERT_NE(dialog, nullptr);
  }

  void raise_unit_and_press_ok() {
    EXPECT_EQ(item_text(dialog, kLogicalUnitField), "32");
    scroll(dialog, kLogicalUnitArrows, SB_LINEUP);
    EXPECT_EQ(item_text(dialog, kLogicalUnitField), "33");
    click_button(dialog, kConfigOk);
  }

  HWND dialog = nullptr;
};

TEST_F(RejectedEntryEditTest, MendedEntryIsConfiguredAndRemovedWithItsNames) {
  open_with_unit_conflict(1);
  raise_unit_and_press_ok();
  // The names did not change: the plug-in hands no line, the host builds it from the store.
  expect_status("Edited intf1: accepted as gpib1");
  EXPECT_EQ(read_raw_value(entry_path("intf1"), "LU").text(), "33");
  EXPECT_EQ(rows(), (Rows{{" GPIB0", "gpib0", "32", "0", "21", "intf0", ""},
                          {" GPIB1", "gpib1", "33", "1", "21", "intf1", ""}}));
  EXPECT_EQ(text_of(control(kNotice)), "");
  expect_lists_match_store();

  // Removed as an accepted entry: its names, unit and board are free for the next one.
  post_key(list(), VK_DELETE);
  ASSERT_NO_FATAL_FAILURE(answer_removal_question(IDYES, "Remove gpib1 (entry intf1)?"));
  expect_status("Removed gpib1 (entry intf1); board GPIB1 is free again");
  EXPECT_NE(host->output().find(R"(delete_interface_entry("intf1", 1) answered 1)"),
            std::string::npos)
      << host->output();
  press_alt(list(), 'c');
  ASSERT_TRUE(wait_until([&] { return rows().size() == 2; })) << host->output();
  EXPECT_EQ(status().rfind("Configure all added 1 interface: gpib1 (intf", 0), 0u) << status();
  EXPECT_EQ(rows()[1][kVisa], " GPIB1");
  expect_lists_match_store();

  EXPECT_EQ(close_window(), 0u) << host->output();
}

TEST_F(RejectedEntryEditTest, OkWhileAnotherEntryHoldsTheBoardIsRefused) {
  // On board 0, which gpib0 holds: mended unit or not, OK stores nothing.
  open_with_unit_conflict(0);
  // OK on the unit in use is refused in the dialog (the box is answered); that refusal is
  // no warning of the entry's.
  click_button(dialog, kConfigOk);
  ASSERT_TRUE(wait_until([&] {
    return host->output().find(R"([message box] "gpib1 - Logical Unit Number Conflict")") !=
           host->output().rfind(R"([message box] "gpib1 - Logical Unit Number Conflict")");
  })) << host->output();
  dialog = wait_for(kConfigCaption);
  ASSERT_NE(dialog, nullptr);
  // Stored, the mended unit would hand board 0 to intf1 at the next start-up: OK refuses it
  // in the dialog's box, the dialog stays open, and Cancel leaves the entry as it was.
  raise_unit_and_press_ok();
  ASSERT_TRUE(wait_until([&] {
    return host->output().find(R"([message box] "gpib1 - BoardNumber 0 already configured")") !=
           std::string::npos;
  })) << host->output();
  dialog = wait_for(kConfigCaption);
  ASSERT_NE(dialog, nullptr);
  click_button(dialog, IDCANCEL);
  expect_status("Edit of gpib1 (entry intf1) cancelled; it is still rejected");
  EXPECT_EQ(read_raw_value(entry_path("intf1"), "LU").text(), "32");
  EXPECT_EQ(rows(), (Rows{{" GPIB0", "gpib0", "32", "0", "21", "intf0", ""},
                          {" GPIB1", "gpib1", "32", "0", "21", "intf1",
                           "rejected: gpib1 - Logical Unit Number Conflict"}}));

  // Removed as a rejected entry: nothing released.
  post_key(list(), VK_DELETE);
  ASSERT_NO_FATAL_FAILURE(answer_removal_question(IDYES));
  expect_status("Removed gpib1 (entry intf1)");
  EXPECT_NE(host->output().find(R"(delete_interface_entry("intf1", 0))"), std::string::npos);

  EXPECT_EQ(close_window(), 0u) << host->output();
}

TEST_F(HostWindowTest, RefusedLoadOpensTheWindowAndSaysWhatIsMissing) {
  install("");
  open();
  expect_status(
      "The plug-in is not loaded: the plug-in refused to load: no NI GPIB board was found");
  std::string notice = text_of(control(kNotice));
  EXPECT_NE(notice.find("brisel32.dll refused to load: it found no NI GPIB board."),
            std::string::npos)
      << notice;
  EXPECT_NE(notice.find("declared in plinth.ini  none"), std::string::npos) << notice;
  // Every line of the notice is in view; in a window too low for it, it scrolls.
  EXPECT_TRUE(last_notice_line_shown()) << notice;
  EXPECT_FALSE(notice_scrolls());
  SetWindowPos(window, nullptr, 0, 0, 820, 320, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_TRUE(wait_until([&] { return notice_scrolls(); }));
  EXPECT_TRUE(list_view_rows(control(kTypesList)).empty());
  EXPECT_FALSE(IsWindowEnabled(control(kAddButton)));

  // Its keys do nothing; Boards still explains.
  post_key(list(), VK_INSERT);
  press_alt(list(), 'b');
  HWND boards = wait_for("Boards");
  ASSERT_NE(boards, nullptr);
  EXPECT_NE(item_text(boards, kBoxText).find("The plug-in needs at least one NI GPIB board"),
            std::string::npos);
  EXPECT_EQ(top_window_of(host->process_id(), kConfigCaption), nullptr);
  click_button(boards, IDOK);
  expect_status("Boards: shown what the plug-in found and configured");

  EXPECT_EQ(close_window(), 2u) << host->output();
}

TEST_F(HostWindowTest, UnreachableStoreOpensTheWindowAndSaysSo) {
  install("0,1");
  ASSERT_TRUE(folder.install_utility_library(broken_utility_library("hostless")));
  open();
  expect_status("The configuration store is not reachable");
  std::string notice = text_of(control(kNotice));
  EXPECT_NE(notice.find("The configuration store is not reachable: tarnex32.dll lacks one of "
                        "tarnex_list_entries"),
            std::string::npos)
      << notice;
  // The plug-in itself is loaded: its type is listed and its commands are there.
  EXPECT_EQ(list_view_rows(control(kTypesList)),
            (Rows{{" GPIB", "GPIB Using NI-488.2", "nigpib", "8"}}));
  EXPECT_TRUE(rows().empty());
  EXPECT_TRUE(IsWindowEnabled(control(kAddButton)));

  // Still responsive: Boards answers.
  press_alt(list(), 'b');
  HWND boards = wait_for("Boards");
  ASSERT_NE(boards, nullptr);
  click_button(boards, IDOK);
  expect_status("Boards: shown what the plug-in found and configured");

  EXPECT_EQ(close_window(), 5u) << host->output();
}

}  // namespace
}  // namespace brisel_wine
