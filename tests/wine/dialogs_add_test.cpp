// Adding an interface through the real module's dialogs, driven as a user drives them (the
// mouse, and the keyboard alone): the board selection, the configuration dialog for a new
// entry, and the boxes that end the add before any dialog opens.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "support/dialogs_fixture.h"

namespace brisel_wine {
namespace {

// The leading space and the tab are part of the text. The expected captions and messages join this
// string in verbatim, so "Found " followed by it has two spaces in a row.
constexpr char kDescription[] = " GPIB\tGPIB Using NI-488.2";

// Configuration dialog controls.
constexpr int kName = 131;
// The VISA name, the logical unit and the bus address each have a text field and a scroll bar of
// arrows beside it. The tests step the arrows and read the outcome from the field; Tab stops at
// the arrows and passes the fields by.
constexpr int kVisaName = 135;
constexpr int kVisaArrows = 136;
constexpr int kLogicalUnit = 132;
constexpr int kLogicalUnitArrows = 133;
constexpr int kBusAddress = 1009;
constexpr int kBusAddressArrows = 1010;
constexpr int kBoard = 1002;
constexpr int kSystemController = 1011;
// The commit button has an id of its own, not IDOK, so a click on IDOK would find no control in
// the configuration dialog. In the board selection dialog OK is the usual IDOK.
constexpr int kConfigOk = 137;
constexpr int kHelp = 108;
constexpr int kEditVisa = 1000;
constexpr int kDefaults = 125;
// Board selection dialog controls.
constexpr int kBoardList = 139;
constexpr int kExplanation = 1001;

// Each test loads the module with a set of boards, queues one step per expected dialog on the
// user, then calls add(). The steps must be queued first, because the dialogs open and close
// inside add(); by the time it returns, the rows handed to the host and the stored values can be
// checked.
class DialogsAddTest : public DialogsTest {
 protected:
  void add(int flags = 0) { add_owned_by(host.get(), flags); }

  // Calls the module's slot directly, so load() must have succeeded before. It gives boards their
  // entries without a dialog, which lets a test reach the state where no board is left to
  // configure.
  int auto_configure() {
    return plugin_->slot<AutoConfigureInterfacesFn>(kSlotAutoConfigureInterfaces)();
  }

  // Owner of the dialogs that add() opens. It has to be a real window, since the tests check that
  // it is disabled while a dialog is up and enabled again afterwards.
  HostWindow host;
};

struct Control {
  int id;
  const char* class_name;
};

// Reduces the controls found to id and class, in a form that compares with ==. The order is kept,
// so a control that moved within the template fails the comparison just as a missing one does.
std::vector<std::pair<int, std::string>> ids_and_classes(
    const std::vector<ChildControl>& controls) {
  std::vector<std::pair<int, std::string>> result;
  for (const ChildControl& control : controls) result.emplace_back(control.id, control.class_name);
  return result;
}

// Brings the expected table into the same form as ids_and_classes, so that both sides of the
// comparison have one type.
std::vector<std::pair<int, std::string>> expected(const std::vector<Control>& controls) {
  std::vector<std::pair<int, std::string>> result;
  for (const Control& control : controls) result.emplace_back(control.id, control.class_name);
  return result;
}

TEST_F(DialogsAddTest, OneFreeBoardOpensTheConfigurationAtOnceAndOkCreatesTheEntry) {
  // Board 2 rather than 0 makes the derived defaults visible: the name and the VISA name end in 2,
  // and the logical unit is 32 + 2 = 34. With board 0 a default that ignored the board number
  // could pass unnoticed.
  load("2");
  // Kept outside the step so that the window can be checked for destruction after add() has
  // returned.
  HWND seen = nullptr;
  user.then(kConfigDialogCaption, [&](HWND dialog) {
    seen = dialog;
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), host.get());
    // The dialog is modal to the host: its owner stays disabled until it closes. The counterpart
    // is checked after add().
    EXPECT_FALSE(IsWindowEnabled(host.get()));
    EXPECT_EQ(control_text(dialog, kBoard), "GPIB2");
    EXPECT_FALSE(control_enabled(dialog, kBoard));
    EXPECT_EQ(control_text(dialog, kName), "gpib2");
    EXPECT_EQ(control_text(dialog, kVisaName), "GPIB2");
    // The scroll bar's position carries the number in the VISA name, so the two have to agree:
    // GPIB2 and 2.
    EXPECT_EQ(scroll_position(dialog, kVisaArrows), 2);
    EXPECT_EQ(control_text(dialog, kLogicalUnit), "34");
    EXPECT_EQ(control_text(dialog, kBusAddress), "21");
    EXPECT_EQ(check_state(dialog, kSystemController), BST_CHECKED);
    EXPECT_FALSE(control_visible(dialog, kEditVisa));
    EXPECT_TRUE(click(dialog, kConfigOk));
  });
  add(0x100);

  // Without this check a dialog that did not open would go unnoticed, because the expectations
  // inside its step would simply not run. The report then says what the user met instead.
  EXPECT_TRUE(user.finished()) << user.report();
  EXPECT_TRUE(answerer.boxes().empty());
  // A fatal assertion, since the next line takes the first element and must not do so on an empty
  // list.
  ASSERT_EQ(callbacks.added().size(), 1u);
  const AddedLine& line = callbacks.added()[0];
  EXPECT_EQ(line.row, " GPIB2\tgpib2");
  // The handle is read as a C string next, and building a std::string from a null pointer is
  // undefined, so the test has to stop here on null.
  ASSERT_NE(line.handle, nullptr);
  // The handle the host receives points to the name of the entry's registry key, here intf0. The
  // same name leads to the stored values below.
  const std::string key = reinterpret_cast<const char*>(line.handle);
  EXPECT_EQ(key, "intf0");
  EXPECT_TRUE(callbacks.removed().empty());
  EXPECT_FALSE(IsWindow(seen));
  EXPECT_TRUE(IsWindowEnabled(host.get()));

  // The values are compared as text, the numbers too; the checked box is stored as "1".
  EXPECT_EQ(stored(key, "Name"), "gpib2");
  EXPECT_EQ(stored(key, "VISAName"), "GPIB2");
  EXPECT_EQ(stored(key, "LU"), "34");
  EXPECT_EQ(stored(key, "BoardNumber"), "2");
  EXPECT_EQ(stored(key, "BusAddress"), "21");
  EXPECT_EQ(stored(key, "SystemController"), "1");

  // The board now has its entry: another add says so and opens nothing.
  add();
  // The first add raised no box, so the single box here belongs to the second add.
  ASSERT_EQ(answerer.boxes().size(), 1u);
  EXPECT_EQ(answerer.boxes()[0].caption,
            std::string("Found ") + kDescription + " Interfaces Already Configured");
  EXPECT_EQ(callbacks.added().size(), 1u);
}

TEST_F(DialogsAddTest, SeveralFreeBoardsAreChosenFromTheSelectionDialog) {
  // The boards are given out of order on purpose: the list must show them sorted by number, with
  // the first one selected.
  load("2,0,1");
  user.then(kBoardSelectCaption, [&](HWND dialog) {
    EXPECT_EQ(list_items(dialog, kBoardList),
              (std::vector<std::string>{"GPIB0", "GPIB1", "GPIB2"}));
    EXPECT_EQ(list_selection(dialog, kBoardList), 0);
    EXPECT_EQ(control_text(dialog, kExplanation),
              std::string("The list box below identifies all ") + kDescription +
                  " interfaces that have not been configured.  Select the " + kDescription +
                  " interface you want to configure from the list.");
    // The answerer closes the help box, so click() comes back and the box can be examined while
    // the selection dialog is still open.
    EXPECT_TRUE(click(dialog, kHelp));
    ASSERT_EQ(answerer.boxes().size(), 1u);
    EXPECT_EQ(answerer.boxes()[0].caption, std::string(kDescription) + " Help");
    EXPECT_EQ(answerer.boxes()[0].text,
              std::string("The ") + kDescription +
                  " interface provides Quorra support for\nNational Instruments GPIB cards.\n\n");
    EXPECT_EQ(answerer.boxes()[0].owner, nullptr);
    EXPECT_FALSE(answerer.boxes()[0].icon);
    // Index 1 counts from zero in the sorted list, which makes it GPIB1. The next dialog shows
    // that the choice was carried over: gpib1, GPIB1 and logical unit 32 + 1 = 33.
    select_list_item(dialog, kBoardList, 1);
    EXPECT_TRUE(click(dialog, IDOK));
  });
  user.then(kConfigDialogCaption, [&](HWND dialog) {
    EXPECT_EQ(control_text(dialog, kBoard), "GPIB1");
    EXPECT_EQ(control_text(dialog, kName), "gpib1");
    EXPECT_EQ(control_text(dialog, kVisaName), "GPIB1");
    EXPECT_EQ(control_text(dialog, kLogicalUnit), "33");
    EXPECT_TRUE(click(dialog, IDCANCEL));
  });
  add(0x40);
  EXPECT_TRUE(user.finished()) << user.report();
  EXPECT_EQ(answerer.boxes().size(), 1u);  // the help box only
  EXPECT_TRUE(callbacks.added().empty());
  // Cancel must leave no trace in the store either, not just no row in the host.
  EXPECT_FALSE(key_exists(std::string(kInterfaces) + "\\intf0"));

  // Cancel in the selection: nothing more opens.
  DialogUser cancelling;
  // This user has a step for the selection dialog alone, so finished() together with the empty
  // list of rows shows that the add ended there.
  cancelling.then(kBoardSelectCaption, [&](HWND dialog) { EXPECT_TRUE(click(dialog, IDCANCEL)); });
  add();
  EXPECT_TRUE(cancelling.finished()) << cancelling.report();
  EXPECT_TRUE(callbacks.added().empty());
}

TEST_F(DialogsAddTest, TemplatesGiveTheirCaptionsControlsAndColours) {
  load("0,1");
  user.then(kBoardSelectCaption, [&](HWND dialog) {
    // #32770 is the window class the system gives its standard dialogs.
    EXPECT_EQ(class_of(dialog), "#32770");
    // The controls are listed in template order. The id -1 marks those that nothing looks up by
    // number, such as labels and the group frame.
    EXPECT_EQ(ids_and_classes(child_controls(dialog)), expected({{-1, "Button"},
                                                                 {139, "ListBox"},
                                                                 {1, "Button"},
                                                                 {2, "Button"},
                                                                 {108, "Button"},
                                                                 {1001, "Static"}}));
    EXPECT_TRUE(click(dialog, IDOK));
  });
  user.then(kConfigDialogCaption, [&](HWND dialog) {
    EXPECT_EQ(class_of(dialog), "#32770");
    std::vector<ChildControl> controls = child_controls(dialog);
    EXPECT_EQ(
        ids_and_classes(controls),
        expected({{-1, "Static"},     {131, "Edit"},    {-1, "Static"},      {135, "Edit"},
                  {136, "ScrollBar"}, {-1, "Static"},   {132, "Edit"},       {133, "ScrollBar"},
                  {137, "Button"},    {2, "Button"},    {108, "Button"},     {125, "Button"},
                  {-1, "Static"},     {1000, "Button"}, {1004, "Static"},    {1002, "Edit"},
                  {1008, "Static"},   {1009, "Edit"},   {1010, "ScrollBar"}, {1011, "Button"}}));
    EXPECT_EQ(GetDlgItem(dialog, IDOK), nullptr);
    // The low word of the answer is the id of the default button and the high word says that there
    // is one. This is what makes Enter press the module's own OK, although the dialog has no IDOK.
    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(kConfigOk, DC_HASDEFID));
    EXPECT_EQ(control_text(dialog, kEditVisa), "Edit VISA Config...");
    EXPECT_FALSE(control_visible(dialog, kEditVisa));

    // The module's colours: grey background for the dialog and its static texts.
    HDC device = GetDC(dialog);
    for (UINT message : {WM_CTLCOLORDLG, WM_CTLCOLORSTATIC}) {
      SCOPED_TRACE(message);
      // Starts from a colour the module does not use, so that grey afterwards can only come from
      // its handling of the message.
      SetBkColor(device, RGB(1, 2, 3));
      // The message's last parameter is the window to be painted: the dialog itself for its
      // background, a label for the static texts.
      HWND about = message == WM_CTLCOLORDLG ? dialog : GetDlgItem(dialog, 1004);
      // The answer to a colour message is a brush for the background. It belongs to the module, so
      // the test looks at it and does not delete it.
      auto brush = reinterpret_cast<HBRUSH>(SendMessageA(
          dialog, message, reinterpret_cast<WPARAM>(device), reinterpret_cast<LPARAM>(about)));
      LOGBRUSH colour = {};
      ASSERT_NE(brush, nullptr);
      ASSERT_EQ(GetObjectA(brush, sizeof colour, &colour), static_cast<int>(sizeof colour));
      EXPECT_EQ(colour.lbColor, RGB(192, 192, 192));
      EXPECT_EQ(GetBkColor(device), RGB(192, 192, 192));
    }
    ReleaseDC(dialog, device);

    // OK follows the name field.
    type_text(dialog, kName, "");
    // An entry needs a name: OK is disabled as soon as the field is empty and enabled again at the
    // first character.
    EXPECT_FALSE(control_enabled(dialog, kConfigOk));
    type_text(dialog, kName, "x");
    EXPECT_TRUE(control_enabled(dialog, kConfigOk));

    // The arrows step the values and keep the typed name.
    scroll(dialog, kLogicalUnitArrows, SB_LINEUP);
    EXPECT_EQ(control_text(dialog, kLogicalUnit), "33");
    scroll(dialog, kBusAddressArrows, SB_LINEDOWN);
    EXPECT_EQ(control_text(dialog, kBusAddress), "20");
    // From 20, twelve steps up would give 32; the value stops at 30, the highest address the
    // arrows reach.
    for (int i = 0; i < 12; ++i) scroll(dialog, kBusAddressArrows, SB_LINEUP);
    EXPECT_EQ(control_text(dialog, kBusAddress), "30");
    scroll(dialog, kVisaArrows, SB_LINEUP);
    EXPECT_EQ(control_text(dialog, kVisaName), "GPIB1");
    EXPECT_EQ(scroll_position(dialog, kVisaArrows), 1);
    // The steps above rewrote the other fields; the name typed before them must survive.
    EXPECT_EQ(control_text(dialog, kName), "x");

    EXPECT_TRUE(click(dialog, kHelp));
    EXPECT_TRUE(click(dialog, IDCANCEL));
  });
  add();
  EXPECT_TRUE(user.finished()) << user.report();
  // Help was pressed in the configuration dialog alone, so this one box is its help and not that
  // of the selection dialog.
  ASSERT_EQ(answerer.boxes().size(), 1u);
  const SeenBox& help = answerer.boxes()[0];
  EXPECT_EQ(help.caption, "'GPIB Using NI-488.2' Help");
  EXPECT_EQ(
      help.text,
      "The 'GPIB Using NI-488.2' interface allows you to use ZERN and Corvane VISA\nwith an NI "
      "GPIB board.  Note that National Instruments GPIB software must\nfirst be installed and "
      "configured on your computer before you can access\nthe NI GPIB card.\n\nYou can "
      "configure the following information:\n\n - ZERN Interface Name: A unique symbolic name "
      "that ZERN uses to\n    identify this interface. It must be an alphanumeric string "
      "beginning\n    with a letter.\n\n - VISA Interface Name: A unique symbolic name that VISA "
      "uses to\n    identify this interface. It is of the form GPIBn, where 'n' is a "
      "number.\n\n - Logical Unit: A unique number that is used to identify this\n    "
      "interface. It is an integer in the range of 1-10000.\n\n - Bus Address: The address of "
      "this GPIB interface card. Be sure that\n    each device on a given bus has a unique GPIB "
      "address.\n\n - System Controller: Determines if this interface addresses listeners\n    "
      "and talkers on the GPIB. Only one device on a given bus can be\n    the System "
      "Controller.\n\n");
  EXPECT_EQ(help.owner, nullptr);
  EXPECT_FALSE(help.icon);
  EXPECT_TRUE(callbacks.added().empty());
}

TEST_F(DialogsAddTest, OldNiSoftwareShowsOnlyTheVersionBox) {
  // The arguments are the boards, the lines of the ini file and the NI-488.2 version. 1.4 lies
  // just below the required 1.5.
  load("0", "", "1.4");
  add();  // the user has no steps: any dialog of the module would be reported and closed
  EXPECT_TRUE(user.finished()) << user.report();
  ASSERT_EQ(answerer.boxes().size(), 1u);
  EXPECT_EQ(answerer.boxes()[0].caption, "Incorrect NI-488.2 Software Version");
  EXPECT_EQ(answerer.boxes()[0].text,
            "This interface requires the installation of the\nNational Instruments NI-488.2 GPIB "
            "software for\nproper operation.\n\nYou currently have version 1.4 of the NI-488.2 "
            "GPIB\ndrivers installed.\n\nYou need to install version 1.5 or later before you "
            "can\nconfigure this type of interface.\n");
  EXPECT_EQ(answerer.boxes()[0].owner, nullptr);
  EXPECT_TRUE(answerer.boxes()[0].icon);
  EXPECT_TRUE(callbacks.added().empty());
}

TEST_F(DialogsAddTest, ABoardDeclaredInTheIniFileSkipsTheVersionGate) {
  // The same old version as in the test before, but no board is found and GPIB4 comes from the ini
  // file alone. The dialog must open for it and no version box may appear.
  load("", "GPIB4=yes\r\n", "1.4");
  user.then(kConfigDialogCaption, [&](HWND dialog) {
    EXPECT_EQ(control_text(dialog, kBoard), "GPIB4");
    EXPECT_TRUE(click(dialog, IDCANCEL));
  });
  add();
  EXPECT_TRUE(user.finished()) << user.report();
  EXPECT_TRUE(answerer.boxes().empty());
}

TEST_F(DialogsAddTest, EveryBoardConfiguredShowsOnlyTheConfiguredBox) {
  load("0,3");
  // Gives both boards an entry first. The two rows counted next are the baseline for the check at
  // the end that the add brought no third one.
  ASSERT_EQ(auto_configure(), 0);
  ASSERT_EQ(callbacks.added().size(), 2u);
  add();
  EXPECT_TRUE(user.finished()) << user.report();
  ASSERT_EQ(answerer.boxes().size(), 1u);
  EXPECT_EQ(answerer.boxes()[0].caption,
            std::string("Found ") + kDescription + " Interfaces Already Configured");
  EXPECT_EQ(answerer.boxes()[0].text,
            std::string("The following ") + kDescription +
                " interfaces were found in your system:\n\t- GPIB0\n\t- GPIB3\nThese interfaces "
                "have already been configured.  Only 1 configuration entry can exist for each "
                "interface.\n\nYou must use National Instruments' GPIB configuration utilities to "
                "configure additional NI GPIB cards before they can be configured here.\n\n ");
  EXPECT_EQ(answerer.boxes()[0].owner, nullptr);
  EXPECT_FALSE(answerer.boxes()[0].icon);
  EXPECT_EQ(callbacks.added().size(), 2u);
}

TEST_F(DialogsAddTest, WithoutVisaTheVisaNameIsNotApplicable) {
  // The last argument, 0, takes VISA away. A fatal failure inside load() leaves only load()
  // itself, so the wrapper is needed to end the test here too.
  ASSERT_NO_FATAL_FAILURE(load("0", "", "2.0", 0));
  user.then(kConfigDialogCaption, [&](HWND dialog) {
    EXPECT_EQ(control_text(dialog, kVisaName), "n/a");
    EXPECT_EQ(scroll_position(dialog, kVisaArrows), 0);
    // Without VISA there is no number to step, so the arrows must leave "n/a" as it is.
    scroll(dialog, kVisaArrows, SB_LINEUP);
    EXPECT_EQ(control_text(dialog, kVisaName), "n/a");
    EXPECT_TRUE(click(dialog, kConfigOk));
  });
  add();
  EXPECT_TRUE(user.finished()) << user.report();
  EXPECT_TRUE(answerer.boxes().empty());
  // "n/a" takes the place of the VISA name in the host's row, without the leading space that a
  // real name such as " GPIB2" has.
  EXPECT_EQ(callbacks.added_rows(), std::vector<std::string>{"n/a\tgpib0"});
  EXPECT_EQ(stored("intf0", "Name"), "gpib0");
  EXPECT_EQ(stored("intf0", "VISAName"), "(none)");  // nothing of VISA is stored without it
}

// Tab walks every control a user can act on, and every value is changed from the keyboard:
// the board with the list's arrows and Enter, the name typed, the VISA name, the logical
// unit and the bus address with Up and Down on their focused arrows, the system controller
// with Space, the commit with Enter.
TEST_F(DialogsAddTest, TheKeyboardAloneChoosesABoardChangesEveryValueAndCommits) {
  load("0,1");
  user.then(kBoardSelectCaption, [&](HWND dialog) {
    EXPECT_EQ(focused_id(dialog), kBoardList);
    // The order lists what each Tab reaches, starting from the focused control and ending back on
    // it. The list box therefore comes last although it has the focus at first, and the arrow key
    // below still goes to it.
    EXPECT_EQ(tab_order(dialog), (std::vector<int>{IDOK, IDCANCEL, kHelp, kBoardList}));
    press_key(dialog, VK_DOWN);
    EXPECT_EQ(list_selection(dialog, kBoardList), 1);
    press_key(dialog, VK_RETURN);
  });
  user.then(kConfigDialogCaption, [&](HWND dialog) {
    EXPECT_EQ(control_text(dialog, kBoard), "GPIB1");
    EXPECT_EQ(focused_id(dialog), kName);
    // The hidden VISA configuration button and the disabled board field are passed over.
    EXPECT_EQ(tab_order(dialog),
              (std::vector<int>{kVisaArrows, kLogicalUnitArrows, kConfigOk, IDCANCEL, kHelp,
                                kDefaults, kBusAddressArrows, kSystemController, kName}));
    // Tabbing into the name selects it, so typing replaces it.
    EXPECT_EQ(edit_selection(dialog, kName), std::make_pair(0, 5));
    type_keys(dialog, "bench7");
    EXPECT_EQ(control_text(dialog, kName), "bench7");

    press_key(dialog, VK_TAB);
    ASSERT_EQ(focused_id(dialog), kVisaArrows);
    // From GPIB1 the steps go to 2, 3 and back to 2, so both directions are exercised and the
    // result still differs from the default.
    press_key(dialog, VK_UP);
    press_key(dialog, VK_UP);
    press_key(dialog, VK_DOWN);
    EXPECT_EQ(control_text(dialog, kVisaName), "GPIB2");

    press_key(dialog, VK_TAB);
    ASSERT_EQ(focused_id(dialog), kLogicalUnitArrows);
    // Board 1 starts at logical unit 33, so one step up gives 34.
    press_key(dialog, VK_UP);
    EXPECT_EQ(control_text(dialog, kLogicalUnit), "34");

    // Five stops lie between the two pairs of arrows: OK, Cancel, Help, the defaults button, then
    // the bus address arrows.
    for (int i = 0; i < 5; ++i) press_key(dialog, VK_TAB);
    ASSERT_EQ(focused_id(dialog), kBusAddressArrows);
    // Two steps down from the default of 21 give 19.
    press_key(dialog, VK_DOWN);
    press_key(dialog, VK_DOWN);
    EXPECT_EQ(control_text(dialog, kBusAddress), "19");

    press_key(dialog, VK_TAB);
    ASSERT_EQ(focused_id(dialog), kSystemController);
    press_key(dialog, VK_SPACE);
    EXPECT_EQ(check_state(dialog, kSystemController), BST_UNCHECKED);
    EXPECT_EQ(control_text(dialog, kName), "bench7");  // no step reloaded a stale name
    // The focus is on the check box, which does not take Enter for itself, so the key goes to the
    // default button, the module's OK.
    press_key(dialog, VK_RETURN);
  });
  add();
  EXPECT_TRUE(user.finished()) << user.report();
  EXPECT_TRUE(answerer.boxes().empty());
  EXPECT_EQ(callbacks.added_rows(), std::vector<std::string>{" GPIB2\tbench7"});
  EXPECT_EQ(stored("intf0", "Name"), "bench7");
  EXPECT_EQ(stored("intf0", "VISAName"), "GPIB2");
  EXPECT_EQ(stored("intf0", "LU"), "34");
  // The VISA name was stepped to GPIB2, but the entry still belongs to board 1: the name shown and
  // the board number are stored independently.
  EXPECT_EQ(stored("intf0", "BoardNumber"), "1");
  EXPECT_EQ(stored("intf0", "BusAddress"), "19");
  EXPECT_EQ(stored("intf0", "SystemController"), "0");
}

TEST_F(DialogsAddTest, DoubleClickingABoardChoosesIt) {
  load("0,1,2");
  // Index 2 is the third board, GPIB2. No button is pressed here, so the double-click itself has
  // to close the selection and lead on to the configuration.
  user.then(kBoardSelectCaption,
            [&](HWND dialog) { double_click_list_item(dialog, kBoardList, 2); });
  user.then(kConfigDialogCaption, [&](HWND dialog) {
    EXPECT_EQ(control_text(dialog, kBoard), "GPIB2");
    EXPECT_TRUE(click(dialog, IDCANCEL));
  });
  add();
  EXPECT_TRUE(user.finished()) << user.report();
  EXPECT_TRUE(callbacks.added().empty());
}

// The words "System Controller" are the check box's own: a click on them toggles it, each
// click of a double-click too, as on the box itself; a click on another label changes nothing.
TEST_F(DialogsAddTest, ClickingTheSystemControllerWordsTogglesTheBox) {
  load("0");
  user.then(kConfigDialogCaption, [&](HWND dialog) {
    HWND words = control_with_text(dialog, "System Controller");
    ASSERT_NE(words, nullptr);
    // The words must be the check box's own text and not a label next to it, so the search by text
    // and the lookup by id have to find the same window.
    EXPECT_EQ(words, GetDlgItem(dialog, kSystemController));
    EXPECT_EQ(check_state(dialog, kSystemController), BST_CHECKED);
    mouse_click(dialog, words);
    EXPECT_EQ(check_state(dialog, kSystemController), BST_UNCHECKED);
    EXPECT_EQ(focused_id(dialog), kSystemController);
    // A double-click counts as two toggles, unchecked to checked and back, so the state after it
    // equals the state before. The single click that follows shows that the box still responds.
    mouse_click(dialog, words, /*double_click=*/true);
    EXPECT_EQ(check_state(dialog, kSystemController), BST_UNCHECKED);
    mouse_click(dialog, words);
    EXPECT_EQ(check_state(dialog, kSystemController), BST_CHECKED);
    // Another label lets the click through to the dialog: nothing changes.
    mouse_click(dialog, control_with_text(dialog, "Bus Address:"));
    EXPECT_EQ(check_state(dialog, kSystemController), BST_CHECKED);
    // Leaves the box unchecked, the opposite of its default, so the "0" stored by OK proves that
    // the mouse click reached the entry.
    mouse_click(dialog, words);
    EXPECT_TRUE(click(dialog, kConfigOk));
  });
  add();
  EXPECT_TRUE(user.finished()) << user.report();
  EXPECT_EQ(stored("intf0", "SystemController"), "0");
}

// The utility library cannot create the entry (its folder of entries is volatile, and an
// entry is not): a box over the dialog says so, the dialog keeps the input, the host gets no
// row; once the library can create it, OK stores it.
TEST_F(DialogsAddTest, AFailedCreationSaysSoAndOkTriesAgain) {
  load("0");
  // Whether a key is volatile is fixed when it is created, so the folder is deleted and made anew.
  // RegDeleteKeyA refuses a key with subkeys, and RegCreateKeyExA would then just open the old
  // one, so call this while the folder holds no entries.
  auto make_interfaces_volatile = [](bool is_volatile) {
    const std::string path = kInterfaces;
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, path.c_str());
    HKEY key = nullptr;
    LONG made = RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr,
                                is_volatile ? REG_OPTION_VOLATILE : REG_OPTION_NON_VOLATILE,
                                KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (made == ERROR_SUCCESS) RegCloseKey(key);
    return made == ERROR_SUCCESS;
  };
  ASSERT_TRUE(make_interfaces_volatile(true));
  user.then(kConfigDialogCaption, [&](HWND dialog) {
    type_text(dialog, kName, "meter");
    // Changes the address from 21 to 22, so that input kept after the failure can be told from
    // defaults that were loaded again.
    scroll(dialog, kBusAddressArrows, SB_LINEUP);
    EXPECT_TRUE(click(dialog, kConfigOk));
    ASSERT_EQ(answerer.boxes().size(), 1u);
    EXPECT_EQ(answerer.boxes()[0].caption, "meter - Interface Not Stored");
    EXPECT_EQ(answerer.boxes()[0].text,
              "The Interface meter could not be stored in the configuration store.  Nothing "
              "was changed. ");
    // This box belongs to the dialog, which stays open beneath it, whereas the help boxes have no
    // owner.
    EXPECT_EQ(answerer.boxes()[0].owner, dialog);
    EXPECT_TRUE(answerer.boxes()[0].icon);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(control_text(dialog, kName), "meter");
    EXPECT_EQ(control_text(dialog, kBusAddress), "22");
    EXPECT_TRUE(callbacks.added().empty());
    EXPECT_FALSE(key_exists(std::string(kInterfaces) + "\\intf0"));
    // Forgets the box about the failure, so that the check after add() sees just what the second
    // attempt raises.
    answerer.clear();
    // The failed attempt left no entry in the folder, which is what allows it to be replaced while
    // the dialog is open.
    ASSERT_TRUE(make_interfaces_volatile(false));
    EXPECT_TRUE(click(dialog, kConfigOk));
  });
  add();
  EXPECT_TRUE(user.finished()) << user.report();
  EXPECT_TRUE(answerer.boxes().empty());
  // A single row: the refused attempt did not reach the host, and the retry reached it once, with
  // the name typed before the failure.
  EXPECT_EQ(callbacks.added_rows(), std::vector<std::string>{" GPIB0\tmeter"});
  EXPECT_EQ(stored("intf0", "BusAddress"), "22");
}

}  // namespace
}  // namespace brisel_wine
