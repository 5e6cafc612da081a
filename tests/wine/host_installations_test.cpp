// tessera-host over installations set up around it: a copy of the host in a folder of the
// test's own (beside a plug-in of the test's choosing, without the enumeration library), an
// isolated installation's files, paths and arguments outside the ANSI code page.
#include <windows.h>

#include <string>
#include <vector>

#include "support/wine_fixture.h"

namespace brisel_wine {
namespace {

constexpr DWORD kHostTimeoutMs = 60000;

std::wstring wide(const std::string& utf8) {
  int size = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
  std::wstring text(size > 0 ? size : 1, L'\0');
  if (size > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &text[0], size);
  text.resize(text.size() - 1);
  return text;
}

bool wide_file_exists(const std::string& utf8_path) {
  DWORD attributes = GetFileAttributesW(wide(utf8_path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string read_whole_file(const std::string& path) {
  HANDLE file =
      CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "(absent)";
  std::string text;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
  CloseHandle(file);
  return text;
}

class HostInstallationsTest : public WineTest {
 protected:
  // The host and the given plug-in in folder\host, nothing else beside them.
  void place_host(const std::string& plugin = beside_program("brisel32.dll")) {
    ASSERT_TRUE(folder.copy_in(beside_program("tessera-host.exe"), "host\\tessera-host.exe"));
    ASSERT_TRUE(folder.copy_in(plugin, "host\\brisel32.dll"));
  }

  ChildRun run_host(const std::vector<std::string>& words, const std::string& program,
                    ChildOptions options = ChildOptions()) {
    std::vector<std::string> arguments = {"--hklm", hklm.subkey()};
    arguments.insert(arguments.end(), words.begin(), words.end());
    options.timeout_ms = kHostTimeoutMs;
    options.separate_error = true;
    return run_child(program, arguments, options);
  }
};

TEST_F(HostInstallationsTest, HklmInstallationKeepsToABaseDirectoryOfItsOwn) {
  // The machine's own installation: its default base directory, whatever it holds.
  const std::string machine_ini = "C:\\Quorra\\plinth\\plinth.ini";
  const std::string before = read_whole_file(machine_ini);
  const std::string prefix = "C:\\Quorra-";
  std::string own_base = prefix + hklm.subkey();
  for (std::size_t at = prefix.size(); at < own_base.size(); ++at) {
    if (own_base[at] == '\\') own_base[at] = '_';
  }
  ChildRun run = run_host(
      {"install", "--declare", "3", "--no-autodetect", "--tarnex", beside_program("tarnex32.dll")},
      beside_program("tessera-host.exe"));
  ASSERT_TRUE(run.started);
  EXPECT_EQ(run.exit_code, 0u) << run.output;
  EXPECT_NE(run.standard_output.find("installed: base directory " + own_base), std::string::npos)
      << run.output;
  EXPECT_EQ(read_string(kSuiteRoot, "BaseDir").value_or(""), own_base);
  EXPECT_NE(read_whole_file(own_base + "\\plinth\\plinth.ini").find("GPIB3=yes"),
            std::string::npos);
  EXPECT_EQ(read_whole_file(machine_ini), before);
  remove_tree(own_base);
}

TEST_F(HostInstallationsTest, ArgumentsAndPathsOutsideTheAnsiCodePageComeThroughAsGiven) {
  const std::string base = folder.path() +
                           "\\\xC5\x81\xC3\xB3"
                           "d\xC5\xBA\\Quorra";  // Łódź
  ChildOptions options;
  options.utf8_command_line = true;
  ChildRun install = run_host(
      {"install", "--base", base, "--boards", "0", "--tarnex", beside_program("tarnex32.dll")},
      beside_program("tessera-host.exe"), options);
  ASSERT_TRUE(install.started);
  EXPECT_EQ(install.exit_code, 0u) << install.output;
  EXPECT_TRUE(wide_file_exists(base + "\\plinth\\plinth.ini"));
  EXPECT_TRUE(wide_file_exists(base + "\\plinth\\tarnex32.dll"));
  EXPECT_NE(install.standard_output.find("installed: base directory " + base), std::string::npos)
      << install.output;

  ChildRun installation = run_host({"installation"}, beside_program("tessera-host.exe"), options);
  EXPECT_EQ(installation.exit_code, 0u) << installation.output;
  EXPECT_NE(installation.standard_output.find("BaseDir              " + base), std::string::npos)
      << installation.output;

  // The plug-in binds its library under that base directory, and a key the store cannot
  // hold is echoed as given.
  ChildRun remove = run_host({"--answer-boxes", "delete",
                              "\xC5\x81\xC3\xB3"
                              "d\xC5\xBA"},
                             beside_program("tessera-host.exe"), options);
  EXPECT_EQ(remove.exit_code, 3u) << remove.output;
  EXPECT_NE(remove.error.find("no stored entry has the key \"\xC5\x81\xC3\xB3"
                              "d\xC5\xBA\""),
            std::string::npos)
      << remove.output;
}

TEST_F(HostInstallationsTest, APluginThatIsNoWindowsDllIsExplained) {
  place_host(broken_utility_library("not-a-dll"));
  ChildRun run = run_host({"describe"}, folder.file("host\\tessera-host.exe"));
  ASSERT_TRUE(run.started);
  EXPECT_EQ(run.exit_code, 2u) << run.output;
  EXPECT_NE(run.error.find("brisel32.dll is not a 32-bit Windows DLL"), std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("error 193"), std::string::npos) << run.output;
}

// Alone: while GPIBN32.DLL lies in the Windows directory, every loader of the prefix finds it.
class HostLibrarySearchAloneTest : public HostInstallationsTest {};

TEST_F(HostLibrarySearchAloneTest, BoardsLooksForTheEnumerationLibraryWhereThePluginDoes) {
  install_suite_with_boards("", "0,1");
  place_host();
  char windows[MAX_PATH] = {};
  ASSERT_NE(GetWindowsDirectoryA(windows, MAX_PATH), 0u);
  ASSERT_TRUE(folder.copy_in(beside_program("GPIBN32.DLL"), "on-path\\GPIBN32.DLL"));
  struct Case {
    const char* label;
    std::string library;  // where the enumeration library lies
    std::string path;     // PATH of the host
  };
  const std::string system_path = "C:\\windows\\system32;C:\\windows";
  const Case cases[] = {
      {"in the Windows directory", join_path(windows, "GPIBN32.DLL"), system_path},
      {"on PATH", folder.file("on-path\\GPIBN32.DLL"), system_path + ";" + folder.file("on-path")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    bool placed = c.library.find(folder.path()) == 0 ||
                  CopyFileA(beside_program("GPIBN32.DLL").c_str(), c.library.c_str(), FALSE);
    ASSERT_TRUE(placed) << c.library;
    ChildOptions options;
    options.environment["PATH"] = c.path;
    ChildRun run = run_host({"boards"}, folder.file("host\\tessera-host.exe"), options);
    if (c.library.find(folder.path()) != 0) DeleteFileA(c.library.c_str());
    // It loaded: the plug-in found the library there too.
    EXPECT_EQ(run.exit_code, 0u) << run.output;
    EXPECT_NE(
        run.standard_output.find("board enumeration       " + c.library + " reports GPIB0, GPIB1"),
        std::string::npos)
        << run.output;
    EXPECT_NE(run.standard_output.find("NI-488.2 version        \"2.0\"; add and auto go ahead"),
              std::string::npos)
        << run.output;
  }
  // Found nowhere: the refusal names the search.
  ChildOptions options;
  options.environment["PATH"] = system_path;
  ChildRun refused = run_host({"describe"}, folder.file("host\\tessera-host.exe"), options);
  EXPECT_EQ(refused.exit_code, 2u) << refused.output;
  EXPECT_NE(refused.error.find("board enumeration       on, but GPIBN32.DLL is in none of the "
                               "folders the plug-in searches"),
            std::string::npos)
      << refused.output;
  EXPECT_NE(refused.error.find("NI-488.2 version        \"2.0\", not read by the plug-in"),
            std::string::npos)
      << refused.output;
}

}  // namespace
}  // namespace brisel_wine
