// Loading and unloading the real libraries many times in one process, as a host that opens
// and closes sessions does: after the first few cycles, heap, handles and TLS indexes stay
// exactly where they are. Each run is a process of its own (load_cycle_probe.exe), so that
// nothing but the cycles allocates between the measurements.
#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/wine_fixture.h"

namespace brisel_wine {
namespace {

// Runs load_cycle_probe.exe as a child process and judges libraries by the figures it prints. Each
// parameterised case first prepares the boards or installation its library needs, then run_probe
// starts the child and parse_probe_output turns its lines into a ProbeReport, whose end figures
// must equal its warm ones. A separate test makes the probe leak on purpose and expects the same
// figures to grow, which shows that equal figures mean something.
constexpr int kCycles = 2000;

struct Figures {
  long long heap_bytes = 0;
  long long handles = 0;
  long long tls_index = 0;
  long long private_bytes = 0;
};

// The figures start at zero, so an empty report would compare as equal; callers must check
// complete before they compare anything.
struct ProbeReport {
  bool complete = false;
  Figures warm;
  Figures end;
  int accepted = 0;
  int refused = 0;
};

ProbeReport parse_probe_output(const std::string& output) {
  ProbeReport report;
  std::istringstream lines(output);
  std::string label;
  int seen = 0;
  // Extraction skips tabs and newlines alike, so the loop goes from label to label. The "start"
  // line also carries four numbers: they are read and dropped, which leaves the stream at the next
  // label.
  while (lines >> label) {
    if (label == "loads") {
      lines >> report.accepted >> report.refused;
      ++seen;
      continue;
    }
    Figures figures;
    lines >> figures.heap_bytes >> figures.handles >> figures.tls_index >> figures.private_bytes;
    if (label == "warm") report.warm = figures, ++seen;
    if (label == "end") report.end = figures, ++seen;
  }
  // The three are "warm", "end" and "loads"; "start" is not counted. A probe that stops after
  // "warm" gives 1, and the report stays incomplete.
  report.complete = seen == 3;
  return report;
}

enum class Library { module_with_utility_held, module, refused_module, utility, enumeration };

struct CycleCase {
  const char* name;
  Library library;
};

// The case by its name in test listings.
void PrintTo(const CycleCase& cycle_case, std::ostream* out) {
  *out << cycle_case.name;
}

class LoadCyclesTest : public WineTest, public ::testing::WithParamInterface<CycleCase> {
 protected:
  // Uses EXPECT rather than ASSERT because a function that returns a value cannot contain ASSERT.
  // A failed run still returns its report, so the caller has to stop on an incomplete one.
  ProbeReport run_probe(std::vector<std::string> arguments, int cycles) {
    arguments.insert(arguments.end(), {"--hklm", hklm.subkey(), "--warm-up", "20", "--cycles",
                                       std::to_string(cycles)});
    ChildOptions options;
    options.timeout_ms = 240000;
    const ChildRun run = run_child(beside_program("load_cycle_probe.exe"), arguments, options);
    EXPECT_TRUE(run.started);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_code, 0u) << run.output;
    const ProbeReport report = parse_probe_output(run.output);
    EXPECT_TRUE(report.complete) << run.output;
    std::printf("[ cycles ] %s\n", run.output.c_str());
    return report;
  }
};

TEST_P(LoadCyclesTest, LeaveNothingBehindAfterTheFirstFew) {
  std::vector<std::string> arguments;
  bool refusals = false;
  switch (GetParam().library) {
    case Library::module_with_utility_held:
      install_suite_with_boards("", "0,1");
      // Holding the utility library keeps it in the process throughout, so this case measures the
      // module alone; the next one lets the utility library come and go with it.
      arguments = {"--library", beside_program("brisel32.dll"),     "--call", "get_entry_points",
                   "--hold",    folder.file("plinth\\tarnex32.dll")};
      break;
    case Library::module:
      install_suite_with_boards("", "0,1");
      arguments = {"--library", beside_program("brisel32.dll"), "--call", "get_entry_points"};
      break;
    case Library::refused_module:
      // With no boards each load is refused, so the cycles measure what a failed load leaves
      // behind.
      install_suite_with_boards("", "");
      arguments = {"--library", beside_program("brisel32.dll"), "--call", "get_entry_points"};
      refusals = true;
      break;
    case Library::utility:
      arguments = {"--library", beside_program("tarnex32.dll"), "--call",
                   "get_tarnex_entry_pts_ex"};
      break;
    case Library::enumeration:
      ASSERT_TRUE(set_simulated_boards("0,1"));
      arguments = {"--library", beside_program("GPIBN32.DLL"), "--call", "EnumerateGpibInterfaces"};
      break;
  }
  const ProbeReport report = run_probe(arguments, kCycles);
  ASSERT_TRUE(report.complete);
  // The probe counts the warm-up loads too: 2000 + 20 = 2020. The 20 must match the "--warm-up"
  // value in run_probe.
  EXPECT_EQ(refusals ? report.refused : report.accepted, kCycles + 20);
  // Private bytes are left out of the comparison because they move in whole pages; they appear
  // only in the printed output.
  EXPECT_EQ(report.end.heap_bytes, report.warm.heap_bytes);
  EXPECT_EQ(report.end.handles, report.warm.handles);
  EXPECT_EQ(report.end.tls_index, report.warm.tls_index);
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, LoadCyclesTest,
    ::testing::Values(CycleCase{"ModuleWithUtilityLibraryHeld", Library::module_with_utility_held},
                      CycleCase{"ModuleAndUtilityLibrary", Library::module},
                      CycleCase{"RefusedModuleNoBoard", Library::refused_module},
                      CycleCase{"UtilityLibrary", Library::utility},
                      CycleCase{"EnumerationLibrary", Library::enumeration}),
    [](const ::testing::TestParamInfo<CycleCase>& info) { return std::string(info.param.name); });

// The measurement itself: a cycle that leaves one block, one handle and one TLS index.
class LoadCycleProbeTest : public WineTest {};

TEST_F(LoadCycleProbeTest, SeesWhatEachCycleLeaves) {
  constexpr int cycles = 100;
  ChildOptions options;
  const ChildRun run = run_child(beside_program("load_cycle_probe.exe"),
                                 {"--library", beside_program("GPIBN32.DLL"), "--call", "none",
                                  "--leak", "--warm-up", "5", "--cycles", std::to_string(cycles)},
                                 options);
  ASSERT_EQ(run.exit_code, 0u) << run.output;
  const ProbeReport report = parse_probe_output(run.output);
  ASSERT_TRUE(report.complete) << run.output;
  // The 5 warm-up cycles leak as well, but before the "warm" measurement. The 100 that follow
  // request 6400 bytes; the heap may count more for each block, so this is a lower bound, while
  // handles and TLS indexes must rise by exactly 100.
  EXPECT_GE(report.end.heap_bytes - report.warm.heap_bytes, cycles * 64);
  EXPECT_EQ(report.end.handles - report.warm.handles, cycles);
  EXPECT_EQ(report.end.tls_index - report.warm.tls_index, cycles);
}

}  // namespace
}  // namespace brisel_wine
