// What a child whose start-up hit the fatal error shows: the process ended with exit code 1
// after exactly one box, "FATAL ERROR" / "Unable to load tarnex dll".
#pragma once

#include <gtest/gtest.h>

#include "child_process.h"

namespace brisel_wine {

inline testing::AssertionResult ended_with_fatal_start_up_error(const ChildRun& run) {
  if (!run.started) return testing::AssertionFailure() << "the child did not start";
  if (run.timed_out) return testing::AssertionFailure() << "the child timed out\n" << run.output;
  if (run.exit_code != 1u) {
    return testing::AssertionFailure() << "exit code " << run.exit_code << "\n" << run.output;
  }
  LoaderReport report = parse_loader_output(run.output);
  if (report.boxes.size() != 1u ||
      report.boxes[0] !=
          std::make_pair(std::string("FATAL ERROR"), std::string("Unable to load tarnex dll"))) {
    return testing::AssertionFailure() << report.boxes.size() << " boxes, not the fatal one\n"
                                       << run.output;
  }
  return testing::AssertionSuccess();
}

}  // namespace brisel_wine
