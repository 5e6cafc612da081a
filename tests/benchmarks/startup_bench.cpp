// The plug-in's start-up as the host's load runs it: settings, binding, detection.
#include <benchmark/benchmark.h>

#include "fake_platform.h"
#include "plugin/plugin_app.h"

namespace {

int BRISEL_CDECL fill_table(UtilityEntryTable*) {
  return 0;
}

constexpr char kRoot[] = "SOFTWARE\\Corvane\\Quorra\\CurrentVersion";

void BM_Startup(benchmark::State& state) {
  brisel::fakes::FakePlatform fake;
  fake.registry.put_string("SOFTWARE\\Corvane\\Quorra", "MfgName", "Corvane");
  fake.registry.put_string("SOFTWARE\\Corvane\\Quorra", "KeyName", "Quorra");
  fake.registry.put_string(kRoot, "BaseDir", "C:\\Quorra");
  fake.registry.put_dword(kRoot, "QuorraVisaPresent", 1);
  brisel::fakes::FakeLibrary tarnex;
  tarnex.symbols["get_tarnex_entry_pts_ex"] = reinterpret_cast<void*>(&fill_table);
  fake.libraries.add_file_library("C:\\Quorra\\plinth\\tarnex32.dll", tarnex);
  fake.profile.put("C:\\Quorra\\plinth\\plinth.ini", "CfgNi488", "GPIB0", "yes");
  for (auto _ : state) {
    fake.reload();
    brisel::CPluginApp app(*fake.context);
    benchmark::DoNotOptimize(brisel::attach_application(app));
    brisel::detach_application(app);
  }
}
BENCHMARK(BM_Startup)->Unit(benchmark::kMicrosecond);

}  // namespace
