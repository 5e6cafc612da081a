// The Windows libraries and profile adapters' answers from the real calls: loading by full
// path, finding a symbol, releasing; paths in UTF-8, whatever the system code page holds.
#include <cstring>
#include <string>

#include "platform/win32/win32_platform.h"
#include "support/wine_fixture.h"

namespace brisel_wine {
namespace {

using LibrariesAdapterTest = WineTest;

TEST_F(LibrariesAdapterTest, LoadFindAndRelease) {
  brisel::Win32Libraries libraries;
  const std::string path = beside_program("tarnex32.dll");
  // The file must not be in the process yet: were it loaded already, the handle check after load
  // would prove nothing, and one release would not unload it.
  ASSERT_EQ(GetModuleHandleA(path.c_str()), nullptr);

  // A failed load answers with a null handle, whether the path names nothing or names what
  // broken_utility_library made.
  EXPECT_EQ(libraries.load(folder.file("missing.dll").c_str()), nullptr);
  EXPECT_EQ(libraries.load(broken_utility_library("not-a-dll").c_str()), nullptr);

  brisel::Libraries::Handle library = libraries.load(path.c_str());
  ASSERT_NE(library, nullptr);
  // The handle is the module handle itself, which is why it can be cast to HMODULE below.
  // GetModuleHandleA takes no reference of its own, so the single release still unloads the
  // library.
  EXPECT_EQ(library, GetModuleHandleA(path.c_str()));
  EXPECT_EQ(libraries.find_symbol(library, "get_tarnex_entry_pts_ex"),
            reinterpret_cast<void*>(
                GetProcAddress(static_cast<HMODULE>(library), "get_tarnex_entry_pts_ex")));
  // The comparison above would also hold with null on both sides; this rules that out.
  EXPECT_NE(libraries.find_symbol(library, "get_tarnex_entry_pts_ex"), nullptr);
  // The name must match whole: a mere prefix of an exported name finds nothing.
  EXPECT_EQ(libraries.find_symbol(library, "get_tarnex_entry_pts"), nullptr);
  EXPECT_EQ(libraries.find_symbol(library, ""), nullptr);

  libraries.release(library);
  EXPECT_EQ(GetModuleHandleA(path.c_str()), nullptr) << "released";
}

// "Łódź" in UTF-8, and as the wide calls name it.
constexpr char kOutsideTheCodePage[] =
    "\xC5\x81\xC3\xB3"
    "d\xC5\xBA";
constexpr wchar_t kOutsideTheCodePageWide[] = L"\u0141\u00F3d\u017A";

// Copies each char to one wide unit, which is right for ASCII alone; the scratch and program paths
// given to it must hold nothing else.
std::wstring widened(const std::string& ascii) {
  return std::wstring(ascii.begin(), ascii.end());
}

TEST_F(LibrariesAdapterTest, PathsOutsideTheCodePageAreFoundLoadedAndRead) {
  // The folder and its files are made with wide calls, so the setup does not depend on the
  // conversion being tested.
  const std::wstring directory = widened(folder.path()) + L"\\" + kOutsideTheCodePageWide;
  ASSERT_TRUE(CreateDirectoryW(directory.c_str(), nullptr));
  ASSERT_TRUE(CopyFileW(widened(beside_program("tarnex32.dll")).c_str(),
                        (directory + L"\\tarnex32.dll").c_str(), FALSE));
  HANDLE ini = CreateFileW((directory + L"\\plinth.ini").c_str(), GENERIC_WRITE, 0, nullptr,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(ini, INVALID_HANDLE_VALUE);
  const char text[] = "[CfgNi488]\r\nGPIB3=Yes\r\n";
  DWORD written = 0;
  // The terminating NUL stays out of the file.
  WriteFile(ini, text, sizeof text - 1, &written, nullptr);
  // The file was opened with share mode 0, so it must be closed before the profile calls can read
  // it.
  CloseHandle(ini);

  const std::string utf8 = folder.path() + "\\" + kOutsideTheCodePage;
  brisel::Win32Libraries libraries;
  char full_path[1024] = {};
  ASSERT_TRUE(
      libraries.file_exists((utf8 + "\\tarnex32.dll").c_str(), full_path, sizeof full_path));
  EXPECT_EQ(std::string(full_path), utf8 + "\\tarnex32.dll");
  EXPECT_FALSE(libraries.file_exists(utf8.c_str(), full_path, sizeof full_path)) << "a directory";
  // The file exists, yet the answer is false, because eight bytes cannot hold its full path.
  EXPECT_FALSE(libraries.file_exists((utf8 + "\\tarnex32.dll").c_str(), full_path, 8))
      << "a full path that does not fit";
  brisel::Libraries::Handle library = libraries.load((utf8 + "\\tarnex32.dll").c_str());
  ASSERT_NE(library, nullptr);
  EXPECT_NE(libraries.find_symbol(library, "get_tarnex_entry_pts_ex"), nullptr);
  libraries.release(library);

  brisel::Win32Profile profile;
  const std::string ini_path = utf8 + "\\plinth.ini";
  char value[82] = {};
  // The result counts characters without the NUL: 3 for "Yes", and 4 below, where the key is
  // missing and the default "none" is copied instead.
  EXPECT_EQ(profile.read_string("CfgNi488", "GPIB3", "", value, sizeof value, ini_path.c_str()),
            3u);
  EXPECT_STREQ(value, "Yes");
  EXPECT_EQ(profile.read_string("CfgNi488", "GPIB4", "none", value, sizeof value, ini_path.c_str()),
            4u);
  EXPECT_STREQ(value, "none");
  char short_form[1024] = {};
  uint32_t length = profile.short_path(ini_path.c_str(), short_form, sizeof short_form);
  ASSERT_GT(length, 0u);
  // GetShortPathName returns the size it needs when the buffer is too small, so a length below the
  // buffer size means that the path was written.
  ASSERT_LT(length, sizeof short_form);
  // The short form must name the same file, so the same value is read through it.
  EXPECT_EQ(profile.read_string("CfgNi488", "GPIB3", "", value, sizeof value, short_form), 3u);
  EXPECT_EQ(profile.short_path((utf8 + "\\missing.ini").c_str(), short_form, sizeof short_form),
            0u);
}

TEST_F(LibrariesAdapterTest, SearchDirectoriesAreThoseOfTheSystem) {
  brisel::Win32Libraries libraries;
  char directory[1024] = {};
  char expected[MAX_PATH] = {};
  ASSERT_TRUE(libraries.system_directory(directory, sizeof directory));
  GetSystemDirectoryA(expected, sizeof expected);
  // Case may differ between two spellings of one Windows path. The expected text is in the system
  // code page, so it equals UTF-8 only while the path is ASCII.
  EXPECT_EQ(lstrcmpiA(directory, expected), 0) << directory;
  ASSERT_TRUE(libraries.windows_directory(directory, sizeof directory));
  GetWindowsDirectoryA(expected, sizeof expected);
  EXPECT_EQ(lstrcmpiA(directory, expected), 0) << directory;
  ASSERT_TRUE(libraries.application_directory(directory, sizeof directory));
  // Appending "\\" and the program's name must give the program's path, so the directory comes
  // without a trailing backslash.
  EXPECT_EQ(lstrcmpiA((std::string(directory) + "\\brisel_adapter_tests.exe").c_str(),
                      beside_program("brisel_adapter_tests.exe").c_str()),
            0)
      << directory;
  EXPECT_FALSE(libraries.application_directory(directory, 4)) << "does not fit";

  // Sized for the longest value that an environment variable can have, so PATH is not cut.
  char path[32767] = {};
  GetEnvironmentVariableA("PATH", path, sizeof path);
  EXPECT_EQ(libraries.search_path(), path);
}

}  // namespace
}  // namespace brisel_wine
