// Start-up and shut-down of the real module: the binding of the configuration utility
// library, the refused load without boards, and the fatal error that ends the process.
#include <ostream>
#include <string>
#include <vector>

#include "support/fatal_exit.h"
#include "support/wine_fixture.h"

namespace brisel_wine {
namespace {

// Checks what loading and unloading the module does to the process around it. Tests that inspect
// loaded libraries or message boxes directly use LoadedPlugin in this process; those that need a
// process end, another search order or their own environment run the loader as a child and read
// its exit code and output. Either way the installation and simulated boards must be set before
// the load, because detection happens during it. Looking a library up with GetModuleHandleA adds
// no reference, so the checks do not keep it loaded themselves.
bool utility_library_loaded() {
  return GetModuleHandleA("tarnex32.dll") != nullptr;
}

// If the lookup fails the zeroed buffer gives an empty string, which matches no expected path.
std::string module_path(HMODULE module) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(module, path, sizeof path);
  return path;
}

using StartupTest = WineTest;

TEST_F(StartupTest, LoadBindsTheUtilityLibraryUnderTheBaseDirectoryAndUnloadReleasesIt) {
  install_suite_with_boards("GPIB0=yes\r\n", "");
  LoadedPlugin plugin;
  ASSERT_TRUE(plugin.loaded()) << "error " << plugin.load_error();
  HMODULE utility = GetModuleHandleA("tarnex32.dll");
  ASSERT_NE(utility, nullptr);
  // The full path is compared, without regard to case, because another tarnex32.dll lies beside
  // the test program and a bare name would not tell them apart.
  EXPECT_EQ(lstrcmpiA(module_path(utility).c_str(), folder.file("plinth\\tarnex32.dll").c_str()), 0)
      << module_path(utility);
  EXPECT_TRUE(answerer.boxes().empty());
  // Unloaded explicitly, so that the release can be checked while the test is still running.
  EXPECT_TRUE(plugin.unload());
  EXPECT_FALSE(utility_library_loaded());
}

TEST_F(StartupTest, NoBoardRefusesTheLoadSilentlyAndReleasesTheUtilityLibrary) {
  install_suite_with_boards("", "");
  LoadedPlugin plugin;
  EXPECT_FALSE(plugin.loaded());
  // Windows unmaps a library whose entry point refuses the load, so neither the module nor the
  // utility library it had bound may remain.
  EXPECT_EQ(GetModuleHandleA("brisel32.dll"), nullptr);
  EXPECT_FALSE(utility_library_loaded());
  EXPECT_TRUE(answerer.boxes().empty());
}

TEST_F(StartupTest, EveryLoadDetectsAfresh) {
  install_suite_with_boards("", "");
  // Each temporary must have unloaded the module by the end of its statement. Loading a library
  // that is already present only raises its reference count, so the next line would see the old
  // detection.
  EXPECT_FALSE(LoadedPlugin().loaded());
  ASSERT_TRUE(set_simulated_boards("4"));
  EXPECT_TRUE(LoadedPlugin().loaded());
  ASSERT_TRUE(set_simulated_boards(""));
  EXPECT_FALSE(LoadedPlugin().loaded());
}

TEST_F(StartupTest, LoaderReportsALoadAndARefusal) {
  install_suite_with_boards("", "1");
  ChildRun loaded = run_loader_here();
  ASSERT_TRUE(loaded.started);
  EXPECT_EQ(loaded.exit_code, kLoaderLoaded) << loaded.output;
  EXPECT_TRUE(parse_loader_output(loaded.output).said_loaded);

  // Only the simulated boards change between the two runs, so the different outcome comes from
  // them alone.
  ASSERT_TRUE(set_simulated_boards(""));
  ChildRun refused = run_loader_here();
  EXPECT_EQ(refused.exit_code, kLoaderRefused) << refused.output;
  LoaderReport report = parse_loader_output(refused.output);
  EXPECT_TRUE(report.said_refused);
  EXPECT_TRUE(report.boxes.empty());
}

// Compares whole names without regard to case; an empty list gives false.
bool names(const std::vector<std::string>& freed, const char* file) {
  for (const std::string& name : freed) {
    if (lstrcmpiA(name.c_str(), file) == 0) return true;
  }
  return false;
}

TEST_F(StartupTest, ProcessEndingWithTheModuleLoadedFreesNoLibraryFromItsDetach) {
  install_suite_with_boards("", "0");
  // Unloading the module frees the utility library in its shut-down...
  ChildRun unloaded = run_loader(hklm.subkey(), {}, std::string(), {"--report-frees"});
  ASSERT_TRUE(unloaded.started);
  EXPECT_EQ(unloaded.exit_code, kLoaderLoaded) << unloaded.output;
  // This run is also the control: it shows that the report does name the library when it is freed,
  // so its absence below carries meaning.
  EXPECT_TRUE(names(parse_loader_output(unloaded.output).freed, "tarnex32.dll")) << unloaded.output;

  // ... a process that ends with the module loaded exits cleanly and frees nothing from
  // inside the module's detach.
  ChildRun ended =
      run_loader(hklm.subkey(), {}, std::string(), {"--report-frees", "--exit-loaded"});
  ASSERT_TRUE(ended.started);
  EXPECT_FALSE(ended.timed_out);
  EXPECT_EQ(ended.exit_code, kLoaderLoaded) << ended.output;
  LoaderReport report = parse_loader_output(ended.output);
  // Without this, a load that never happened would also report no freed library.
  EXPECT_TRUE(report.said_loaded) << ended.output;
  EXPECT_FALSE(names(report.freed, "tarnex32.dll")) << ended.output;
  EXPECT_TRUE(report.boxes.empty()) << ended.output;
}

// The lines of the loader's probe that start with "probe\t<moment>\t<what>\t".
std::string probe_result(const std::string& output, const std::string& moment,
                         const std::string& what) {
  std::string prefix = "probe\t" + moment + "\t" + what + "\t";
  std::size_t at = output.find(prefix);
  if (at == std::string::npos) return "(no probe line)";
  std::size_t end = output.find_first_of("\r\n", at);
  return output.substr(at + prefix.size(),
                       end == std::string::npos ? end : end - at - prefix.size());
}

// Start-up runs in the process-attach notification, under the loader's lock, and so does the
// fatal box: while it is up, another thread's loader call waits, and a thread started there
// does not run (as one that an enumeration library started and waited for would not). Before
// the load, both are done at once.
TEST_F(StartupTest, WhileTheFatalBoxIsUpTheLoaderWaitsForIt) {
  ASSERT_TRUE(set_base_directory(folder.path()));
  ASSERT_TRUE(folder.make_folder("plinth"));
  ASSERT_TRUE(folder.write_plinth_ini("[CfgNi488]\r\nGPIB0=yes\r\n"));
  ChildRun run = run_loader(hklm.subkey(), {}, std::string(), {"--probe-loader"});
  ASSERT_TRUE(run.started);
  EXPECT_TRUE(ended_with_fatal_start_up_error(run)) << run.output;
  for (const char* what : {"loader call on another thread", "new thread"}) {
    SCOPED_TRACE(what);
    EXPECT_EQ(probe_result(run.output, "before the load", what).rfind("done in ", 0), 0u)
        << run.output;
    EXPECT_EQ(probe_result(run.output, "while the box is up", what), "still waiting after 2000 ms")
        << run.output;
  }
}

// How the configuration utility library can be unusable: missing, not a library, without
// its entry function, or with one that answers nonzero.
struct UnusableLibrary {
  const char* kind;
  // Without a board the module would otherwise refuse silently; these cases show that an unusable
  // library is fatal all the same.
  bool with_board;
};

void PrintTo(const UnusableLibrary& library, std::ostream* out) {
  *out << library.kind << (library.with_board ? " with a board" : " without a board");
}

class FatalStartupTest : public WineTest, public ::testing::WithParamInterface<UnusableLibrary> {};

TEST_P(FatalStartupTest, ShowsTheFatalBoxAndEndsTheProcessWithCodeOne) {
  const UnusableLibrary& library = GetParam();
  ASSERT_TRUE(set_base_directory(folder.path()));
  ASSERT_TRUE(folder.make_folder("plinth"));
  // For "missing" the plinth folder exists but stays without the library; the other kinds put a
  // broken one there.
  if (std::string(library.kind) != "missing") {
    ASSERT_TRUE(folder.install_utility_library(broken_utility_library(library.kind)));
  }
  if (library.with_board) {
    ASSERT_TRUE(folder.write_plinth_ini("[CfgNi488]\r\nGPIB0=yes\r\n"));
  }
  ASSERT_TRUE(set_simulated_boards(library.with_board ? "1" : ""));
  ASSERT_TRUE(set_simulated_answer(1));

  // A child process is needed because the fatal error would end the test program too.
  ChildRun run = run_loader_here();
  EXPECT_TRUE(ended_with_fatal_start_up_error(run));
  LoaderReport report = parse_loader_output(run.output);
  // The process ends inside the load call, before the loader can report either outcome.
  EXPECT_FALSE(report.said_loaded);
  EXPECT_FALSE(report.said_refused);
}

INSTANTIATE_TEST_SUITE_P(
    UnusableLibraries, FatalStartupTest,
    ::testing::Values(UnusableLibrary{"missing", true}, UnusableLibrary{"missing", false},
                      UnusableLibrary{"not-a-dll", true}, UnusableLibrary{"no-entry", true},
                      UnusableLibrary{"refusing", true}, UnusableLibrary{"refusing", false}),
    [](const ::testing::TestParamInfo<UnusableLibrary>& info) {
      // Test names allow only letters, digits and underscores and must be unique: "not-a-dll" with
      // a board becomes "not_a_dll_with_board", and the suffix separates the two "missing" cases.
      std::string name = info.param.kind;
      for (char& c : name) {
        if (c == '-') c = '_';
      }
      return name + (info.param.with_board ? "_with_board" : "_without_board");
    });

}  // namespace
}  // namespace brisel_wine
