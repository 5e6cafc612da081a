// What the benchmarks share besides the installation (fakes::FastEntryFixture: the fake seams and
// the fast utility library, VISA installed, board detection counted as done): the numbers of
// names taken, a host that counts its lines, and the counters reported beside the times.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "call_recording.h"
#include "contract/module_context.h"
#include "fake_utility_library.h"
#include "stored_entry.h"

namespace brisel::bench {

using fakes::FastEntryFixture;
using fakes::FastUtilityLibrary;

// The numbers of names and logical units already taken that every growth benchmark runs
// with: a contiguous run from where the defaults start. Their complexity N is the count plus
// one, the number of probes a search through the run makes (the fit needs N above 0).
inline void taken_counts(benchmark::internal::Benchmark* benchmark) {
  for (int taken : {0, 100, 10000, 100000}) benchmark->Arg(taken);
}

// A host whose list callbacks only count, registered with the installation's module context; the
// host's start-up has also found NI-488.2 2.0, which automatic configuration asks for.
struct CountingHost {
  explicit CountingHost(FastEntryFixture& installation) {
    installation.context().callbacks = &callbacks;
    std::snprintf(installation.context().boards.ni_version_text,
                  sizeof installation.context().boards.ni_version_text, "%s", "2.0");
  }
  static int lines;
  static int BRISEL_CDECL add_line(const char*, EntryHandle) { return ++lines; }
  static int BRISEL_CDECL remove_line(const char*) { return --lines; }
  HostCallbacks callbacks{&add_line, &remove_line};
};
inline int CountingHost::lines = 0;

// A complete, valid entry for board 0 with the defaults' names and logical unit.
inline std::string add_valid_entry(FastEntryFixture& installation) {
  return installation.store.add_entry(fakes::whole_entry("gpib0", "GPIB0", "32"));
}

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
  state.counters["calls"] = benchmark::Counter(static_cast<double>(library.call_count - before),
                                               benchmark::Counter::kAvgIterations);
}

// The replay's own cost per round (reading the recording), as the counter walk_us beside
// the replay's time, for a reader who wants to tell the two apart; no budget uses it.
inline void report_walk(benchmark::State& state, const Recording& recording) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  Clock::time_point now = start;
  std::size_t rounds = 0;
  while (now - start < std::chrono::milliseconds(20)) {
    for (int batch = 0; batch < 64; ++batch) benchmark::DoNotOptimize(walk(recording));
    rounds += 64;
    now = Clock::now();
  }
  state.counters["walk_us"] =
      std::chrono::duration<double, std::micro>(now - start).count() / static_cast<double>(rounds);
}

}  // namespace brisel::bench
