#include "bench_actions.h"

#include <vector>

namespace brisel::bench {
namespace {

void run_action(benchmark::State& state, const ActionSetup& setup, bool library_only) {
  FastEntryFixture installation;
  CountingHost host(installation);
  const int taken = static_cast<int>(state.range(0));
  Action action = setup(installation, taken);
  FastUtilityLibrary& library = installation.store;

  Recording calls;
  action.reset();
  if (library_only) {
    CallRecorder recorder(installation.context());
    action.run();
    calls = recorder.take();
  }

  const std::uint64_t before = library.call_count;
  for (auto _ : state) {
    if (action.pause_for_reset) state.PauseTiming();
    action.reset();
    if (action.pause_for_reset) state.ResumeTiming();
    if (library_only) {
      replay(library, calls);
    } else {
      action.run();
    }
  }
  if (library_only) {
    report_walk(state, calls);
  } else {
    if (action.done && !action.done()) state.SkipWithError("the action did not do its work");
    report_calls(state, library, before);
  }
  state.SetComplexityN(taken + 1);
}

}  // namespace

bool register_action(const std::string& name, ActionSetup setup) {
  for (bool library_only : {false, true}) {
    benchmark::RegisterBenchmark(
        (name + (library_only ? "_Library" : "")).c_str(),
        [setup, library_only](benchmark::State& state) { run_action(state, setup, library_only); })
        ->Apply(taken_counts)
        ->Complexity()
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}

}  // namespace brisel::bench
