// A fake NI enumeration library: "GPIBN32.DLL" in the fake loader, whose export fills the
// module's buffer from a process-wide script that the test sets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fake_platform.h"

namespace brisel::fakes {

struct FakeEnumeration {
  int answer = 1;                // what the call returns
  std::vector<int32_t> boards;   // board numbers of records 0, 1, ... (at most 100)
  std::optional<int32_t> count;  // the count written; the number of boards by default
  int calls = 0;
  const void* last_buffer = nullptr;
};

// The script of the fake export; reset by install_fake_enumeration.
FakeEnumeration& fake_enumeration();

enum class EnumerationLibrary { present, without_export, only_in_current_directory };

// Where an installed NI driver puts the library: the fake's system directory.
inline constexpr char kInstalledEnumerationPath[] = "C:\\Windows\\system32\\GPIBN32.DLL";
// A current directory that no search of the module looks in.
inline constexpr char kCurrentDirectoryEnumerationPath[] = "C:\\Work\\GPIBN32.DLL";

// Places "GPIBN32.DLL" in the fake loader, at kInstalledEnumerationPath (only in the
// current directory: at kCurrentDirectoryEnumerationPath), and resets the script.
FakeEnumeration& install_fake_enumeration(FakeLibraries& libraries,
                                          EnumerationLibrary kind = EnumerationLibrary::present);

// The same library also loadable by the full path of a file, e.g. "C:\\Host\\GPIBN32.DLL".
void place_fake_enumeration_at(FakeLibraries& libraries, const std::string& full_path);

}  // namespace brisel::fakes
