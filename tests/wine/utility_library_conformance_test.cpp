// The table of utility-library answers (tests/native/utility_library_cases.h) against the
// real tarnex32.dll; natively the same table runs against the fake. Each case starts from
// an empty store (the scratch HKLM emptied) and an empty reservation record (the library
// loaded afresh).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "../native/utility_library_cases.h"
#include "support/wine_fixture.h"

namespace brisel_wine {
namespace {

using brisel::conformance::Case;
using brisel::conformance::Slots;
using brisel::conformance::utility_library_cases;

class UtilityLibraryConformanceTest : public WineTest {
 protected:
  // Every key and value the last case stored goes; the scratch key itself stays, so that
  // HKLM stays redirected to it.
  bool empty_store() {
    HKEY scratch = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, hklm.subkey().c_str(), 0, KEY_ALL_ACCESS, &scratch) !=
        ERROR_SUCCESS) {
      return false;
    }
    const LONG status = RegDeleteTreeA(scratch, nullptr);
    RegCloseKey(scratch);
    return status == ERROR_SUCCESS;
  }
};

TEST_F(UtilityLibraryConformanceTest, Tarnex32GivesItsAnswers) {
  using Fill = int(__cdecl*)(void* table);
  for (const Case& c : utility_library_cases()) {
    SCOPED_TRACE(c.label);
    ASSERT_TRUE(empty_store());
    HMODULE library = LoadLibraryA(beside_program("tarnex32.dll").c_str());
    ASSERT_NE(library, nullptr);
    auto fill = reinterpret_cast<Fill>(
        reinterpret_cast<void*>(GetProcAddress(library, "get_tarnex_entry_pts_ex")));
    UtilityEntryTable table{};
    table.size = 172;
    if (fill == nullptr || fill(&table) != 0) {
      FreeLibrary(library);
      FAIL() << "tarnex32.dll did not fill the table";
    }
    EXPECT_EQ(c.run(Slots(table)), c.tarnex32);
    FreeLibrary(library);
  }
}

}  // namespace
}  // namespace brisel_wine
