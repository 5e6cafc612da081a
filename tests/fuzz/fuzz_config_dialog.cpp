// The add and update operations driven by arbitrary sequences of typed names, arrows,
// Defaults, Help, the system-controller box, OK, Enter and Cancel, on random reservations
// and stored entries: after Cancel the reservations and the store are as they were before
// the dialog opened; an OK that leaves the dialog open changes neither; a commit stores
// exactly the record the dialog showed and keeps the host's list in step.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "boards/board_inventory.h"
#include "contract/module_context.h"
#include "dialog_values.h"
#include "dialogs/add_update.h"
#include "dialogs/dialog_ids.h"
#include "entries/entry_defaults.h"
#include "entries/entry_store.h"
#include "entries/interface_record.h"
#include "fake_dialog_view.h"
#include "fake_utility_library.h"
#include "host_lines.h"
#include "reservation_record.h"

namespace {

using brisel::InterfaceRecord;
using brisel::fakes::FakeDialogView;
using brisel::fakes::FakeUtilityLibrary;

// Traps instead of using assert, so a broken expectation stops the run and the fuzzer keeps the
// input even in a build where assert is compiled out.
void check(bool condition) {
  if (!condition) __builtin_trap();
}

// --- What can be compared --------------------------------------------------------------

using brisel::fuzz::Reservations;
using brisel::fuzz::reservations;

// The whole store as text: every key, value, kind and content.
std::string store_image(const FakeUtilityLibrary& store) {
  // The "#" or "=" after a name keeps an empty binary value distinct from an empty text. A text
  // value Name holding gpib0 gives "Name=gpib0;", and a binary value X holding bytes 1 and 2 gives
  // "X#1,2,;". Two images are equal only if nothing observable in the store moved between them.
  std::string image;
  for (const auto& [key, entry] : store.store) {
    image += "[" + key + "]";
    for (const auto& [name, value] : entry) {
      image += name + (value.binary ? "#" : "=") + value.text;
      for (uint8_t byte : value.bytes) image += std::to_string(byte) + ",";
      image += ";";
    }
  }
  return image;
}

// Builds the expected row with the module's own formatter, so the checks on the host's lines test
// which rows are sent and in what order, not how a row is laid out. The VISA name comes first.
std::string row_of(const char* visa_name, const char* name) {
  return brisel::format_interface_row(visa_name, name).text;
}

// --- Inputs ------------------------------------------------------------------------------

std::string some_name(FuzzedDataProvider& input) {
  static const char* const kNames[] = {"gpib0", "gpib1", "gpib5", "GPIB0", "a",
                                       "",      "0bad",  "gp ib", "x1y2z3"};
  // Half of the draws come from the fixed list, whose gpib0, gpib1 and gpib5 can collide with the
  // names reserved at the start of a run. Purely random text would hardly ever reach the
  // duplicate-name path.
  switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:
    case 1:
      return kNames[input.ConsumeIntegralInRange<size_t>(0, std::size(kNames) - 1)];
    case 2:
      return std::string(input.ConsumeIntegralInRange<size_t>(25, 300), 'n');
    default: {
      // A window text ends at its first NUL.
      std::string text = input.ConsumeRandomLengthString(64);
      // Without a NUL, find gives npos and substr keeps the whole text.
      return text.substr(0, text.find('\0'));
    }
  }
}

// The decimal text of a logical unit as the module stores it, or none.
std::string some_unit_text(FuzzedDataProvider& input) {
  // One draw in eight gives no text. The caller erases empty values, so the entry then has no LU
  // at all rather than an empty one.
  if (input.ConsumeIntegralInRange(0, 7) == 0) return "";
  int32_t unit = input.ConsumeBool() ? input.ConsumeIntegralInRange<int32_t>(-1, 40)
                                     : input.ConsumeIntegral<int32_t>();
  return std::to_string(unit);
}

// What the dialog shows when OK is pressed.
struct Shown : brisel::fuzz::DialogValues {
  bool defaults = false;  // Defaults was taken since the opening
};

// Copies the controls by value, so the result outlives the dialog. The assignment through the base
// fills only the inherited fields, and defaults is set separately because no control shows it.
Shown shown(FakeDialogView& dialog, bool defaults) {
  Shown s;
  static_cast<brisel::fuzz::DialogValues&>(s) = brisel::fuzz::dialog_values(dialog);
  s.defaults = defaults;
  return s;
}

// Drives one open configuration dialog; answers what it showed at the OK that closed it.
struct Driver {
  FuzzedDataProvider& input;
  // The store and the host are references to the run's own objects, so the snapshots taken around
  // an OK see what the module did in between. The committed values mean something only once
  // closed_by_ok is true.
  FakeUtilityLibrary& store;
  const brisel::fakes::HostLines& host;
  Shown committed;
  bool closed_by_ok = false;

  void operator()(FakeDialogView& dialog) {
    bool defaults = false;
    // Stops as soon as the dialog has ended, so no control is touched after closing. If the steps
    // run out first, closed_by_ok stays false and the run is judged like a cancelled one.
    for (int step = input.ConsumeIntegralInRange(0, 24); step > 0 && !dialog.ended(); --step) {
      switch (input.ConsumeIntegralInRange(0, 9)) {
        case 0:
        case 1:
          dialog.type(brisel::kIdConfigName, some_name(input));
          break;
        case 2: {
          // The OK button is among the targets although it is not an arrow control, so the dialog
          // also gets scroll input that names a control with no number to step.
          static const int kBars[] = {brisel::kIdConfigLogicalUnitArrows,
                                      brisel::kIdConfigBusAddressArrows,
                                      brisel::kIdConfigVisaArrows, brisel::kIdConfigOk};
          const int bar = kBars[input.ConsumeIntegralInRange(0, 3)];
          const int code = input.ConsumeIntegralInRange(0, 8);
          if (input.ConsumeBool()) {
            dialog.arrow(bar, code);
          } else {
            dialog.scroll(bar, code);
          }
          break;
        }
        case 3:
          // Set only when the click was taken, and never cleared afterwards. The stored REN,
          // timeout and delay values are not read from the dialog, so this flag is the only way to
          // know later whether they should be the entry's own or the defaults.
          if (dialog.click(brisel::kIdConfigDefaults)) defaults = true;
          break;
        case 4:
          switch (input.ConsumeIntegralInRange(0, 3)) {
            case 0:
              dialog.click(brisel::kIdConfigSystemController);
              break;
            case 1:
              dialog.click_label("System Controller");
              break;
            case 2:
              dialog.double_click_label("System Controller");
              break;
            default:
              dialog.click(brisel::kIdConfigHelp);
              break;
          }
          break;
        case 5:
          dialog.click(brisel::kIdConfigEditVisa);
          break;
        case 6:
          // Text set by another program, past the field's limit.
          dialog.set_text(brisel::kIdConfigName,
                          std::string(input.ConsumeIntegralInRange<size_t>(30, 80), 'q').c_str());
          break;
        case 7:
        case 8: {
          // All four snapshots have to be taken before OK is pressed: whether the press commits or
          // is refused is known only afterwards, and a commit changes the store and may add lines
          // to the host.
          const Shown at_ok = shown(dialog, defaults);
          const std::string image = store_image(store);
          const Reservations before = reservations(store);
          const size_t host_calls = host.lines.size();
          // The button and the Enter key must lead to the same outcome, so both share the checks
          // below.
          if (input.ConsumeBool()) {
            dialog.click(brisel::kIdConfigOk);
          } else {
            dialog.press_enter();
          }
          if (dialog.ended()) {
            // Only OK or Enter was pressed in this step, so a dialog that has ended must report OK
            // as its result.
            check(dialog.result() == brisel::kIdOk);
            committed = at_ok;
            closed_by_ok = true;
          } else {
            // Refused: nothing stored, reserved or released, nothing told to the host.
            check(store_image(store) == image);
            check(reservations(store) == before);
            check(host.lines.size() == host_calls);
          }
          break;
        }
        default:
          if (input.ConsumeBool()) {
            dialog.click(brisel::kIdCancel);
          } else {
            dialog.press_escape();
          }
          break;
      }
    }
  }
};

// Base 10 is fixed, so "010" is 10 and not 8. A text without digits gives 0.
int32_t parse_shown(const std::string& text) {
  return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

// The entry reads back as the record the dialog showed.
void check_stored(brisel::ModuleContext& context, const std::string& key, const Shown& s,
                  const InterfaceRecord& carried, bool visa) {
  // Read through the module's own reader, so the comparison covers the round trip from the
  // controls through the store and back. The carried record supplies the three fields the dialog
  // does not show.
  InterfaceRecord read = {};
  check(brisel::read_entry_values(context, key.c_str(), read) == 1);
  check(s.name == read.name);
  // Without VISA the reader reports "n/a" whatever the dialog showed, so the shown VISA name is
  // compared only when VISA is installed.
  check((visa ? s.visa_name : std::string("n/a")) == read.visaName);
  check(read.logicalUnit == parse_shown(s.unit));
  check(read.busAddress == parse_shown(s.bus_address));
  check(read.systemController == (s.system_controller != 0 ? 1 : 0));
  check(s.board == "GPIB" + std::to_string(read.boardNumber));
  // The flag is expected back as 0 or 1, so an entry that held 2 or -1 reads back as 1 after a
  // commit. The timeout and the delay below must come back unchanged, whatever their value.
  check(read.startWithRenTrue == (carried.startWithRenTrue != 0 ? 1 : 0));
  check(read.iopenTimeout == carried.iopenTimeout);
  check(read.irqLoopDelay == carried.irqLoopDelay);
}

}  // namespace

// Everything, including the dialog scripts that run later, draws from this one provider. The order
// of the draws therefore decides what a saved input means, and an added or moved draw changes the
// meaning of existing corpus inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const bool visa = input.ConsumeBool();
  brisel::fakes::EntryFixture installation(visa);
  brisel::ModuleContext& context = installation.context();
  FakeUtilityLibrary& store = installation.store;
  brisel::fakes::HostLines host;
  context.callbacks = &host.callbacks;
  // As text, "2.1" sorts after "1.5", the lowest version that ni_version_ok accepts when no board
  // is forced.
  std::snprintf(context.boards.ni_version_text, sizeof context.boards.ni_version_text, "%s", "2.1");

  for (int board = 0; board < brisel::kBoardCount; ++board) {
    if (input.ConsumeBool()) installation.add_board(board, input.ConsumeBool());
  }
  // Reserves up to six values of each kind from small ranges, so that typed names and chosen units
  // often meet one that is already taken. The same value can be drawn twice.
  for (int n = input.ConsumeIntegralInRange(0, 6); n > 0; --n) {
    store.names.insert("gpib" + std::to_string(input.ConsumeIntegralInRange(0, 5)));
    store.visa_names.insert("GPIB" + std::to_string(input.ConsumeIntegralInRange(0, 5)));
    store.logical_units.insert(input.ConsumeIntegralInRange(1, 40));
  }
  // In an add, a failed creation must not close the dialog with OK: a commit is later required to
  // have made a new key, and an OK that leaves the dialog open must have changed nothing.
  if (input.ConsumeIntegralInRange(0, 7) == 0) store.failing_creates = 1;
  store.visa_config_answer = input.ConsumeBool() ? 1 : 0;

  const bool update = input.ConsumeBool();
  // Any integer at all is passed on as the flags, and none of the expectations below depends on
  // it.
  const int flags = input.ConsumeIntegral<int>();
  std::string key;
  EntryHandle handle = nullptr;
  InterfaceRecord opened = {};
  bool readable = false;
  bool opened_active = false;
  if (update) {
    // An entry as the module stores it, active with its values reserved or inactive; now
    // and then one that cannot be read.
    std::map<std::string, std::string> values = {
        {"Name", some_name(input)},
        {"VISAName", input.ConsumeBool()
                         ? "GPIB" + std::to_string(input.ConsumeIntegralInRange(0, 5))
                         : some_name(input)},
        {"VISAIntfType", input.ConsumeBool() ? "GPIB" : ""},
        {"LU", some_unit_text(input)},
        {"BoardNumber", std::to_string(input.ConsumeIntegralInRange(-1, 10))},
        {"BusAddress", std::to_string(input.ConsumeIntegralInRange(-2, 32))},
        {"SystemController", std::to_string(input.ConsumeIntegralInRange(-1, 2))},
        {"StartWithRENTrue", std::to_string(input.ConsumeIntegralInRange(-1, 2))},
        {"IopenTimeout", std::to_string(input.ConsumeIntegral<int32_t>())},
        {"IrqLoopDelay", std::to_string(input.ConsumeIntegral<int32_t>())},
    };
    // An empty text stands for a missing value. Erasing gives the next iterator, so the loop
    // advances exactly once per value whether it removes it or not.
    for (auto it = values.begin(); it != values.end();) {
      it = it->second.empty() ? values.erase(it) : std::next(it);
    }
    key = store.add_entry(values);
    const bool active = input.ConsumeBool();
    opened_active = active;
    handle = store.set_entry_state(key.c_str(), "nigpib", active ? 1 : 0);
    // An active entry holds its names, so they are reserved here before the snapshots below.
    // Otherwise a cancelled dialog would be compared with a state in which the entry did not yet
    // own them.
    if (active) brisel::reserve_entry_names(context, key.c_str());
    // Keeps what the entry held before the dialog, for the old host row and the carried fields. If
    // this read fails, the update must not end in a commit.
    readable = brisel::read_entry_values(context, key.c_str(), opened) == 1;
  }

  // Taken after all the setup, so the entry and its reservations count as the state that a
  // cancelled dialog must leave behind.
  const std::string image_before = store_image(store);
  const Reservations before = reservations(store);
  const std::vector<std::string> keys_before = [&] {
    std::vector<std::string> keys;
    for (const auto& [k, entry] : store.store) keys.push_back(k);
    return keys;
  }();
  store.clear_calls();

  Driver driver{input, store, host, {}, false};
  int32_t unconfigured = brisel::unconfigured_board_count(context);
  // An add with several unconfigured boards opens the board selection before the configuration
  // dialog, so its script is queued first. With one board or none, or in an update, only the
  // configuration script is queued.
  if (!update && unconfigured > 1) {
    // The board selection first: a board chosen with OK, Enter or a double-click, or Cancel.
    installation.fake.dialogs.scripts.push_back([&](FakeDialogView& dialog) {
      // The row is drawn without regard to how many the list has, and sometimes nothing is
      // selected, so the choice is also confirmed with whatever selection the dialog opened with.
      if (input.ConsumeBool())
        dialog.select(brisel::kIdSelectBoardList, input.ConsumeIntegralInRange(0, 9));
      switch (input.ConsumeIntegralInRange(0, 4)) {
        case 0:
          dialog.press_escape();
          break;
        case 1:
          dialog.press_enter();
          break;
        case 2:
          dialog.double_click(brisel::kIdSelectBoardList, input.ConsumeIntegralInRange(0, 9));
          break;
        default:
          dialog.click(brisel::kIdOk);
          break;
      }
    });
  }
  // The lambda refers to the driver instead of copying it, so committed and closed_by_ok can be
  // read here once the operation returns.
  installation.fake.dialogs.scripts.push_back([&](FakeDialogView& dialog) { driver(dialog); });

  if (update) {
    brisel::dialog_update_interface_entry(context, nullptr, flags, handle);
  } else {
    brisel::dialog_add_interface_entry(context, nullptr, flags);
  }

  if (!driver.closed_by_ok) {
    // Cancelled, or never opened: as before the dialog opened.
    check(store_image(store) == image_before);
    check(reservations(store) == before);
    check(host.lines.empty());
    return 0;
  }

  const Shown& s = driver.committed;
  if (update) {
    check(readable);
    InterfaceRecord carried = opened;
    // Fields without a control keep the opened entry's values unless Defaults was taken, which
    // replaces all three.
    if (s.defaults) {
      carried.startWithRenTrue = brisel::kDefaultStartWithRenTrue;
      carried.iopenTimeout = brisel::kDefaultIopenTimeout;
      carried.irqLoopDelay = brisel::kDefaultIrqLoopDelay;
    }
    check_stored(context, key, s, carried, visa);
    // The host's list shows only the two names. A change of unit, bus address or system controller
    // alone must therefore send it nothing.
    const bool renamed = s.name != opened.name || s.visa_name != opened.visaName;
    if (renamed) {
      // The old row is removed before the new one is added, and the key stays the same because the
      // entry is rewritten in place.
      check(host.texts() == std::vector<std::string>{
                                "remove " + row_of(opened.visaName, opened.name),
                                "add " + row_of(s.visa_name.c_str(), s.name.c_str()) + " @" + key});
    } else {
      check(host.lines.empty());
    }
  } else {
    std::string made;
    // The new entry is recognised as the key that was not in the store before the dialog opened.
    for (const auto& [k, entry] : store.store) {
      if (std::find(keys_before.begin(), keys_before.end(), k) == keys_before.end()) made = k;
    }
    check(!made.empty());
    InterfaceRecord carried = {};
    // A new entry has no earlier values to carry, so the fields without a control must hold the
    // defaults whether or not Defaults was clicked.
    carried.startWithRenTrue = brisel::kDefaultStartWithRenTrue;
    carried.iopenTimeout = brisel::kDefaultIopenTimeout;
    carried.irqLoopDelay = brisel::kDefaultIrqLoopDelay;
    check_stored(context, made, s, carried, visa);
    check(host.texts() == std::vector<std::string>{
                              "add " + row_of(s.visa_name.c_str(), s.name.c_str()) + " @" + made});
    int row = -1;
    // Skips the four letters of "GPIB", so "GPIB3" looks up board 3. The row found must now be
    // marked as configured, or the same board could be offered for another entry.
    check(brisel::find_board_row(context, parse_shown(s.board.substr(4)), &row) == 1);
    check(installation.configured(row));
  }
  // Only an entry that was inactive when opened may end inactive. One that was active goes on to
  // the checks below and must hold its new names.
  if (update && !opened_active && handle->active == 0) {
    // An inactive entry ends as validation leaves its new values: rejected here, with its
    // warning, holding nothing.
    check(!installation.fake.user.boxes.empty() &&
          installation.fake.user.boxes.back().style == 0x2030);
    check(reservations(store) == before);
    return 0;
  }
  // A commit that leaves the entry accepted must also hold the names it showed. VISA names are
  // checked only when VISA is installed.
  check(store.names.count(s.name) == 1);
  if (visa) check(store.visa_names.count(s.visa_name) == 1);
  return 0;
}
