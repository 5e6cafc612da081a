// The Windows libraries adapter's answers from the real loader: loading by full path,
// finding a symbol, releasing.
#include <string>

#include "platform/win32/win32_platform.h"
#include "support/wine_fixture.h"

namespace brisel_wine {
namespace {

using LibrariesAdapterTest = WineTest;

TEST_F(LibrariesAdapterTest, LoadFindAndRelease) {
  brisel::Win32Libraries libraries;
  const std::string path = beside_program("tarnex32.dll");
  // The library must not be loaded yet. Otherwise an earlier reference would keep it in the
  // process and the last check could not show that release works.
  ASSERT_EQ(GetModuleHandleA(path.c_str()), nullptr);

  EXPECT_EQ(libraries.load(folder.file("missing.dll").c_str()), nullptr);
  // A file that exists but is no DLL has to give null, just like a missing one.
  EXPECT_EQ(libraries.load(broken_utility_library("not-a-dll").c_str()), nullptr);

  brisel::Libraries::Handle library = libraries.load(path.c_str());
  ASSERT_NE(library, nullptr);
  // GetModuleHandleA takes no reference of its own, so the single release below is enough to
  // unload the library.
  EXPECT_EQ(library, GetModuleHandleA(path.c_str()));
  EXPECT_EQ(libraries.find_symbol(library, "get_tarnex_entry_pts_ex"),
            reinterpret_cast<void*>(
                GetProcAddress(static_cast<HMODULE>(library), "get_tarnex_entry_pts_ex")));
  EXPECT_NE(libraries.find_symbol(library, "get_tarnex_entry_pts_ex"), nullptr);
  // A mere beginning of an exported name must not match.
  EXPECT_EQ(libraries.find_symbol(library, "get_tarnex_entry_pts"), nullptr);
  EXPECT_EQ(libraries.find_symbol(library, ""), nullptr);

  libraries.release(library);
  EXPECT_EQ(GetModuleHandleA(path.c_str()), nullptr) << "released";
}

}  // namespace
}  // namespace brisel_wine
