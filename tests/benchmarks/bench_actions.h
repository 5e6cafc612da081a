// A module action benchmarked in two forms: as the module runs it ("BM_X/N"), and as the
// library calls it made, recorded once and replayed against the library alone
// ("BM_X_Library/N"). Budgets are judged on the first, an upper bound of the module's own
// time; the second shows how much of it is the library's, and no figure is their
// difference. N is the number of names and logical units already taken (taken_counts).
#pragma once

#include <functional>
#include <string>

#include "bench_support.h"

namespace brisel::bench {

struct Action {
  std::function<void()> run;     // one action of the module
  std::function<void()> reset;   // puts back the state run started from; runs before each round
  std::function<bool()> done;    // after the rounds: the last one did what it should
  bool pause_for_reset = false;  // reset is too heavy to time in both forms alike
};

using ActionSetup = std::function<Action(FastEntryFixture& installation, int taken)>;

// Registers both forms under name and name + "_Library".
bool register_action(const std::string& name, ActionSetup setup);

}  // namespace brisel::bench
