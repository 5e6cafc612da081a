// The configuration dialog as the user meets it, with 0 to 100,000 names and logical units
// already taken: opening it (for a new and for an existing entry), each spin arrow, Defaults
// and OK. A click runs inside one open dialog; an opening and an OK run a whole modal run.
#include <benchmark/benchmark.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench_actions.h"
#include "contract/module_context.h"
#include "dialogs/config_dialog.h"
#include "dialogs/dialog_ids.h"
#include "fake_dialog_view.h"

namespace brisel::bench {
namespace {

using View = fakes::FakeDialogView;

WindowHandle host_window() {
  return reinterpret_cast<WindowHandle>(0x4242);
}

// What the dialog is built for: a new entry for board 0, or the existing entry of a handle.
struct Use {
  bool existing;
  EntryHandle handle;
};
constexpr Use kNewEntryForBoard0{false, nullptr};

Use existing(EntryHandle handle) {
  return Use{true, handle};
}

void run_dialog(ModuleContext& context, const Use& use) {
  if (use.existing) {
    CConfigDialog(context, host_window(), CConfigDialog::ExistingEntry{use.handle}).DoModal();
  } else {
    CConfigDialog(context, host_window(), CConfigDialog::NewEntry{0}).DoModal();
  }
}

// One click in an open dialog, repeated from the same state.
struct Click {
  Use use;
  std::function<void(View&)> click;
  std::function<void(View&)> reset;  // the controls as before the click
  std::function<bool(View&)> done;
};

using ClickSetup = std::function<Click(FastEntryFixture& installation, int taken)>;

void run_click(benchmark::State& state, const ClickSetup& setup, bool library_only) {
  FastEntryFixture installation;
  CountingHost host(installation);
  installation.add_board(0);
  const int taken = static_cast<int>(state.range(0));
  Click action = setup(installation, taken);
  FastUtilityLibrary& library = installation.store;
  installation.fake.dialogs.scripts.push_back([&](View& view) {
    Recording calls;
    action.reset(view);
    if (library_only) {
      CallRecorder recorder(installation.context());
      action.click(view);
      calls = recorder.take();
    }
    const std::uint64_t before = library.call_count;
    for (auto _ : state) {
      action.reset(view);
      if (library_only) {
        replay(library, calls);
      } else {
        action.click(view);
      }
    }
    if (library_only) {
      report_walk(state, calls);
    } else {
      if (!action.done(view)) state.SkipWithError("the click did not do its work");
      report_calls(state, library, before);
    }
  });
  run_dialog(installation.context(), action.use);
  state.SetComplexityN(taken + 1);
}

bool register_click(const std::string& name, ClickSetup setup) {
  for (bool library_only : {false, true}) {
    benchmark::RegisterBenchmark(
        (name + (library_only ? "_Library" : "")).c_str(),
        [setup, library_only](benchmark::State& state) { run_click(state, setup, library_only); })
        ->Apply(taken_counts)
        ->Complexity()
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}

std::function<void(View&)> set_text(int id, const std::string& text) {
  return [id, text](View& view) { view.set_text(id, text.c_str()); };
}

std::function<bool(View&)> text_is(int id, const std::string& text) {
  return [id, text](View& view) { return view.text(id) == text; };
}

std::function<void(View&)> arrow(int bar, int code) {
  return [bar, code](View& view) { view.arrow(bar, code); };
}

// Logical units 33 onwards are taken: from 32 the upper arrow walks the run.
const bool kLogicalUnitUp =
    register_click("BM_ConfigLogicalUnitUp", [](FastEntryFixture& installation, int taken) {
      installation.store.take_logical_units(33, taken);
      return Click{kNewEntryForBoard0, arrow(kIdConfigLogicalUnitArrows, kSbLineUp),
                   set_text(kIdConfigLogicalUnit, "32"),
                   text_is(kIdConfigLogicalUnit, std::to_string(33 + taken))};
    });

// Logical units 32 onwards are taken: from the first free one above the run the lower arrow
// walks it down to 31.
const bool kLogicalUnitDown =
    register_click("BM_ConfigLogicalUnitDown", [](FastEntryFixture& installation, int taken) {
      installation.store.take_logical_units(32, taken);
      return Click{kNewEntryForBoard0, arrow(kIdConfigLogicalUnitArrows, kSbLineDown),
                   set_text(kIdConfigLogicalUnit, std::to_string(32 + taken)),
                   text_is(kIdConfigLogicalUnit, "31")};
    });

// VISA names GPIB1 onwards are taken: from GPIB0 the upper arrow walks the run.
const bool kVisaNameUp =
    register_click("BM_ConfigVisaNameUp", [](FastEntryFixture& installation, int taken) {
      installation.store.take_names(1, taken);
      return Click{kNewEntryForBoard0, arrow(kIdConfigVisaArrows, kSbLineUp),
                   [](View& view) {
                     view.set_scroll_position(kIdConfigVisaArrows, 0, false);
                     view.set_text(kIdConfigVisaName, "GPIB0");
                   },
                   text_is(kIdConfigVisaName, "GPIB" + std::to_string(taken + 1))};
    });

// The same run: from the first free name above it the lower arrow walks it down to GPIB0.
const bool kVisaNameDown =
    register_click("BM_ConfigVisaNameDown", [](FastEntryFixture& installation, int taken) {
      installation.store.take_names(1, taken);
      const std::string above = "GPIB" + std::to_string(taken + 1);
      return Click{kNewEntryForBoard0, arrow(kIdConfigVisaArrows, kSbLineDown),
                   [taken, above](View& view) {
                     view.set_scroll_position(kIdConfigVisaArrows, taken + 1, false);
                     view.set_text(kIdConfigVisaName, above.c_str());
                   },
                   text_is(kIdConfigVisaName, "GPIB0")};
    });

// Bounded to 0 to 30; no library call. Taken names are elsewhere and must not matter.
const bool kBusAddressUp =
    register_click("BM_ConfigBusAddressUp", [](FastEntryFixture& installation, int taken) {
      installation.store.take_names(1, taken);
      installation.store.take_logical_units(33, taken);
      return Click{kNewEntryForBoard0, arrow(kIdConfigBusAddressArrows, kSbLineUp),
                   set_text(kIdConfigBusAddress, "21"), text_is(kIdConfigBusAddress, "22")};
    });

// The names gpib0 and GPIB0 onwards and logical units 32 onwards are taken: the defaults'
// name search walks the run.
const bool kDefaults =
    register_click("BM_ConfigDefaults", [](FastEntryFixture& installation, int taken) {
      installation.store.take_names(0, taken);
      installation.store.take_logical_units(32, taken);
      return Click{kNewEntryForBoard0, [](View& view) { view.click(kIdConfigDefaults); },
                   set_text(kIdConfigName, "typed"),
                   text_is(kIdConfigName, "gpib" + std::to_string(taken))};
    });

// --- Whole modal runs: the opening, and OK ----------------------------------------------

// A stored, active entry for board 0 with the defaults' names, as validation leaves it.
EntryHandle add_active_entry(FastEntryFixture& installation) {
  const std::string key = add_valid_entry(installation);
  installation.store.names.insert("gpib0");
  installation.store.visa_names.insert("GPIB0");
  installation.store.logical_units.insert(32);
  return installation.store.set_entry_state(key.c_str(), "nigpib", 1);
}

// Runs the dialog once per round: the script (or none: the runner closes it with Escape).
Action modal_runs(FastEntryFixture& installation, Use use, fakes::FakeDialogRunner::Script script,
                  std::function<void()> reset_store, std::function<bool(View&)> done) {
  fakes::FakeDialogRunner& dialogs = installation.fake.dialogs;
  return Action{[&installation, use] { run_dialog(installation.context(), use); },
                [&dialogs, script, reset_store] {
                  dialogs.runs.clear();
                  dialogs.scripts.clear();
                  if (script) dialogs.scripts.push_back(script);
                  if (reset_store) reset_store();
                },
                [&dialogs, done] {
                  return dialogs.runs.size() == 1 && dialogs.runs.back().view != nullptr &&
                         done(*dialogs.runs.back().view);
                }};
}

// The opening shows the defaults: their name search walks the run taken from gpib0.
const bool kOpenNew =
    register_action("BM_ConfigOpenNew", [](FastEntryFixture& installation, int taken) {
      installation.add_board(0);
      installation.store.take_names(0, taken);
      installation.store.take_logical_units(32, taken);
      return modal_runs(installation, kNewEntryForBoard0, nullptr, nullptr,
                        text_is(kIdConfigName, "gpib" + std::to_string(taken)));
    });

// The opening reads the entry and releases its names; the runner's Escape reserves them again.
const bool kOpenExisting =
    register_action("BM_ConfigOpenExisting", [](FastEntryFixture& installation, int taken) {
      installation.add_board(0);
      installation.store.take_names(1, taken);
      installation.store.take_logical_units(33, taken);
      EntryHandle handle = add_active_entry(installation);
      return modal_runs(installation, existing(handle), nullptr, nullptr,
                        text_is(kIdConfigName, "gpib0"));
    });

void click_ok(View& view) {
  view.click(kIdConfigOk);
}

// Opening (defaults gpib0, GPIB0, 32: free) and OK, which checks the values, creates the
// entry, writes and reserves it and adds the host's line. Other interfaces hold the run.
const bool kCommitNew =
    register_action("BM_ConfigCommitNew", [](FastEntryFixture& installation, int taken) {
      installation.add_board(0);
      installation.store.take_names(1, taken);
      installation.store.take_logical_units(33, taken);
      FastUtilityLibrary& library = installation.store;
      auto stored = std::make_shared<std::set<std::string>>();
      for (const auto& entry : library.store) stored->insert(entry.first);
      return modal_runs(
          installation, kNewEntryForBoard0, click_ok,
          [&installation, &library, stored] {
            std::vector<std::string> created;
            for (const auto& entry : library.store) {
              if (stored->count(entry.first) == 0) created.push_back(entry.first);
            }
            for (const std::string& key : created) library.remove_entry(key.c_str());
            free_names(library);
            installation.context().boards.table.rows[0].configured = 0;
            CountingHost::lines = 0;
          },
          [](View& view) {
            return view.ended() && view.result() == kIdOk && CountingHost::lines == 1;
          });
    });

// Opening an existing entry and OK without a change: the entry is written again and its
// names reserved again.
const bool kCommitExisting =
    register_action("BM_ConfigCommitExisting", [](FastEntryFixture& installation, int taken) {
      installation.add_board(0);
      installation.store.take_names(1, taken);
      installation.store.take_logical_units(33, taken);
      EntryHandle handle = add_active_entry(installation);
      return modal_runs(installation, existing(handle), click_ok, nullptr,
                        [](View& view) { return view.ended() && view.result() == kIdOk; });
    });

}  // namespace
}  // namespace brisel::bench
