// The fixture of the dialog tests: a simulated installation over the boards the simulated
// enumeration library reports (and those INI lines declare), the module loaded the way the
// host loads it with a recording callback record registered, and a user ready to drive its
// dialogs.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "support/dialog_user.h"
#include "support/recorded_callbacks.h"
#include "support/wine_fixture.h"

namespace brisel_wine {

// Where the utility library keeps the entries (under the default suite root).
inline constexpr char kInterfaces[] = "SOFTWARE\\Corvane\\Quorra\\CurrentVersion\\Interfaces";

class DialogsTest : public WineTest {
 protected:
  void load(const std::string& simulated, const std::string& ini_lines = "",
            const std::string& ni_version = "2.0", DWORD visa_present = 1) {
    install_suite_with_boards(ini_lines, simulated);
    ASSERT_TRUE(set_ni_version(ni_version));
    ASSERT_TRUE(set_visa_present(visa_present));
    plugin_ = std::make_unique<LoadedPlugin>();
    ASSERT_TRUE(plugin_->loaded());
    plugin_->slot<RegisterTesseraCallbacksFn>(kSlotRegisterTesseraCallbacks)(callbacks.record());
  }

  // The add operation with the given owner window (none at all too) and host flags.
  void add_owned_by(HWND owner, int flags = 0) {
    ASSERT_TRUE(user.ok());
    plugin_->slot<DialogAddInterfaceEntryFn>(kSlotDialogAddInterfaceEntry)(owner, flags);
  }

  // A value of a stored entry, "(none)" when it is missing.
  static std::string stored(const std::string& key, const char* value) {
    return read_string(std::string(kInterfaces) + "\\" + key, value).value_or("(none)");
  }

  RecordedCallbacks callbacks;
  DialogUser user;
  std::unique_ptr<LoadedPlugin> plugin_;
};

}  // namespace brisel_wine
