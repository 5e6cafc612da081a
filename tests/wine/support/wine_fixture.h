// The fixture of every Wine test: a scratch HKLM of the test's own, a folder of its own as
// the suite's base directory, and an answerer for the message boxes the test brings up.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "child_process.h"
#include "message_box_answerer.h"
#include "plugin_loader.h"
#include "scratch_folder.h"
#include "scratch_registry.h"
#include "suite_values.h"
#include "test_paths.h"

namespace brisel_wine {

// "Suite.Test" of the running test, usable as a key name.
std::string current_test_name();

class WineTest : public ::testing::Test {
 protected:
  WineTest();
  void SetUp() override;

  // An installed suite under the default names: "BaseDir" names the folder, which holds our
  // configuration utility library, and VISA is installed.
  void install_suite();
  // install_suite() plus boards: declared in plinth.ini (e.g. "GPIB0=yes\n") and/or
  // reported by the simulated enumeration library (e.g. "0,1"), with NI-488.2 2.0.
  void install_suite_with_boards(const std::string& ini_lines, const std::string& simulated);

  ChildRun run_loader_here(const ChildOptions& options = ChildOptions()) {
    return run_loader(hklm.subkey(), options);
  }

  ScratchHklm hklm;
  ScratchFolder folder;
  MessageBoxAnswerer answerer;
};

}  // namespace brisel_wine
