// A module context over the fake seams with the fast utility library bound, VISA installed,
// board detection counted as done, and the host's list callbacks registered.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "contract/module_context.h"
#include "fake_platform.h"
#include "fast_utility_library.h"
#include "stored_entry.h"

namespace brisel::bench {

// The numbers of names and logical units already taken that every growth benchmark runs
// with: a contiguous run from where the defaults start. Their complexity N is the count plus
// one, the number of probes a search through the run makes (the fit needs N above 0).
inline void taken_counts(benchmark::internal::Benchmark* benchmark) {
  for (int taken : {0, 100, 10000, 100000}) benchmark->Arg(taken);
}

// A host whose list callbacks only count.
struct CountingHost {
  static int lines;
  static int BRISEL_CDECL add_line(const char*, EntryHandle) { return ++lines; }
  static int BRISEL_CDECL remove_line(const char*) { return --lines; }
  HostCallbacks callbacks{&add_line, &remove_line};
};
inline int CountingHost::lines = 0;

struct ModuleBench {
  explicit ModuleBench(bool visa = true) {
    library.install(context());
    context().settings.visa_present = visa ? 1 : 0;
    context().settings.visa_present_done = true;
    context().boards.detection_done = true;
    std::snprintf(context().boards.ni_version_text, sizeof context().boards.ni_version_text, "%s",
                  "2.0");
    context().callbacks = &host.callbacks;
  }
  ModuleContext& context() { return *fake.context; }

  void add_board(int number) {
    BoardSlot& slot = context().boards.table.rows[number];
    slot.present = 1;
    slot.boardNumber = number;
    slot.configured = 0;
    ++context().boards.detected_count;
  }

  // A complete, valid entry for board 0 with the defaults' names and logical unit.
  std::string add_valid_entry(const char* name = "gpib0", const char* visa_name = "GPIB0",
                              const char* logical_unit = "32") {
    return library.add_entry(fakes::whole_entry(name, visa_name, logical_unit));
  }

  fakes::FakePlatform fake;
  FastUtilityLibrary library;
  CountingHost host;
};

// Frees the defaults' names for board 0 and logical unit 32, which accepting or creating the
// entry of board 0 reserved: the record is back as before, for the next round.
inline void free_names(FastUtilityLibrary& library) {
  library.names.erase("gpib0");
  library.visa_names.erase("GPIB0");
  library.logical_units.erase(32);
}

// Library calls made per iteration, as a counter next to the time.
inline void report_calls(benchmark::State& state, const FastUtilityLibrary& library,
                         std::uint64_t before) {
  state.counters["calls"] = benchmark::Counter(static_cast<double>(library.calls - before),
                                               benchmark::Counter::kAvgIterations);
}

// The replay's own cost per round (reading the recording), as the counter walk_us: the
// library's share of an action is its replay less this.
inline void report_walk(benchmark::State& state, const FastUtilityLibrary::Recording& recording) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  Clock::time_point now = start;
  std::size_t rounds = 0;
  while (now - start < std::chrono::milliseconds(20)) {
    for (int batch = 0; batch < 64; ++batch) {
      benchmark::DoNotOptimize(FastUtilityLibrary::walk(recording));
    }
    rounds += 64;
    now = Clock::now();
  }
  state.counters["walk_us"] =
      std::chrono::duration<double, std::micro>(now - start).count() / static_cast<double>(rounds);
}

}  // namespace brisel::bench
