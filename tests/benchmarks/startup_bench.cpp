// The plug-in's start-up as the host's load runs it: settings, binding, detection.
#include <benchmark/benchmark.h>

#include "contract/module_context.h"
#include "fake_enumeration.h"
#include "fake_platform.h"
#include "fake_utility_library.h"
#include "plugin/plugin_app.h"

namespace brisel::bench {
namespace {

constexpr char kRoot[] = "SOFTWARE\\Corvane\\Quorra\\CurrentVersion";
constexpr char kIniPath[] = "C:\\Quorra\\plinth\\plinth.ini";

void install_suite(fakes::FakePlatform& fake) {
  fake.registry.put_string("SOFTWARE\\Corvane\\Quorra", "MfgName", "Corvane");
  fake.registry.put_string("SOFTWARE\\Corvane\\Quorra", "KeyName", "Quorra");
  fake.registry.put_string(kRoot, "BaseDir", "C:\\Quorra");
  fake.registry.put_dword(kRoot, "QuorraVisaPresent", 1);
  fake.registry.put_string("SOFTWARE\\National Instruments\\NI-488.2M", "CurrentVersion", "2.0");
  fake.libraries.add_file_library("C:\\Quorra\\plinth\\tarnex32.dll",
                                  fakes::FastUtilityLibrary::as_library());
}

void run_startups(benchmark::State& state, fakes::FakePlatform& fake, int expected_boards) {
  for (auto _ : state) {
    fake.reload();
    CPluginApp app(*fake.context);
    benchmark::DoNotOptimize(attach_application(app));
    detach_application(app);
  }
  if (fake.context->boards.detected_count != expected_boards) {
    state.SkipWithError("the boards were not detected");
  }
}

// One board declared in the INI file; the enumeration library is not installed.
void BM_Startup(benchmark::State& state) {
  fakes::FakePlatform fake;
  fakes::FastUtilityLibrary library;
  install_suite(fake);
  fake.profile.put(kIniPath, "CfgNi488", "GPIB0", "yes");
  run_startups(state, fake, 1);
}
BENCHMARK(BM_Startup)->Unit(benchmark::kMicrosecond);

// No board declared: all ten come from the enumeration library, loaded and released within
// the start-up.
void BM_StartupTenBoardsEnumerated(benchmark::State& state) {
  fakes::FakePlatform fake;
  fakes::FastUtilityLibrary library;
  install_suite(fake);
  fakes::FakeEnumeration& enumeration = fakes::install_fake_enumeration(fake.libraries);
  for (int board = 0; board < kBoardCount; ++board) enumeration.boards.push_back(board);
  run_startups(state, fake, kBoardCount);
}
BENCHMARK(BM_StartupTenBoardsEnumerated)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brisel::bench
