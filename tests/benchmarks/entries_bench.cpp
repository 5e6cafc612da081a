// The entry operations with 0 to 100,000 names and logical units already taken: validation
// of one stored entry (the host's start-up runs it once per entry), writing and reading one
// entry, the defaults, and automatic configuration of ten boards.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_actions.h"
#include "entries/entry_operations.h"
#include "entries/entry_store.h"
#include "entries/interface_record.h"

namespace brisel::bench {
namespace {

// Names and logical units of other interfaces, taken next to the entry's own (gpib0, GPIB0,
// 32): validation, writing and reading must not grow with them.
void take_others(FastEntryFixture& installation, int count) {
  installation.store.take_names(1, count);
  installation.store.take_logical_units(33, count);
}

// Accepting reserves the entry's own names and remembers the entry: freeing the names and
// forgetting the entry puts the module back as it was before the host's start-up, so that
// every round validates the same entry in full.
const bool kValidateEntry =
    register_action("BM_ValidateEntry", [](FastEntryFixture& installation, int taken) {
      installation.add_board(0);
      take_others(installation, taken);
      const std::string key = add_valid_entry(installation);
      auto result = std::make_shared<int>(0);
      return Action{[&installation, key, result] {
                      *result = valid_existing_interface_entry(installation.context(), key.c_str());
                    },
                    [&installation] {
                      free_names(installation.store);
                      installation.context().accepted_entries.clear();
                    },
                    [result] { return *result == 1; }};
    });

// An entry stored without a VISA name gets the lowest free one: a search through the taken
// run of VISA names, linear by its nature.
const bool kValidateEntryWithoutVisaName = register_action(
    "BM_ValidateEntryWithoutVisaName", [](FastEntryFixture& installation, int taken) {
      installation.add_board(0);
      for (int n = 0; n < taken; ++n)
        installation.store.visa_names.insert("GPIB" + std::to_string(n));
      const std::string key = add_valid_entry(installation);
      const std::string mended = "GPIB" + std::to_string(taken);
      auto result = std::make_shared<int>(0);
      FastUtilityLibrary& library = installation.store;
      return Action{[&installation, key, result] {
                      *result = valid_existing_interface_entry(installation.context(), key.c_str());
                    },
                    [&installation, &library, key, mended] {
                      installation.context().accepted_entries.clear();
                      library.store[key].erase("VISAName");
                      library.names.erase("gpib0");
                      library.visa_names.erase(mended);
                      library.logical_units.erase(32);
                    },
                    [&library, key, mended, result] {
                      return *result == 1 && library.store[key]["VISAName"].text == mended;
                    }};
    });

InterfaceRecord default_record(FastEntryFixture& installation) {
  InterfaceRecord record = {};
  record.boardNumber = 0;
  fill_default_record(installation.context(), record);
  return record;
}

// The reservation pass at the end marks the same names again each round.
const bool kWriteEntry =
    register_action("BM_WriteEntry", [](FastEntryFixture& installation, int taken) {
      installation.add_board(0);
      const InterfaceRecord record = default_record(installation);
      take_others(installation, taken);
      const std::string key = add_valid_entry(installation);
      return Action{[&installation, key, record] {
                      write_entry_values(installation.context(), key.c_str(), record);
                    },
                    [] {},
                    {}};
    });

const bool kReadEntry =
    register_action("BM_ReadEntry", [](FastEntryFixture& installation, int taken) {
      take_others(installation, taken);
      const std::string key = add_valid_entry(installation);
      auto record = std::make_shared<InterfaceRecord>();
      return Action{[&installation, key, record] {
                      benchmark::DoNotOptimize(
                          read_entry_values(installation.context(), key.c_str(), *record));
                    },
                    [] {}, [record] { return std::strcmp(record->name, "gpib0") == 0; }};
    });

// Runs fill_default_record for board 0 and checks the names' number and the logical unit.
Action fill_defaults(FastEntryFixture& installation, int number, int logical_unit) {
  auto record = std::make_shared<InterfaceRecord>();
  return Action{[&installation, record] {
                  record->boardNumber = 0;
                  fill_default_record(installation.context(), *record);
                },
                [] {},
                [record, number, logical_unit] {
                  return record->name == "gpib" + std::to_string(number) &&
                         record->logicalUnit == logical_unit;
                }};
}

// The names gpib0 and GPIB0 onwards are taken: the name search walks the whole run.
const bool kFillDefaultRecordNamesTaken = register_action(
    "BM_FillDefaultRecordNamesTaken", [](FastEntryFixture& installation, int taken) {
      installation.store.take_names(0, taken);
      return fill_defaults(installation, taken, 32 + taken);
    });

// Logical units 32 onwards are taken: the logical unit search walks the whole run.
const bool kFillDefaultRecordUnitsTaken = register_action(
    "BM_FillDefaultRecordUnitsTaken", [](FastEntryFixture& installation, int taken) {
      installation.store.take_logical_units(32, taken);
      return fill_defaults(installation, 0, 32 + taken);
    });

// Ten present, unconfigured boards with the run of names and logical units taken from the
// defaults' start: each board's name search walks the run (and the boards before it).
const bool kAutoConfigureTenBoards =
    register_action("BM_AutoConfigureTenBoards", [](FastEntryFixture& installation, int taken) {
      for (int board = 0; board < kBoardCount; ++board) installation.add_board(board);
      FastUtilityLibrary& library = installation.store;
      library.take_names(0, taken);
      library.take_logical_units(32, taken);
      auto lines = std::make_shared<int>(0);
      Action action{[&installation, lines] {
                      CountingHost::lines = 0;
                      auto_configure_interfaces(installation.context());
                      *lines = CountingHost::lines;
                    },
                    [&installation, &library, taken] {
                      for (int board = 0; board < kBoardCount; ++board) {
                        installation.context().boards.table.rows[board].configured = 0;
                        library.names.erase("gpib" + std::to_string(taken + board));
                        library.visa_names.erase("GPIB" + std::to_string(taken + board));
                        library.logical_units.erase(32 + taken + board);
                      }
                      std::vector<std::string> created;
                      for (const auto& entry : library.store) {
                        if (entry.first.compare(0, 4, "Intf") == 0) created.push_back(entry.first);
                      }
                      for (const std::string& key : created) library.remove_entry(key.c_str());
                    },
                    [lines] { return *lines == kBoardCount; }};
      action.pause_for_reset = true;
      return action;
    });

}  // namespace
}  // namespace brisel::bench
