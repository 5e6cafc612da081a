// Editing an entry through the real module's configuration dialog, driven as a user drives
// it: a rename, refused input, Cancel, and what each leaves in the host's list, the store and
// the reservation record of the configuration utility library the module bound.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "support/dialog_user.h"
#include "support/recorded_callbacks.h"
#include "support/wine_fixture.h"
#include "tarnex_host_api.h"

namespace brisel_wine {
namespace {

// Lies under HKEY_LOCAL_MACHINE. The tests read the outcome here and also alter values here
// directly, always while no dialog is open, so that the next update() meets them.
constexpr char kEntry[] = "SOFTWARE\\Corvane\\Quorra\\CurrentVersion\\Interfaces\\intf0";

// Control identifiers of the configuration dialog. An arrows control is separate from the field it
// steps: the scroll bar 136 changes the text in 135, 133 that in 132, and 1010 that in 1009.
constexpr int kName = 131;
constexpr int kVisaName = 135;
constexpr int kVisaArrows = 136;
constexpr int kLogicalUnit = 132;
constexpr int kLogicalUnitArrows = 133;
constexpr int kBoard = 1002;
constexpr int kBusAddress = 1009;
constexpr int kBusAddressArrows = 1010;
constexpr int kConfigOk = 137;
constexpr int kDefaults = 125;
constexpr int kEditVisa = 1000;
constexpr int kHelp = 108;
constexpr int kSystemController = 1011;

// Called by the library for each reservation; user is the vector that reservations() passes in.
// Kind 2 with the name "32" becomes "lu 32", and a kind outside the table becomes "? " instead of
// reading past its end. Returning 1 lets the listing go on to the next record.
int BRISEL_CDECL collect_reservation(int kind, const char* name, int, void* user) {
  static const char* const kKinds[] = {"name ", "visa ", "lu "};
  auto* seen = static_cast<std::vector<std::string>*>(user);
  seen->push_back(std::string(kind >= 0 && kind < 3 ? kKinds[kind] : "? ") + name);
  return 1;
}

// Board 0 configured automatically: entry intf0 with gpib0, GPIB0 and logical unit 32, active,
// its line in the host's list.
class DialogsEditTest : public WineTest {
 protected:
  // The order matters: the boards must exist before the module configures itself, and the utility
  // library can be bound only after the module has loaded it. The closing checks fix the state
  // that every test starts from, so a broken start is not mistaken for a failure of the dialog.
  void SetUp() override {
    WineTest::SetUp();
    // A failed ASSERT inside a helper returns from that helper only. The wrapper ends SetUp as
    // well, so that no module is loaded on a half-installed suite.
    ASSERT_NO_FATAL_FAILURE(install_suite_with_boards("", "0"));
    plugin_ = std::make_unique<LoadedPlugin>();
    ASSERT_TRUE(plugin_->loaded());
    // Registered before the automatic configuration runs, since the line it adds is reported
    // through these callbacks and the handle is taken from that report.
    plugin_->slot<RegisterTesseraCallbacksFn>(kSlotRegisterTesseraCallbacks)(callbacks.record());
    plugin_->slot<AutoConfigureInterfacesFn>(kSlotAutoConfigureInterfaces)();
    ASSERT_EQ(callbacks.added_rows(), std::vector<std::string>{" GPIB0\tgpib0"});
    handle_ = callbacks.added()[0].handle;
    ASSERT_NE(handle_, nullptr);
    ASSERT_TRUE(bind_utility_library());
    ASSERT_EQ(reservations(), kEntryReserved);
  }

  // The configuration utility library that the module loaded from the base directory: its
  // reservation record is the suite's.
  bool bind_utility_library() {
    // GetModuleHandleA finds a module only if it is already loaded, and the full path tells this
    // copy from another of the same name. It adds no reference, so the pointers taken here hold
    // only as long as the library stays loaded.
    HMODULE library = GetModuleHandleA(folder.file("plinth\\tarnex32.dll").c_str());
    if (library == nullptr) return false;
    // Going through void* turns GetProcAddress's generic pointer into another function type
    // without a compiler warning about incompatible function casts.
    list_reservations_ = reinterpret_cast<TarnexListReservationsFn>(
        reinterpret_cast<void*>(GetProcAddress(library, "tarnex_list_reservations")));
    auto fill = reinterpret_cast<GetTarnexEntryPtsExFn>(
        reinterpret_cast<void*>(GetProcAddress(library, "get_tarnex_entry_pts_ex")));
    // The table carries its own size into the call, so it is set first. In the return below, fill
    // is called only once both exports are known to exist, and 0 is its success.
    utility_.size = kUtilityEntryTableSize;
    return list_reservations_ != nullptr && fill != nullptr && fill(&utility_) == 0;
  }

  // Needs bind_utility_library() to have succeeded. The result keeps the library's order, and the
  // tests compare it as a whole: names first, then VISA names, then logical units.
  std::vector<std::string> reservations() const {
    std::vector<std::string> seen;
    list_reservations_(collect_reservation, &seen);
    return seen;
  }

  // Another interface of the suite holds this name, VISA name or logical unit.
  void reserve_name(const char* name) { utility_slot<kReserveNameOffset>(utility_)(name); }
  // Like its neighbours, this calls straight into the library's table, past the module, so the
  // module meets a reservation that it did not make itself.
  void reserve_visa_name(const char* name) { utility_slot<kReserveVisaNameOffset>(utility_)(name); }
  void reserve_lu(int unit) { utility_slot<kReserveLuOffset>(utility_)(unit); }

  // The steps queued with then() run inside this call, while the dialog is open. A test therefore
  // queues them first and looks at the store, the callbacks and finished() afterwards.
  void update(int flags = 0) {
    ASSERT_TRUE(user.ok());
    plugin_->slot<DialogUpdateInterfaceEntryFn>(kSlotDialogUpdateInterfaceEntry)(host.get(), flags,
                                                                                 handle_);
  }

  // A missing value reads as "(none)", which keeps it apart from one that is stored but empty.
  static std::string stored(const char* value) {
    return read_string(kEntry, value).value_or("(none)");
  }

  const std::vector<std::string> kEntryReserved{"name gpib0", "visa GPIB0", "lu 32"};

  // Members are destroyed in reverse order, so plugin_ goes before the callbacks, the host window
  // and the user. Keep callbacks above it: the module was handed their record in SetUp.
  RecordedCallbacks callbacks;
  HostWindow host;
  DialogUser user;
  std::unique_ptr<LoadedPlugin> plugin_;
  EntryHandle handle_ = nullptr;
  UtilityEntryTable utility_ = {};
  TarnexListReservationsFn list_reservations_ = nullptr;
};

// A row is a space, the VISA name, a tab and the interface name. The host sees a rename as the old
// row removed and a new one added under the same handle, which is why added() holds two entries,
// the first from SetUp.
TEST_F(DialogsEditTest, RenameReplacesTheHostsLineAndKeepsTheHandle) {
  user.then(kConfigDialogCaption, [&](HWND dialog) {
    EXPECT_EQ(control_text(dialog, kBoard), "GPIB0");
    EXPECT_EQ(control_text(dialog, kName), "gpib0");
    EXPECT_EQ(control_text(dialog, kVisaName), "GPIB0");
    EXPECT_EQ(control_text(dialog, kLogicalUnit), "32");
    // Released while the user edits them, so the defaults propose them again.
    EXPECT_TRUE(reservations().empty());
    type_text(dialog, kName, "other");
    EXPECT_TRUE(click(dialog, kDefaults));
    EXPECT_EQ(control_text(dialog, kName), "gpib0");
    EXPECT_EQ(control_text(dialog, kVisaName), "GPIB0");
    EXPECT_EQ(control_text(dialog, kLogicalUnit), "32");
    EXPECT_EQ(control_text(dialog, kBoard), "GPIB0");

    // The entry's VISA configuration is offered, in a box over the dialog.
    EXPECT_TRUE(control_visible(dialog, kEditVisa));
    EXPECT_TRUE(click(dialog, kEditVisa));
    ASSERT_EQ(answerer.boxes().size(), 1u);
    EXPECT_EQ(answerer.boxes()[0].caption, "VISA Configuration");
    EXPECT_EQ(answerer.boxes()[0].owner, dialog);

    type_text(dialog, kName, "gpib5");
    EXPECT_TRUE(click(dialog, kConfigOk));
  });
  update();
  EXPECT_TRUE(user.finished()) << user.report();
  // Still only the box from the VISA configuration button: the OK that followed raised none.
  EXPECT_EQ(answerer.boxes().size(), 1u);

  EXPECT_EQ(callbacks.removed(), std::vector<std::string>{" GPIB0\tgpib0"});
  ASSERT_EQ(callbacks.added().size(), 2u);
  EXPECT_EQ(callbacks.added()[1].row, " GPIB0\tgpib5");
  EXPECT_EQ(callbacks.added()[1].handle, handle_);
  EXPECT_EQ(stored("Name"), "gpib5");
  EXPECT_EQ(stored("VISAName"), "GPIB0");
  EXPECT_EQ(stored("LU"), "32");
  EXPECT_EQ(reservations(), (std::vector<std::string>{"name gpib5", "visa GPIB0", "lu 32"}));
}

// Caption and text are compared in full, so the double spaces and the trailing space in the
// messages count.
struct Refusal {
  const char* typed;
  const char* caption;
  const char* text;
};

// One name breaks the naming rule, the other is well formed but taken. Each refused OK leaves the
// window open, so the next queued step meets the same handle, and only the last step lets update()
// return.
TEST_F(DialogsEditTest, RefusedNamesKeepTheDialogOpenUntilAFreeNameCommits) {
  reserve_name("meter");
  const Refusal refusals[] = {
      {"9lives", "9lives - Invalid ZERN Name",
       "The Interface Name \"9lives\" is not a valid ZERN name. Please enter a correct name. "},
      {"meter", "meter - Interface Name Conflict",
       "The Interface Name meter is already being used by another interface.  Please choose "
       "another name. "},
  };
  HWND first = nullptr;
  for (const Refusal& refusal : refusals) {
    // The refusal is copied into the step, which runs only inside update(), when this loop is long
    // over. The handle in first is shared by reference, so that later steps can compare with what
    // the first one saw.
    user.then(kConfigDialogCaption, [&, refusal](HWND dialog) {
      SCOPED_TRACE(refusal.typed);
      if (first == nullptr) first = dialog;
      EXPECT_EQ(dialog, first);  // the same dialog, still open
      // Boxes pile up across steps. Clearing them makes the count of one below stand for this
      // attempt alone.
      answerer.clear();
      type_text(dialog, kName, refusal.typed);
      EXPECT_TRUE(click(dialog, kConfigOk));
      ASSERT_EQ(answerer.boxes().size(), 1u);
      EXPECT_EQ(answerer.boxes()[0].caption, refusal.caption);
      EXPECT_EQ(answerer.boxes()[0].text, refusal.text);
      EXPECT_EQ(answerer.boxes()[0].owner, dialog);
      EXPECT_TRUE(answerer.boxes()[0].icon);
      EXPECT_EQ(control_text(dialog, kName), refusal.typed);
      EXPECT_TRUE(IsWindowVisible(dialog));
      // Nothing stored yet, nothing reserved again.
      EXPECT_EQ(stored("Name"), "gpib0");
      EXPECT_EQ(reservations(), std::vector<std::string>{"name meter"});
    });
  }
  user.then(kConfigDialogCaption, [&](HWND dialog) {
    EXPECT_EQ(dialog, first);
    answerer.clear();
    type_text(dialog, kName, "meter2");
    EXPECT_TRUE(click(dialog, kConfigOk));
  });
  update();
  EXPECT_TRUE(user.finished()) << user.report();
  EXPECT_TRUE(answerer.boxes().empty());
  EXPECT_EQ(callbacks.removed(), std::vector<std::string>{" GPIB0\tgpib0"});
  EXPECT_EQ(callbacks.added_rows(), (std::vector<std::string>{" GPIB0\tgpib0", " GPIB0\tmeter2"}));
  EXPECT_EQ(stored("Name"), "meter2");
  // The other interface's "meter" stays reserved, and the entry's own three reservations return
  // with the new name.
  EXPECT_EQ(reservations(),
            (std::vector<std::string>{"name meter", "name meter2", "visa GPIB0", "lu 32"}));
}

// Opening the dialog releases the entry's reservations, so Cancel has to take them back; otherwise
// another interface could claim names that the store still gives to this entry. The one added line
// is SetUp's.
TEST_F(DialogsEditTest, CancelStoresNothingAndReservesTheEntrysNamesAgain) {
  user.then(kConfigDialogCaption, [&](HWND dialog) {
    EXPECT_TRUE(reservations().empty());
    type_text(dialog, kName, "renamed");
    EXPECT_TRUE(click(dialog, IDCANCEL));
  });
  update();
  EXPECT_TRUE(user.finished()) << user.report();
  EXPECT_TRUE(answerer.boxes().empty());
  EXPECT_EQ(callbacks.added().size(), 1u);
  EXPECT_TRUE(callbacks.removed().empty());
  EXPECT_EQ(stored("Name"), "gpib0");
  EXPECT_EQ(reservations(), kEntryReserved);
}

// A missing bus address reads as 31: shown as it is, never prompted for by an arrow, refused
// at OK after the field's own range prompt, with the focus then on its arrows, which a
// keyboard user steps into range.
TEST_F(DialogsEditTest, BusAddressOutOfRangeIsRefusedUntilSteppedIntoRange) {
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kEntry, 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteValueA(key, "BusAddress"), ERROR_SUCCESS);
  RegCloseKey(key);
  const std::string prompt_caption = "brisel32.dll";
  const std::string prompt = "Please enter an integer between 0 and 30.";

  user.then(kConfigDialogCaption, [&](HWND dialog) {
    EXPECT_EQ(control_text(dialog, kBusAddress), "31");
    // Up comes before down, so each bar ends where it began: 32 goes to 33 and back, GPIB0 to
    // GPIB1 and back. Down first would stay at GPIB0, the lowest name, and up would then leave
    // GPIB1.
    for (int bar : {kLogicalUnitArrows, kVisaArrows}) {
      for (int code : {SB_LINEUP, SB_LINEDOWN}) scroll(dialog, bar, code);
    }
    EXPECT_TRUE(answerer.boxes().empty());
    EXPECT_EQ(focused_id(dialog), kName);
    EXPECT_EQ(control_text(dialog, kLogicalUnit), "32");
    EXPECT_EQ(control_text(dialog, kVisaName), "GPIB0");

    EXPECT_TRUE(click(dialog, kConfigOk));
    // One OK raises two boxes in a fixed order: the field's range prompt, then the dialog's
    // refusal naming the interface.
    ASSERT_EQ(answerer.boxes().size(), 2u);
    EXPECT_EQ(answerer.boxes()[0].caption, prompt_caption);
    EXPECT_EQ(answerer.boxes()[0].text, prompt);
    EXPECT_EQ(answerer.boxes()[0].owner, dialog);
    EXPECT_EQ(answerer.boxes()[1].caption, "gpib0 - Invalid Bus Address");
    EXPECT_EQ(answerer.boxes()[1].text,
              "The Bus Address must be between 0 and 30.  Please choose another Bus Address ");
    EXPECT_EQ(answerer.boxes()[1].owner, dialog);
    EXPECT_EQ(stored("BusAddress"), "(none)");
    EXPECT_EQ(focused_id(dialog), kBusAddressArrows);
  });
  user.then(kConfigDialogCaption, [&](HWND dialog) {
    answerer.clear();
    // The key goes to the arrows that the refusal left focused. One step down takes 31 to 30, the
    // highest address allowed, so no prompt follows.
    press_key(dialog, VK_DOWN);
    EXPECT_TRUE(answerer.boxes().empty());
    EXPECT_EQ(control_text(dialog, kBusAddress), "30");
    press_key(dialog, VK_RETURN);
  });
  update();
  EXPECT_TRUE(user.finished()) << user.report();
  EXPECT_TRUE(answerer.boxes().empty());
  EXPECT_EQ(stored("BusAddress"), "30");
  // The row shows no bus address, so a change of address alone neither removes nor adds a line.
  EXPECT_TRUE(callbacks.removed().empty());
  EXPECT_EQ(callbacks.added().size(), 1u);
  EXPECT_EQ(reservations(), kEntryReserved);
}

// After each refusal the focus is where the input is mended: the name with its text
// selected, so that typing replaces it; the arrows of a VISA name or logical unit taken
// meanwhile.
TEST_F(DialogsEditTest, RefusalsLeaveTheFocusWhereTheInputIsMended) {
  reserve_name("meter");
  // A single step walks through all three refusals. Each is mended before the next conflict is set
  // up, so every OK meets exactly one obstacle and raises exactly one box.
  user.then(kConfigDialogCaption, [&](HWND dialog) {
    type_text(dialog, kName, "meter");
    EXPECT_TRUE(click(dialog, kConfigOk));
    ASSERT_EQ(answerer.boxes().size(), 1u);
    EXPECT_EQ(answerer.boxes()[0].caption, "meter - Interface Name Conflict");
    EXPECT_EQ(focused_id(dialog), kName);
    // From 0 to 5 covers all of "meter". Without the selection the keys typed next would join the
    // old text instead of replacing it.
    EXPECT_EQ(edit_selection(dialog, kName), std::make_pair(0, 5));
    type_keys(dialog, "bench");

    // Taken by another interface while the dialog is open.
    reserve_visa_name("GPIB0");
    answerer.clear();
    EXPECT_TRUE(click(dialog, kConfigOk));
    ASSERT_EQ(answerer.boxes().size(), 1u);
    EXPECT_EQ(answerer.boxes()[0].caption, "GPIB0 - Interface Name Conflict");
    EXPECT_EQ(focused_id(dialog), kVisaArrows);
    press_key(dialog, VK_UP);
    EXPECT_EQ(control_text(dialog, kVisaName), "GPIB1");

    // Possible only because the dialog released 32 when it opened. The caption below names the
    // interface, "bench", and not the unit in conflict.
    reserve_lu(32);
    answerer.clear();
    EXPECT_TRUE(click(dialog, kConfigOk));
    ASSERT_EQ(answerer.boxes().size(), 1u);
    EXPECT_EQ(answerer.boxes()[0].caption, "bench - Logical Unit Number Conflict");
    EXPECT_EQ(focused_id(dialog), kLogicalUnitArrows);
    press_key(dialog, VK_UP);
    EXPECT_EQ(control_text(dialog, kLogicalUnit), "33");
    answerer.clear();
    press_key(dialog, VK_RETURN);
  });
  update();
  EXPECT_TRUE(user.finished()) << user.report();
  EXPECT_TRUE(answerer.boxes().empty());
  EXPECT_EQ(stored("Name"), "bench");
  EXPECT_EQ(stored("VISAName"), "GPIB1");
  EXPECT_EQ(stored("LU"), "33");
  EXPECT_EQ(callbacks.added_rows(), (std::vector<std::string>{" GPIB0\tgpib0", " GPIB1\tbench"}));
}

// The VISA arrows step from the VISA name shown, whatever showed it: Defaults, or a stored
// name whose number the bar's range does not reach.
TEST_F(DialogsEditTest, VisaArrowsStepFromTheNameShown) {
  user.then(kConfigDialogCaption, [&](HWND dialog) {
    scroll(dialog, kVisaArrows, SB_LINEUP);
    scroll(dialog, kVisaArrows, SB_LINEUP);
    EXPECT_EQ(control_text(dialog, kVisaName), "GPIB2");
    EXPECT_EQ(scroll_position(dialog, kVisaArrows), 2);
    EXPECT_TRUE(click(dialog, kDefaults));
    EXPECT_EQ(control_text(dialog, kVisaName), "GPIB0");
    EXPECT_EQ(scroll_position(dialog, kVisaArrows), 0);
    // At position 0 a step down changes nothing, so the step up after it gives GPIB1.
    scroll(dialog, kVisaArrows, SB_LINEDOWN);
    EXPECT_EQ(control_text(dialog, kVisaName), "GPIB0");
    scroll(dialog, kVisaArrows, SB_LINEUP);
    EXPECT_EQ(control_text(dialog, kVisaName), "GPIB1");
    EXPECT_TRUE(click(dialog, IDCANCEL));
  });
  update();
  EXPECT_TRUE(user.finished()) << user.report();

  ASSERT_TRUE(set_string(kEntry, "VISAName", "GPIB40000"));
  DialogUser stepping;
  stepping.then(kConfigDialogCaption, [&](HWND dialog) {
    // The position stops at 32767, the largest signed 16-bit value, while the name says 40000. The
    // steps count from the name: 40000, 40001, 40000, 39999. Counting from the position would land
    // near 32767 instead.
    EXPECT_EQ(scroll_position(dialog, kVisaArrows), 32767);
    scroll(dialog, kVisaArrows, SB_LINEUP);
    EXPECT_EQ(control_text(dialog, kVisaName), "GPIB40001");
    scroll(dialog, kVisaArrows, SB_LINEDOWN);
    scroll(dialog, kVisaArrows, SB_LINEDOWN);
    EXPECT_EQ(control_text(dialog, kVisaName), "GPIB39999");
    EXPECT_TRUE(click(dialog, kConfigOk));
  });
  update();
  EXPECT_TRUE(stepping.finished()) << stepping.report();
  EXPECT_EQ(stored("VISAName"), "GPIB39999");
}

// An entry that cannot be read: the box that says so comes over the dialog once it is on
// screen, and leaves the focus on Cancel, which Enter then presses.
TEST_F(DialogsEditTest, UnreadableEntryIsExplainedOverTheShownDialog) {
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kEntry, 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteValueA(key, "Name"), ERROR_SUCCESS);
  RegCloseKey(key);
  bool owner_shown = false;
  // Whether the owner is visible must be noted at the moment the box appears; by the time the step
  // below runs, the dialog is on screen in any case.
  answerer.on_box([&](const SeenBox& box) {
    owner_shown = box.owner != nullptr && IsWindowVisible(box.owner) &&
                  window_text_of(box.owner) == kConfigDialogCaption;
  });
  user.then(kConfigDialogCaption, [&](HWND dialog) {
    ASSERT_EQ(answerer.boxes().size(), 1u);
    EXPECT_EQ(answerer.boxes()[0].caption, "GPIB Using NI-488.2 - Interface Cannot Be Read");
    EXPECT_EQ(answerer.boxes()[0].owner, dialog);
    EXPECT_TRUE(owner_shown);
    EXPECT_FALSE(control_enabled(dialog, kConfigOk));
    EXPECT_EQ(focused_id(dialog), IDCANCEL);
    press_key(dialog, VK_RETURN);
  });
  update();
  // The handler refers to the local owner_shown, so it is taken off before that variable goes out
  // of scope.
  answerer.on_box(nullptr);
  EXPECT_TRUE(user.finished()) << user.report();
  EXPECT_EQ(answerer.boxes().size(), 1u);
  EXPECT_EQ(stored("Name"), "(none)");
  // The reservations still hold gpib0 although the stored name is gone: an unreadable entry does
  // not lose them.
  EXPECT_EQ(reservations(), kEntryReserved);
}

// With the entry's VISA configuration offered, its button joins the Tab order.
TEST_F(DialogsEditTest, TabReachesTheVisaConfigurationButtonOfAnExistingEntry) {
  user.then(kConfigDialogCaption, [&](HWND dialog) {
    EXPECT_EQ(focused_id(dialog), kName);
    // The walk starts after the focused name field and ends on coming back to it. The VISA name,
    // logical unit and bus address fields are not stops; their arrows stand in for them.
    EXPECT_EQ(tab_order(dialog), (std::vector<int>{kVisaArrows, kLogicalUnitArrows, kConfigOk,
                                                   IDCANCEL, kHelp, kDefaults, kEditVisa,
                                                   kBusAddressArrows, kSystemController, kName}));
    press_key(dialog, VK_ESCAPE);
  });
  update();
  EXPECT_TRUE(user.finished()) << user.report();
  EXPECT_EQ(reservations(), kEntryReserved);
}

// What the keyboard does: the dialog manager's Escape reaches Cancel, Enter the default
// button, OK (137).
TEST_F(DialogsEditTest, EscapeCancelsAndEnterCommits) {
  // The keys are posted, not sent, so that they pass through the dialog's message loop, where the
  // dialog manager turns Escape and Enter into button presses. A sent message would go straight to
  // the edit field's window procedure.
  auto press = [](HWND dialog, WPARAM key) {
    HWND name = GetDlgItem(dialog, kName);
    PostMessageA(name, WM_KEYDOWN, key, 1);
    // The value is a repeat count of 1 with the two top bits set, key was down and key is being
    // released, as a real WM_KEYUP carries them.
    PostMessageA(name, WM_KEYUP, key, 0xC0000001);
  };
  user.then(kConfigDialogCaption, [&](HWND dialog) {
    type_text(dialog, kName, "renamed");
    press(dialog, VK_ESCAPE);
  });
  update();
  EXPECT_TRUE(user.finished()) << user.report();
  EXPECT_EQ(stored("Name"), "gpib0");
  EXPECT_EQ(reservations(), kEntryReserved);

  DialogUser typing;
  typing.then(kConfigDialogCaption, [&](HWND dialog) {
    type_text(dialog, kName, "bench");
    press(dialog, VK_RETURN);
  });
  update();
  EXPECT_TRUE(typing.finished()) << typing.report();
  EXPECT_TRUE(answerer.boxes().empty());
  EXPECT_EQ(stored("Name"), "bench");
  EXPECT_EQ(callbacks.removed(), std::vector<std::string>{" GPIB0\tgpib0"});
  // The cancelled first opening left no trace here: the rows are SetUp's and the one from Enter.
  EXPECT_EQ(callbacks.added_rows(), (std::vector<std::string>{" GPIB0\tgpib0", " GPIB0\tbench"}));
}

}  // namespace
}  // namespace brisel_wine
