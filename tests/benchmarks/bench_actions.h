// A module action benchmarked in two forms: as the module runs it ("BM_X/N"), and as the
// library calls it made, recorded once and replayed against the library alone
// ("BM_X_Library/N"), which shows how much of the first is the library's. N is the number of
// names and logical units already taken (taken_counts).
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

using ActionSetup = std::function<Action(FastEntryFixture& bench, int taken)>;

// Registers both forms under name and name + "_Library".
bool register_action(const std::string& name, ActionSetup setup);

}  // namespace brisel::bench
