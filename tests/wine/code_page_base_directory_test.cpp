// A base directory in any script, under the system code pages a user meets: the module
// reads "BaseDir", finds and loads plinth\tarnex32.dll and reads plinth\plinth.ini through
// the wide calls, so that a folder the code page cannot spell (C:\Łódź on cp1252) works as
// well as one it can (C:\Müller on cp1252, C:\ソフト\表示 on cp932, whose second bytes are
// backslashes).
//
// The system code page of a Wine process follows its locale. CTest runs these tests in
// processes of their own with LC_ALL set (tests/wine/CMakeLists.txt); each test first checks
// that its process has the code page it is about, so a run in another one fails loudly.
#include <string>
#include <vector>

#include "support/fatal_exit.h"
#include "support/wine_fixture.h"

namespace brisel_wine {
namespace {

std::wstring widened(const std::string& ascii) {
  return std::wstring(ascii.begin(), ascii.end());
}

bool set_wide_string(const std::string& path, const wchar_t* name, const std::wstring& text) {
  HKEY key = nullptr;
  if (RegCreateKeyW(HKEY_LOCAL_MACHINE, widened(path).c_str(), &key) != ERROR_SUCCESS) {
    return false;
  }
  LONG result = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                               static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

bool write_wide_file(const std::wstring& path, const std::string& content) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  BOOL ok = WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == content.size();
}

// The installation as it would be in a folder of that name: BaseDir, the utility library,
// and an INI file that declares the only board (the enumeration reports none), so the load
// succeeds only when both files were found under the base directory.
struct Installation {
  const char* label;
  std::wstring relative;  // under the test's folder
};

class CodePageTest : public WineTest {
 protected:
  void expect_installation_loads(UINT code_page, const Installation& installation) {
    SCOPED_TRACE(installation.label);
    ASSERT_EQ(GetACP(), code_page) << "run through CTest, which sets LC_ALL for this code page";
    ASSERT_TRUE(set_visa_present(1));
    ASSERT_TRUE(set_simulated_boards(""));
    ASSERT_TRUE(set_simulated_answer(1));
    ASSERT_TRUE(set_ni_version("2.0"));

    std::wstring base = widened(folder.path());
    std::wstring rest = installation.relative;
    for (std::size_t start = 0; start <= rest.size();) {
      std::size_t end = rest.find(L'\\', start);
      if (end == std::wstring::npos) end = rest.size();
      base += L"\\" + rest.substr(start, end - start);
      CreateDirectoryW(base.c_str(), nullptr);
      start = end + 1;
    }
    const std::wstring plinth = base + L"\\plinth";
    ASSERT_TRUE(CreateDirectoryW(plinth.c_str(), nullptr)) << "error " << GetLastError();
    ASSERT_TRUE(CopyFileW(widened(beside_program("tarnex32.dll")).c_str(),
                          (plinth + L"\\tarnex32.dll").c_str(), FALSE));
    ASSERT_TRUE(write_wide_file(plinth + L"\\plinth.ini", "[CfgNi488]\r\nGPIB3=yes\r\n"));
    ASSERT_TRUE(set_wide_string(kSuiteRoot, L"BaseDir", base));

    ChildRun run = run_loader_here();
    ASSERT_TRUE(run.started);
    EXPECT_FALSE(ended_with_fatal_start_up_error(run)) << "the utility library was not found";
    EXPECT_EQ(run.exit_code, kLoaderLoaded) << run.output;
    EXPECT_TRUE(parse_loader_output(run.output).boxes.empty()) << run.output;
  }
};

// "Łódź": the code page holds "ó" but neither "Ł" nor "ź", which the ANSI call would
// replace with the look-alike "L" and "z", naming another folder.
const Installation kOutsideTheCodePage = {"C:\\Łódź\\Quorra", L"\u0141\u00F3d\u017A\\Quorra"};

using CodePage1252 = CodePageTest;

TEST_F(CodePage1252, BaseDirectoryInsideTheCodePage) {
  expect_installation_loads(1252, {"C:\\Müller", L"M\u00FCller"});
}

TEST_F(CodePage1252, BaseDirectoryOutsideTheCodePage) {
  expect_installation_loads(1252, kOutsideTheCodePage);
}

using CodePage932 = CodePageTest;

TEST_F(CodePage932, BaseDirectoryWhoseCharactersEndInBackslashBytes) {
  // ソ is 0x83 0x5C and 表 is 0x95 0x5C in the code page: a byte-wise search for "\" in
  // the ANSI text would cut either in two.
  expect_installation_loads(932, {"C:\\ソフト\\表示", L"\u30BD\u30D5\u30C8\\\u8868\u793A"});
}

TEST_F(CodePage932, BaseDirectoryOutsideTheCodePage) {
  expect_installation_loads(932, kOutsideTheCodePage);
}

}  // namespace
}  // namespace brisel_wine
